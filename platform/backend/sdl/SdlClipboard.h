// SdlClipboard: the desktop's clipboard through SDL (needs SDL's video subsystem running).
#pragma once
#include <string>

#include "platform/device/Clipboard.h"

namespace plat {

class SdlClipboard : public Clipboard {
public:
    std::string text() const override;
    void setText(const std::string& text) override; // a failure is logged
};

} // namespace plat
