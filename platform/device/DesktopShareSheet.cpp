// DesktopShareSheet: the post to the clipboard.
#include "platform/device/DesktopShareSheet.h"

#include "platform/device/Clipboard.h"
#include "platform/scene/Log.h"

namespace plat {

// Gathers a post's parts over several calls, then joins subject, message and link for the
// clipboard when the view is opened. The parts stay afterwards, so a later post repeats those not
// set again.
std::string DesktopShareSheet::post() const {
    return subject_ + "\n" + message_ + "\n" + link_;
}

std::optional<std::string> DesktopShareSheet::call(std::string_view method, const std::vector<std::string>& args) {
    // A setter called without an argument clears its part.
    const std::string text = args.empty() ? std::string() : args.front();
    if (method == "setShareSubject") {
        subject_ = text;
    } else if (method == "setShareMessage") {
        message_ = text;
    } else if (method == "setShareLink") {
        link_ = text;
    } else if (method == "setShareImage") {
        image_ = text; // a desktop clipboard takes one text; the picture stays in the data folder
    } else if (method == "openShareView") {
        Clipboard* clipboard = Clipboard::current();
        if (!clipboard) {
            // The answer is given inside this call, before it returns, so answer_ must be set.
            answer_("OnShareErrorCallback", "no clipboard");
            return std::nullopt;
        }
        clipboard->setText(post());
        answer_("OnShareCompleteCallback", {});
    } else {
        Log::warning("The share sheet has no method " + std::string(method));
    }
    return std::nullopt;
}

} // namespace plat
