// The camera bridge on the real scene, with a recording plug-in: the photo size set once, requests, answers that
// did or did not bring a photo, refused permissions, and pictures the desktop gallery refused.
#include <gtest/gtest.h>

#include "editor/CameraAccess.h"
#include "editor/CameraAccessAndroid.h"
#include "editor/FileBrowser.h"
#include "platform/device/RecordingPlugin.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "testing/Harness.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {
namespace {

using Call = plat::RecordingPlugin::Call;

class CameraBridge : public ::testing::Test {
protected:
    // The body runs after all members are built, so the app's CameraAccess already exists. The
    // handlers record what each event brought, for the tests to check.
    CameraBridge() {
        CameraAccess::instance->ON_SAVE_IMAGE.subscribe([this](bool saved) { saves.push_back(saved); });
        CameraAccess::instance->ON_PERMISSONS_DENIED.subscribe([this] { ++denials; });
    }
    // The body runs before the members are destroyed, so the plug-in is uninstalled while it still
    // exists and the app shuts down without it.
    ~CameraBridge() override { plat::NativeBridge::install(std::string(CameraAccessAndroid::javaClass), nullptr); }
    // Returns the plug-in it was given, so that installing it can be part of initialising a
    // member.
    static plat::RecordingPlugin& installed(plat::RecordingPlugin& plugin) {
        plat::NativeBridge::install(std::string(CameraAccessAndroid::javaClass), &plugin);
        return plugin;
    }
    // Plays the part of the plug-in by sending its message to the bridge object by name, then
    // steps a frame so that the effects can be checked.
    void answer(const char* method, const char* arg = "") {
        app.scene().deliver(CameraAccessAndroid::objectName, method, arg);
        app.step();
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, so the plug-in is there before the app and outlives it.
    plat::RecordingPlugin plugin;
    plat::RecordingPlugin& recorded = installed(plugin); // before the scene, which sets the photo size at start
    testing::Harness app;
    std::vector<bool> saves;
    int denials = 0;
};

TEST_F(CameraBridge, SetsThePhotoSizeOnceAndKeepsOneBridgeObject) {
    EXPECT_EQ(recorded.calls, (std::vector<Call>{{"hasCamera", {}}, {"setImageSize", {"1024", "1024"}}}));
    CameraAccessAndroid* bridge = CameraAccessAndroid::instance;
    CameraAccessAndroid::createInstance();
    EXPECT_EQ(CameraAccessAndroid::instance, bridge);
    CameraAccess::instance->openGallery();
    CameraAccess::instance->openCamera();
    EXPECT_EQ(recorded.calls.back(), (Call{"launchCamera", {}}));
    EXPECT_EQ(recorded.calls.at(recorded.calls.size() - 2), (Call{"launchGallery", {}}));
}

TEST_F(CameraBridge, APhotoAnswerRaisesTheSavedEventNullDoesNotAndBothCleanUp) {
    // Drops the call made at start, so that the list compared below holds only what the two
    // answers caused.
    recorded.calls.clear();
    // The answer without a photo is the text "null", not a null pointer.
    answer("OnPhotoDataCallback", "null");
    EXPECT_TRUE(saves.empty());
    answer("OnPhotoDataCallback", "photo_1.png");
    EXPECT_EQ(saves, std::vector<bool>{true});
    EXPECT_EQ(recorded.calls, (std::vector<Call>{{"cleanUp", {}}, {"cleanUp", {}}}));

    FileBrowser::instance->open(); // the user asked for the camera in the photo browser
    app.step(30);
    answer("OnPermissionsDenied");
    EXPECT_EQ(denials, 1);
    app.step(30);
    EXPECT_TRUE(app.isVisible("Canvas/Panels/Panel photos/Panel permissions/container/Text message"));
}

TEST_F(CameraBridge, ARefusedPictureIsToldInTheAppLanguage) {
    // A language other than English is set, so a message with fixed English text would not match.
    LocalisationData::instance->setLanguage("ger");
    const std::pair<const char*, const char*> reasons[] = {
        {"undecodable", "photoNotReadable"}, {"tooLarge", "photoFileTooLarge"}, {"tooManyPixels", "photoTooManyPixels"}};
    for (const auto& [reason, key] : reasons) {
        answer("OnPhotoRefused", reason);
        EXPECT_EQ(app.text("Canvas/Message box/container/Text message"), LocalisationData::get(key)) << reason;
        // An empty translation could equal an empty message box, so the text must also exist.
        EXPECT_FALSE(LocalisationData::get(key).empty());
    }
    LocalisationData::instance->setLanguage("eng");
}

// A device without a camera, as the desktop is: no camera button, the gallery across the row, and a gallery that
// cannot open says so and how else to add a picture.
TEST(NoCamera, TheBrowserOffersOnlyTheGalleryAndAnUnavailableOneIsTold) {
    plat::RecordingPlugin plugin;
    plugin.results["hasCamera"] = "false";
    plat::NativeBridge::install(std::string(CameraAccessAndroid::javaClass), &plugin);
    {
        testing::Harness app;
        const std::string content = "Canvas/Panels/Panel photos/Content/";
        FileBrowser::instance->open();
        app.step(30);
        EXPECT_FALSE(app.isVisible(content + "Button camera"));
        EXPECT_TRUE(app.isVisible(content + "Button gallery"));
        // Corners 0 and 2: bottom left and top right on the screen.
        const auto corners = [&](const char* name) {
            return plat::RectTransform::of(app.find(content + name)).getWorldCorners();
        };
        EXPECT_FLOAT_EQ(corners("Button gallery")[0].x, corners("Button reset")[0].x);
        EXPECT_FLOAT_EQ(corners("Button gallery")[2].x, corners("Button remove")[2].x);

        app.scene().deliver(CameraAccessAndroid::objectName, "OnGalleryUnavailable", "");
        app.step();
        EXPECT_EQ(app.text("Canvas/Message box/container/Text message"), LocalisationData::get("galleryNoFileDialog"));
    }
    plat::NativeBridge::install(std::string(CameraAccessAndroid::javaClass), nullptr);
}

} // namespace
} // namespace vendrel
