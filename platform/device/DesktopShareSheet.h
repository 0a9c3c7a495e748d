// DesktopShareSheet: the share plug-in's desktop stand-in: the post goes to the clipboard, ready to paste
// anywhere, and the sheet answers that it is done.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/NativeBridge.h"

namespace plat {

class DesktopShareSheet : public NativePlugin {
public:
    // Hands the answer's method name (and argument) on to the main thread's next frame (Scene::deliver).
    using Answer = std::function<void(std::string method, std::string arg)>;
    explicit DesktopShareSheet(Answer answer) : answer_(std::move(answer)) {}

    // "setShareSubject", "setShareMessage", "setShareLink", "setShareImage" keep their text; "openShareView" puts
    // subject, message and link on the clipboard, a line each, and answers "OnShareCompleteCallback".
    std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args) override;

    // What "openShareView" puts on the clipboard.
    std::string post() const;

private:
    Answer answer_;
    std::string subject_, message_, link_, image_;
};

} // namespace plat
