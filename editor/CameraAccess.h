// CameraAccess: the app's side of the camera and gallery: asks the native plug-in for a photo and tells listeners
// when one was saved into the photos folder or when the plug-in was refused its permissions.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class CameraAccess : public plat::Component {
public:
    using EventHandler = plat::Event<>;
    using EventHandlerBool = plat::Event<bool>;

    static inline CameraAccess* instance = nullptr;
    static constexpr int PixelSize = 1024; // the largest side of a photo the plug-in stores

    EventHandler ON_PERMISSONS_DENIED;
    EventHandlerBool ON_SAVE_IMAGE; // true when a photo was saved

    void openCamera();
    void openGallery();
    void dispatchPermissionsDeniedEvent();
    void dispatchImageSavedEvent(bool saved);
    // Receivers for a plug-in that answers this object itself.
    void onPhotoData(const std::string& stringData);
    void onSaveToGallery(const std::string& success);

    static void methods(plat::MethodTable<CameraAccess>& t) {
        t.add("onPhotoData", &CameraAccess::onPhotoData);
        t.add("onSaveToGallery", &CameraAccess::onSaveToGallery);
    }

protected:
    void awake() override;
    void start() override; // makes the plug-in bridge and sets the photo size
    void onDestroy() override;
};

} // namespace vendrel
