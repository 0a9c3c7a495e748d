// ui/bridges/AndroidBoard.h — the clipboard through the app's clipboard plug-in.
#pragma once
#include <string>
#include <string_view>

#include "ui/bridges/IBoard.h"

namespace vendrel {

class AndroidBoard : public IBoard {
public:
    static constexpr std::string_view javaClass = "com.Kelmora.clipboard.Clipboard";

    void SetText(const std::string& str) override;
    // Empty when the plug-in is missing.
    std::string GetText() override;
};

} // namespace vendrel
