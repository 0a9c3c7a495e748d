// CameraAccessAndroid: holds the native camera plug-in and receives its answers, on the object "CameraAccess".
#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class CameraAccessAndroid : public plat::Component {
public:
    static constexpr std::string_view javaClass = "com.Kelmora.cameraaccess.CameraAccess";
    static constexpr const char* objectName = "CameraAccess"; // the object the plug-in answers
    static inline CameraAccessAndroid* instance = nullptr;

    // Makes the bridge object when there is none yet.
    static void createInstance();

    void setImageSize(float width, float height);
    void openCamera();
    void openGallery();
    void cleanUp();
    // Whether the device has a camera: none without the plug-in; a plug-in that does not say has one, as phones do.
    static bool hasCamera();

    // Answers by method name. "null": nothing came; any other text: a photo was saved in the photos folder.
    void OnPhotoDataCallback(const std::string& data);
    void OnPermissionsDenied();
    // The desktop gallery refused a picture: "undecodable", "tooLarge" (bytes) or "tooManyPixels".
    void OnPhotoRefused(const std::string& reason);
    // No gallery can be shown here (the desktop without a display or a file dialog program).
    void OnGalleryUnavailable(const std::string&);

    static void methods(plat::MethodTable<CameraAccessAndroid>& t) {
        t.add("OnPhotoDataCallback", &CameraAccessAndroid::OnPhotoDataCallback);
        t.add("OnPermissionsDenied", &CameraAccessAndroid::OnPermissionsDenied);
        t.add("OnPhotoRefused", &CameraAccessAndroid::OnPhotoRefused);
        t.add("OnGalleryUnavailable", &CameraAccessAndroid::OnGalleryUnavailable);
    }

    // The localisation key of the message a refusal shows.
    static std::string_view refusalKey(std::string_view reason);

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace vendrel
