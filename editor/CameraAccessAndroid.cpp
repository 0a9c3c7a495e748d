// CameraAccessAndroid: calls into the camera plug-in and what its answers do.
#include "editor/CameraAccessAndroid.h"

#include "editor/CameraAccess.h"
#include "platform/device/NativeBridge.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"

namespace vendrel {

// Passes camera and gallery requests to the Java plug-in and turns its answers into CameraAccess
// events or error messages. The bridge sits on an object with a fixed name, because the plug-in
// addresses its answers to that name. Opening the camera or gallery returns no result; the photo
// arrives through OnPhotoDataCallback, which also tells the plug-in to clean up.
void CameraAccessAndroid::createInstance() {
    if (instance || !plat::Scene::current())
        return;
    plat::Scene::current()->create(objectName).add<CameraAccessAndroid>();
}

void CameraAccessAndroid::awake() {
    instance = this;
}

void CameraAccessAndroid::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void CameraAccessAndroid::setImageSize(float width, float height) {
    const std::string w = plat::Numbers::formatFloat(width), h = plat::Numbers::formatFloat(height);
    plat::Log::info("ATTEMPT TO SET SIZE " + w + ", " + h);
    plat::NativeBridge::call(javaClass, "setImageSize", {w, h});
}

void CameraAccessAndroid::openCamera() {
    plat::NativeBridge::call(javaClass, "launchCamera");
}

void CameraAccessAndroid::openGallery() {
    plat::NativeBridge::call(javaClass, "launchGallery");
}

void CameraAccessAndroid::cleanUp() {
    plat::NativeBridge::call(javaClass, "cleanUp");
}

bool CameraAccessAndroid::hasCamera() {
    // The lookup comes first, so no call is made without the plug-in. After it only the exact text
    // "false" means no camera; an empty answer counts as yes.
    return plat::NativeBridge::find(javaClass) && plat::NativeBridge::callForText(javaClass, "hasCamera") != "false";
}

void CameraAccessAndroid::OnPhotoDataCallback(const std::string& data) {
    // This is the word "null", not an empty text; no event goes out for it, so listeners hear
    // nothing.
    if (data == "null")
        plat::Log::info("No image data received");
    else if (CameraAccess::instance)
        CameraAccess::instance->dispatchImageSavedEvent(true);
    // Runs after "null" too, and when no CameraAccess is there to tell.
    cleanUp();
}

void CameraAccessAndroid::OnPermissionsDenied() {
    if (CameraAccess::instance)
        CameraAccess::instance->dispatchPermissionsDeniedEvent();
}

std::string_view CameraAccessAndroid::refusalKey(std::string_view reason) {
    if (reason == "tooLarge")
        return "photoFileTooLarge";
    if (reason == "tooManyPixels")
        return "photoTooManyPixels";
    // "undecodable" and any unlisted reason end here, so a refusal always has a message key.
    return "photoNotReadable";
}

void CameraAccessAndroid::OnPhotoRefused(const std::string& reason) {
    if (ErrorMessageUI::instance)
        ErrorMessageUI::instance->show(LocalisationData::get(refusalKey(reason)), "");
}

void CameraAccessAndroid::OnGalleryUnavailable(const std::string&) {
    if (ErrorMessageUI::instance)
        ErrorMessageUI::instance->show(LocalisationData::get("galleryNoFileDialog"), "");
}

} // namespace vendrel
