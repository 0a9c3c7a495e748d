// ui/bridges/Clipboard.h — the app's clipboard facade, so that callers do not see the platform's bridge.
#pragma once
#include <string>

#include "ui/bridges/IBoard.h"

namespace vendrel {

class Clipboard {
public:
    static void SetText(const std::string& str);
    static std::string GetText();

private:
    static IBoard& board(); // made at first use, kept for the run
};

} // namespace vendrel
