// ui/bridges/AndroidBoard.cpp — the clipboard through the app's clipboard plug-in.
#include "ui/bridges/AndroidBoard.h"

#include "platform/device/NativeBridge.h"

namespace vendrel {

void AndroidBoard::SetText(const std::string& str) {
    plat::NativeBridge::call(javaClass, "setText", {str});
}

std::string AndroidBoard::GetText() {
    return plat::NativeBridge::callForText(javaClass, "getText").value_or("");
}

} // namespace vendrel
