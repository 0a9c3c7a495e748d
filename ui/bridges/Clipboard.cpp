// ui/bridges/Clipboard.cpp — the app's clipboard facade, so that callers do not see the platform's bridge.
#include "ui/bridges/Clipboard.h"

#include "ui/bridges/AndroidBoard.h"

namespace vendrel {

IBoard& Clipboard::board() {
    static AndroidBoard instance;
    return instance;
}

void Clipboard::SetText(const std::string& str) {
    board().SetText(str);
}

std::string Clipboard::GetText() {
    return board().GetText();
}

} // namespace vendrel
