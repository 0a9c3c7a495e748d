// DesktopFilePicker: the file picker plug-in's desktop stand-in, a zenity file dialog whose chosen file's text is
// delivered by method name on a later frame.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/FileDialog.h"
#include "platform/device/NativeBridge.h"

namespace plat {

class DesktopFilePicker : public NativePlugin {
public:
    // Only the first MiB of a chosen file is read, so a huge pick cannot swamp the frame it arrives in.
    static constexpr std::size_t maxBytes = 1 << 20;

    // Gets the chosen file's text on the dialog's thread; it hands it on to the main thread (Scene::deliver).
    using Answer = std::function<void(std::string text)>;
    explicit DesktopFilePicker(Answer answer);

    // "OpenPicker" opens the dialog unless one is open already; nothing answers when it is cancelled.
    std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args) override;

    // Up to maxBytes of the file; nullopt when it cannot be read.
    static std::optional<std::string> readHead(const std::string& path);

private:
    Answer answer_;
    FileDialog dialog_; // last: its thread ends before the answer goes
};

} // namespace plat
