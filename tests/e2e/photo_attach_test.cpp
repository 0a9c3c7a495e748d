// A person puts a picture from the gallery on a card's front, places it, saves, and finds it there after a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/CameraAccessAndroid.h"
#include "editor/FileBrowser.h"
#include "media/FileBrowserImageLoader.h"
#include "model/SaveData.h"
#include "platform/device/DesktopGallery.h"
#include "platform/device/NativeBridge.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "study/PhotoSettings.h"
#include "testing/Harness.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempFolder.h"

namespace vendrel {
namespace {

// Runs two harnesses one after the other on the same data folder, so the second one shows what the
// first left on disk. The first goes through the folder, card and photo screens by scene path; the
// gallery answers through the scene's message delivery, and pictures are decoded outside the frame
// loop, so those steps poll with waitFor. Between the runs the stored photo string is parsed to
// check the placement numbers, which the second run then looks for on the viewer's card.
const std::string folders = "Canvas/Panels/Panel folders/";
const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string editor = "Canvas/Panels/Panel card editor/";
const std::string photos = "Canvas/Panels/Panel photos/";
const std::string firstRow = folders + "Content/Scroll View/Viewport/Content/folder 0,0";
constexpr int settle = 40;

// Steps until `done`, giving the worker threads a little wall time between frames.
bool waitFor(testing::Harness& app, const std::function<bool()>& done) {
    return app.stepUntil(
        [&] {
            // Stepping frames does not wait for a decode on another thread; without the pause the
            // frames could run out before it ends.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return done();
        },
        1500);
}

// The path must name an object that carries an Image, as the result is dereferenced.
const plat::Image& imageAt(testing::Harness& app, const std::string& path) {
    return *app.find(path).get<plat::Image>();
}

TEST(PhotoAttach, AGalleryPictureOnTheFrontIsPlacedAndStillThereAfterARestart) {
    // Both folders are declared outside the inner block, so they outlive the first run.
    plat::testing::TempFolder data, pictures;
    plat::testing::writeJpegFile(pictures / "holiday.jpg", 1600, 1200);
    std::string stored;
    {
        // Leaving this block destroys the first app before the second is built, which makes the
        // restart.
        testing::Harness app({.dataFolder = data.path()});
        // Declared after the app whose scene its callback refers to, so the gallery is destroyed
        // first.
        plat::DesktopGallery gallery(data / "photos", [&app](std::string method, std::string arg) {
            app.scene().deliver(CameraAccessAndroid::objectName, std::move(method), std::move(arg));
        });
        plat::NativeBridge::install(std::string(CameraAccessAndroid::javaClass), &gallery);

        app.tap(folders + "Content/Button add folder");
        app.type(folders + "Popup new folder/panel/container/InputField name", "Trips");
        app.tap(folders + "Popup new folder/panel/container/Button create");
        app.step(10);
        app.tap(firstRow);
        app.step(settle);
        app.tap(viewer + "Title bar/Button add");
        app.step(settle);
        app.type(editor + "Content/InputField front", "beach");
        app.tap(editor + "layout/front/Button photo front");
        app.step(settle);
        ASSERT_TRUE(app.isVisible(photos + "Content/Preview"));

        gallery.drop((pictures / "holiday.jpg").string()); // the picture dropped on the window
        const std::string thumbnail = photos + "Content/Scroll photos/Viewport/Content/0";
        // The row's object may not exist yet in the early frames, so a null find counts as not
        // ready.
        ASSERT_TRUE(waitFor(app, [&] {
            const plat::GameObject* shown = app.scene().find(thumbnail + "/Image file");
            return shown && shown->get<FileBrowserImageLoader>()->isLoaded;
        }));
        app.tap(thumbnail);
        ASSERT_TRUE(waitFor(app, [] { return !FileBrowser::instance->isDecodingPreview(); }));
        // The drag is measured in the preview frame's own size, so a tenth of it is stored as 0.1
        // whatever the screen size.
        const plat::Rect frame = plat::RectTransform::of(app.find(photos + "Content/Preview/Frame")).rect();
        app.drag(photos + "Content/Preview", 0.1f * frame.width, 0.1f * frame.height, 8); // a tenth right and up
        app.driver().input().wheel(app.screenCentre(photos + "Content/Preview"), {0, 2}); // two notches larger
        app.step(2);
        app.tap(photos + "Title bar/Button done");
        app.step(settle);

        EXPECT_TRUE(imageAt(app, editor + "layout/front/Button photo front/Preview/Image").sprite)
            << "the editor shows the side's new photo";
        app.tap(editor + "Title bar/Button save");
        app.step(settle);
        stored = SaveData::instance->folders.at(0)->cards->at(0)->imageUriF;
        // The bridge was given a plain pointer to the local gallery, so it is cleared before the
        // gallery goes.
        plat::NativeBridge::install(std::string(CameraAccessAndroid::javaClass), nullptr);
    }
    const PhotoSettings placed = PhotoSettings::read(stored);
    // A result of 0 from rfind with start 0 means the name begins with the prefix.
    EXPECT_EQ(placed.spriteName.rfind("photo_", 0), 0u) << stored;
    EXPECT_NEAR(placed.percentageX, 0.1f, 1e-3);
    EXPECT_NEAR(placed.percentageY, 0.1f, 1e-3);
    // Two wheel notches of 1.1 each: 1.1 * 1.1 = 1.21.
    EXPECT_NEAR(placed.imageScale, 1.21f, 1e-3);

    testing::Harness again({.dataFolder = data.path()});
    again.step(10);
    again.tap(firstRow);
    again.step(settle);
    EXPECT_EQ(again.text(viewer + "Content/Card/card front/Caption/Text"), "beach") << "the text becomes the caption";
    const plat::Image& face = imageAt(again, viewer + "Content/Card/card front/Photo");
    ASSERT_TRUE(face.sprite);
    // A sprite being present is not enough, since one named missing_image would pass the check
    // above.
    EXPECT_NE(face.sprite->name, "missing_image");
    EXPECT_TRUE(face.enabled());
    const plat::RectTransform& frame = plat::RectTransform::of(face.gameObject());
    EXPECT_NEAR(frame.localScale().x, 1.21f, 1e-3);
    // Moved from where the face keeps its photo at rest, which is not the face's centre.
    EXPECT_NEAR(frame.anchoredPosition().x, 0.1f * frame.rect().width, 0.5f);
    EXPECT_NEAR(frame.anchoredPosition().y, 0.1f * frame.rect().height, 0.5f);
}

} // namespace
} // namespace vendrel
