// MemoryClipboard: a clipboard that keeps its text in the process, for the headless backend and tests.
#pragma once
#include <string>

#include "platform/device/Clipboard.h"

namespace plat {

class MemoryClipboard : public Clipboard {
public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

} // namespace plat
