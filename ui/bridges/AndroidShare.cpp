// AndroidShare: hands the post's four parts to the plug-in, then asks it to open the sheet.
#include "ui/bridges/AndroidShare.h"

#include "platform/device/NativeBridge.h"
#include "platform/scene/Log.h"

namespace vendrel {

void AndroidShare::OpenShareView(const std::string& shareSubject, const std::string& shareMessage,
                                 const std::string& shareLink, const std::string& shareImage) {
    using plat::NativeBridge;
    // Nothing waits for the sheet: the plug-in answers later through ShareAccess.
    NativeBridge::call(javaClass, "setShareSubject", {shareSubject}) &&
        NativeBridge::call(javaClass, "setShareMessage", {shareMessage}) &&
        NativeBridge::call(javaClass, "setShareLink", {shareLink}) &&
        NativeBridge::call(javaClass, "setShareImage", {shareImage}) && NativeBridge::call(javaClass, "openShareView");
}

void AndroidShare::OnShareCompleteCallback() {
    plat::Log::info("share sheet: the post was shared");
}

void AndroidShare::OnShareCancelCallback() {
    plat::Log::info("share sheet: cancelled");
}

void AndroidShare::OnShareErrorCallback(const std::string& errorMessage) {
    plat::Log::warning("share sheet failed: " + errorMessage);
}

} // namespace vendrel
