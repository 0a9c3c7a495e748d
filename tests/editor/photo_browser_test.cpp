// The photo browser and its placement preview on the real scene: what it lists and in which order, the string it
// writes on close, the sliders and the end of a pinch, the side's placement read back, delete mode, and new photos.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/CameraAccess.h"
#include "editor/DeleteButtonState.h"
#include "editor/FileBrowser.h"
#include "media/FileBrowserImageLoader.h"
#include "model/SaveData.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"
#include "tests/support/PictureFiles.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {
namespace fs = std::filesystem;

// Each case starts the application with one folder holding one card, shown in the card view, and
// drives the browser from there. Real picture files go into the photos folder, opening lists them
// with thumbnails, taps, sliders and gestures change the preview, and closing writes name and
// placement into the card and saves it. Thumbnails exist only while the browser is open, so a case
// opens before it touches one and closes before it looks for a placement in the stored library.
const std::string grid = "Canvas/Panels/Panel photos/Content/Scroll photos/Viewport/Content/";

class PhotoBrowser : public ::testing::Test {
protected:
    PhotoBrowser() {
        SaveData::instance->addFolder("Words");
        folder = SaveData::instance->folders.front();
        // The list is replaced by one with a single blank card, so index 0 exists for the card
        // view opened below and card() may call front() without a check.
        folder->cards = std::make_shared<CardList>();
        folder->cards->push_back(std::make_shared<Card>());
        SaveData::instance->currentFolder = folder;
        PanelManager::instance->openCardView(0);
        app.step(30);
    }
    fs::path photos() const { return app.dataFolder() / "photos"; }
    // Photos written some time apart, so their creation times tell their order.
    void addPhotos(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            plat::testing::writePngFile(photos() / name, 40, 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (const auto& entry : browser.fileInfo)
            names.push_back(entry.name);
        return names;
    }
    plat::GameObject& thumbnail(int index) { return app.find(grid + std::to_string(index)); }
    // Frames here take no time, so waits for the worker threads give them some.
    bool waitFor(const std::function<bool()>& done) {
        // The sleep comes before each check, so with the limit of 1000 a decode has about two
        // seconds before the wait gives up and returns false.
        return app.stepUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return done();
            },
            1000);
    }
    // A tap on a thumbnail, and the frames until its photo shows in the preview.
    void use(int index) {
        browser.useFile(thumbnail(index));
        // The wait is over at once when the tap starts no decode, which the delete mode case below
        // depends on.
        EXPECT_TRUE(waitFor([&] { return !browser.isDecodingPreview(); }));
    }
    Card& card() { return *folder->cards->front(); }
    // The stored library, read back: what a restart would find.
    Card storedCard() {
        // The folder is fetched anew after the reload, so from here on card() means the reloaded
        // card and a Card& taken earlier must not be used.
        SaveData::instance->refreshLoadedData();
        folder = SaveData::instance->folders.front();
        SaveData::instance->currentFolder = folder;
        return *folder->cards->front();
    }

    // Comes first because members are initialised in this order: the references below dereference
    // singletons that need the started scene.
    testing::Harness app;
    FileBrowser& browser = *FileBrowser::instance;
    FileBrowserImagePreview& preview = *browser.imagePreview;
    MoveWithTwoFingers& gesture = *preview.moveWithTwoFingers;
    FolderPtr folder;
};

TEST_F(PhotoBrowser, ListsPhotosNewestFirstAndLeavesOutWhatACardCannotName) {
    // Three of the seven names survive. x.jpg.bak is listed while a.PNG is not, so the type is
    // matched as a case-sensitive piece of the name and not as its last extension. A comma rules a
    // name out because the card's string separates its fields by commas.
    addPhotos({"b.jpg", "a.PNG", "notes.txt", "c,d.png", "x.jpg.bak", "digital_promotion_twitter_banner_en.png",
               "new.png"});
    browser.open();
    EXPECT_EQ(listed(), (std::vector<std::string>{"new.png", "x.jpg.bak", "b.jpg"}));
    EXPECT_EQ(thumbnail(0).find("Image file")->get<FileBrowserImageLoader>()->imageURL, "new.png");
    // Placing a photo takes two fingers, and a drag must not turn the card underneath; close() has
    // to put both switches back, as checked below.
    EXPECT_TRUE(plat::Input::multiTouchEnabled());
    EXPECT_FALSE(CardGesture::instance->canSwipe());

    // Index 2 is b.jpg, the oldest file. It holds PNG data in spite of its name, so loading it
    // must not depend on the extension.
    const FileBrowserImageLoader& last = *thumbnail(2).find("Image file")->get<FileBrowserImageLoader>();
    EXPECT_TRUE(waitFor([&] { return last.isLoaded; })) << "decoded off the main thread";
    browser.close();
    EXPECT_FALSE(plat::Input::multiTouchEnabled());
    EXPECT_TRUE(CardGesture::instance->canSwipe());
    EXPECT_TRUE(browser.list.empty());
}

TEST_F(PhotoBrowser, ClosingWritesThePhotoAndPlacementOfTheSideAndSavesIt) {
    addPhotos({"cat.png"});
    browser.open();
    use(0);
    EXPECT_EQ(preview.spriteName, "cat.png");
    EXPECT_TRUE(app.find(grid + "0/Selection highlight").activeSelf());
    preview.sliderScale->setValue(0.3f);
    preview.sliderRotation->setValue(0.25f);
    // Offsets are stored as fractions of the frame, so the drag is given in frame sizes: a tenth
    // of the width and minus a tenth of the height end as 0.1 and -0.1, whatever the frame
    // measures.
    const plat::Rect frame = preview.rectTransform->rect();
    app.drag("Canvas/Panels/Panel photos/Content/Preview", 0.1f * frame.width, -0.1f * frame.height, 8);
    browser.close();

    // The fields are name, x, y, scale and rotation. Slider 0.3 gives 0.3 * 4 = 1.2, and slider
    // 0.25 gives 0.25 * 360 - 180 = -90.
    EXPECT_EQ(card().imageUriF, "cat.png,0.1,-0.1,1.2,-90");
    EXPECT_EQ(storedCard().imageUriF, "cat.png,0.1,-0.1,1.2,-90");
    EXPECT_EQ(storedCard().imageUriB, "") << "only the side card view A shows";

    // Closing without a change still saves.
    card().imageUriF = "dog.png,0,0,1,0";
    // No file dog.png exists, and its string still has to pass through opening and closing
    // unchanged.
    browser.open();
    browser.close();
    EXPECT_EQ(storedCard().imageUriF, "dog.png,0,0,1,0");
}

TEST_F(PhotoBrowser, SlidersStoreRoundedValuesAndAPinchEndMovesThem) {
    browser.open();
    // The scale is four times the slider. The gesture must carry the same number, because the end
    // of a pinch copies the gesture's values back into the preview.
    const std::pair<float, float> scales[] = {{0.3f, 1.2f}, {0.25f, 1}, {1, 4}, {0.125f, 0.5f}};
    for (const auto& [value, scale] : scales) {
        preview.sliderScale->setValue(value);
        EXPECT_FLOAT_EQ(preview.imageScale, scale) << value;
        EXPECT_FLOAT_EQ(gesture.currentScale, scale);
    }
    // Degrees are value * 360 - 180: the middle is upright, and a third of the way gives 120 - 180
    // = -60.
    const std::pair<float, float> turns[] = {{0.25f, -90}, {0.75f, 90}, {0, -180}, {0.5f, 0}, {1.f / 3, -60}};
    for (const auto& [value, degrees] : turns) {
        preview.sliderRotation->setValue(value);
        EXPECT_FLOAT_EQ(preview.imageRotation, degrees) << value;
        EXPECT_FLOAT_EQ(gesture.currentRotation, degrees);
    }

    struct Pinch {
        float scale, rotation, scaleSlider, storedRotation;
    };
    // The event is raised by hand on values set directly, without touches. Scale 3 puts the slider
    // at 3 / 4 = 0.75, and a turn of 350 is stored as 350 - 360 = -10.
    for (const Pinch p : {Pinch{3, 0, 0.75f, 0}, Pinch{4, 90, 1, 90}, Pinch{1, 350, 0.25f, -10}}) {
        gesture.currentScale = p.scale;
        gesture.currentRotation = p.rotation;
        gesture.ON_PINCH_UP.raise(gesture);
        EXPECT_FLOAT_EQ(preview.sliderScale->value(), p.scaleSlider) << p.scale;
        EXPECT_FLOAT_EQ(preview.imageRotation, p.storedRotation) << p.rotation;
    }
}

TEST_F(PhotoBrowser, OpensOnTheSidesPlacementAndAnEmptySideResetsEverything) {
    addPhotos({"p.png"});
    // The string has four fields; the absent fifth, the rotation, is read as 0. Scale 2 puts the
    // slider at 2 / 4 = 0.5.
    card().imageUriF = "p.png,0.25,-0.5,2";
    browser.open();
    plat::RectTransform& photo = *preview.rectTransform;
    const plat::Rect frame = photo.rect();
    EXPECT_EQ(preview.spriteName, "p.png");
    EXPECT_TRUE(app.find(grid + "0/Selection highlight").activeSelf()) << "the side's photo is framed in the grid";
    EXPECT_EQ(photo.anchoredPosition(), (plat::Vec2{0.25f * frame.width, -0.5f * frame.height}));
    EXPECT_FLOAT_EQ(photo.localScale().x, 2);
    EXPECT_FLOAT_EQ(photo.localEulerAngles().z, 0);
    EXPECT_FLOAT_EQ(preview.sliderScale->value(), 0.5f);
    EXPECT_FLOAT_EQ(gesture.currentScale, 2);
    EXPECT_FLOAT_EQ(gesture.percentageX, 0.25f);
    browser.close();

    card().imageUriF = "";
    // The same preview object has just shown scale 2 and an x of 0.25, so the second opening must
    // not inherit them.
    browser.open();
    EXPECT_EQ(preview.spriteName, "");
    EXPECT_EQ(photo.anchoredPosition(), (plat::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(photo.localScale().x, 1);
    EXPECT_FLOAT_EQ(gesture.currentScale, 1);
    EXPECT_FLOAT_EQ(gesture.currentRotation, 0);
    EXPECT_FLOAT_EQ(gesture.percentageX, 0);
    EXPECT_FLOAT_EQ(gesture.percentageY, 0);
}

TEST_F(PhotoBrowser, RemovingAPhotoThenChoosingAnotherShowsItUprightCentredAtScaleOne) {
    addPhotos({"a.png", "b.png"});
    card().imageUriF = "a.png,0.2,0.2,3,45";
    browser.open();
    browser.removeImage();
    EXPECT_EQ(card().imageUriF, "");
    // With b.png newest, index 1 is a.png, the very photo that was placed at scale 3 and 45
    // degrees. Choosing it again must not bring that placement back.
    use(1);
    EXPECT_EQ(preview.spriteName, "a.png");
    EXPECT_FLOAT_EQ(preview.rectTransform->localEulerAngles().z, 0);
    EXPECT_FLOAT_EQ(preview.rectTransform->localScale().x, 1);
    EXPECT_EQ(preview.rectTransform->anchoredPosition(), (plat::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(gesture.currentRotation, 0);
}

TEST_F(PhotoBrowser, DeleteModeSelectsKeepsItsSelectionThroughARebuildAndDeletesTheShownPhoto) {
    addPhotos({"a.png", "b.png", "c.png"});
    card().imageUriF = "a.png,0,0,1,0";
    browser.open();
    browser.toggleMode();
    use(0);
    EXPECT_EQ(preview.spriteName, "a.png") << "a tap in delete mode uses nothing";
    browser.selectForDeletion(thumbnail(2)); // a.png
    browser.selectForDeletion(thumbnail(1)); // b.png
    EXPECT_EQ(app.text("Canvas/Panels/Panel photos/Content/Button delete confirm/Text count"), "Delete selected (2)");
    EXPECT_TRUE(browser.deleteConfirmButton->activeSelf());

    fs::remove(photos() / "b.png"); // gone behind the browser's back
    // The selection is kept by file name, not by index: b.png drops out with its file, and a.png
    // moves from index 2 to 1 with its button still marked.
    browser.renewList();
    EXPECT_EQ(browser.selectedImagesForDeletion, std::vector<std::string>{"a.png"});
    EXPECT_EQ(browser.list.size(), 2u);
    EXPECT_EQ(browser.deleteImageButtons[1]->get<DeleteButtonState>()->state(), DeleteButtonState::State::Selected);
    EXPECT_EQ(app.text("Canvas/Panels/Panel photos/Content/Button delete confirm/Text count"), "Delete selected (1)");

    // The deleted a.png is also the photo in the preview, so the preview has to let go of it, or
    // closing would write a missing file into the card.
    browser.deleteSelectedFiles();
    EXPECT_FALSE(fs::exists(photos() / "a.png"));
    EXPECT_EQ(preview.spriteName, "");
    EXPECT_EQ(browser.mode, FileBrowser::Mode::View);
    EXPECT_FALSE(browser.deleteConfirmButton->activeSelf());
    browser.close();
    EXPECT_EQ(storedCard().imageUriF, "");
}

TEST_F(PhotoBrowser, ASavedPhotoShowsFirstHalfASecondLaterButAClosedBrowserBuildsNothing) {
    addPhotos({"old.png"});
    browser.renewList();
    EXPECT_TRUE(browser.list.empty()) << "no thumbnails while closed";

    browser.open();
    addPhotos({"new.png"});
    CameraAccess::instance->dispatchImageSavedEvent(true);
    // Half a second is 30 frames at 60 a second: after 20 the list is still the old one, after 40
    // it has been rebuilt.
    app.step(20);
    EXPECT_EQ(browser.list.size(), 1u);
    app.step(20);
    ASSERT_EQ(browser.list.size(), 2u);
    EXPECT_EQ(browser.fileInfo.front().name, "new.png");
}

} // namespace
} // namespace vendrel
