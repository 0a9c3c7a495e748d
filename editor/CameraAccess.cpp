// CameraAccess: requests to the plug-in bridge and the two events its answers raise.
#include "editor/CameraAccess.h"

#include "editor/CameraAccessAndroid.h"
#include "platform/scene/Log.h"

namespace vendrel {

// Forwards camera and gallery requests to CameraAccessAndroid and turns its answers into events
// for listeners. start() has to create the bridge before it can set the image size, and requests
// are dropped while no bridge instance exists.
void CameraAccess::awake() {
    instance = this;
}

void CameraAccess::start() {
    CameraAccessAndroid::createInstance();
    if (CameraAccessAndroid::instance)
        CameraAccessAndroid::instance->setImageSize(PixelSize, PixelSize);
}

void CameraAccess::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void CameraAccess::openCamera() {
    if (CameraAccessAndroid::instance)
        CameraAccessAndroid::instance->openCamera();
}

void CameraAccess::openGallery() {
    if (CameraAccessAndroid::instance)
        CameraAccessAndroid::instance->openGallery();
}

void CameraAccess::dispatchPermissionsDeniedEvent() {
    ON_PERMISSONS_DENIED.raise();
}

void CameraAccess::dispatchImageSavedEvent(bool saved) {
    ON_SAVE_IMAGE.raise(saved);
}

// The text is ignored: its arrival alone is announced as a saved image.
void CameraAccess::onPhotoData(const std::string&) {
    dispatchImageSavedEvent(true);
}

// Only the exact texts "true" and "false" count; anything else, such as "True", raises no event.
void CameraAccess::onSaveToGallery(const std::string& success) {
    if (success == "true") {
        plat::Log::info("SAVE SUCCESS");
        dispatchImageSavedEvent(true);
    } else if (success == "false") {
        plat::Log::info("ERROR");
        dispatchImageSavedEvent(false);
    }
}

} // namespace vendrel
