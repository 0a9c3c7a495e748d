// Full screen: when it opens and closes (its button, the device's orientation with the automatic switch, an empty
// deck, a hidden viewer), which layout shows (a phone's always portrait, a tablet's by the window's shape), and
// what it mirrors of the viewer's card.
#include "tests/study/AutoplayFixture.h"

#include "model/CardColourSettings.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/input/Screen.h"
#include "ui/orientation/OrientationState.h"
#include "study/CardElementsSingular.h"
#include "study/FullScreenMode.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel::testing {
namespace {

class FullScreen : public AutoplayFixture {
protected:
    const std::string portraitPath = std::string(viewerPath) + FullScreenMode::PORTRAIT_NAME;
    const std::string landscapePath = std::string(viewerPath) + "full screen mode landscape";
    const std::string enter = std::string(viewerPath) + "panels/Panel sound/buttons/Button enter fullscreen mode";

    ~FullScreen() override {
        app.reset();
        OrientationState::forceIsTablet = false;
        plat::Screen::reset();
    }
    // The scene anew in a window of this size, on a tablet or a phone (a phone's screen at this size).
    void inAWindow(int width, int height, bool tablet = true) {
        app.reset();
        OrientationState::forceIsTablet = tablet;
        app = std::make_unique<Harness>(Harness::Options{.screenWidth = width, .screenHeight = height});
    }
    void resize(int width, int height) {
        plat::Screen::setSize(width, height);
        app->step(20); // the layout is measured five times a second
    }
    bool shown(const std::string& path) const { return app->find(path).activeSelf(); }
    FullScreenMode& mode(const std::string& path) const { return *app->find(path).get<FullScreenMode>(); }
    bool open(const std::string& path) const { return app->isVisible(path); }
    void turn(plat::DeviceOrientation orientation) {
        plat::Screen::setDeviceOrientation(orientation);
        app->step(20); // the sensor is read four times a second
    }
    void switchAutomatic() {
        app->find(std::string(viewerPath) + "Panel speech language/container/Automatic full screen/Switch")
            .get<SwitchToggle>()
            ->onToggle();
        app->step(60);
    }
};

TEST_F(FullScreen, ItsButtonOpensThePortraitLayoutAndCloseEndsIt) {
    openFolder({{"a", "A"}, {"b", "B"}});
    EXPECT_FALSE(app->find(landscapePath).activeSelf());
    app->tap(enter);
    EXPECT_TRUE(open(portraitPath));
    EXPECT_TRUE(viewer().isFullScreenMode());
    // The layout has card elements of its own, which must repeat the text of the viewer's card.
    EXPECT_EQ(mode(portraitPath).cardElements->text(), "a");
    EXPECT_EQ(app->text(portraitPath + "/Text num label"), "1/2");
    app->tap(portraitPath + "/menu/slider/Button close");
    EXPECT_FALSE(open(portraitPath));
    EXPECT_FALSE(viewer().isFullScreenMode());
}

TEST_F(FullScreen, DoesNotOpenOnAnEmptyDeckOrWhileTheViewerIsHidden) {
    openFolder({});
    // Calling open() directly goes past the button, so the refusal has to come from the layout
    // itself.
    mode(portraitPath).open();
    EXPECT_FALSE(viewer().isFullScreenMode());
    openFolder({{"a", "A"}});
    PanelManager::instance->openFolders();
    // Waits until the viewer is gone. The deck has a card this time, which leaves the hidden
    // viewer as the only reason to refuse.
    app->step(settle);
    mode(portraitPath).open();
    EXPECT_FALSE(viewer().isFullScreenMode());
    EXPECT_FALSE(open(portraitPath));
}

TEST_F(FullScreen, TurningTheDeviceOpensAndClosesItWhileTheSwitchIsOn) {
    openFolder({{"a", "A"}, {"b", "B"}});
    turn(plat::DeviceOrientation::LandscapeLeft);
    EXPECT_TRUE(shown(portraitPath)); // a phone's screen stays portrait, and so does its layout
    EXPECT_FALSE(shown(landscapePath));
    EXPECT_FALSE(viewer().isFullScreenMode()); // the switch is off
    turn(plat::DeviceOrientation::Portrait);

    switchAutomatic();
    EXPECT_FALSE(app->find(enter).activeSelf()); // the device decides now
    turn(plat::DeviceOrientation::LandscapeLeft);
    EXPECT_TRUE(open(portraitPath));
    EXPECT_EQ(mode(portraitPath).cardElements->text(), "a");
    turn(plat::DeviceOrientation::Portrait);
    EXPECT_FALSE(viewer().isFullScreenMode());
    EXPECT_FALSE(open(portraitPath));

    switchAutomatic();
    EXPECT_TRUE(app->find(enter).activeSelf());
}

TEST_F(FullScreen, TheWindowsShapeChoosesATabletsLayoutButNotAPhones) {
    struct Case {
        int width, height;
        bool tablet;
        bool landscape, turned; // the landscape layout shows at this size, and at height x width
    };
    // Equal sides count as landscape; a phone's layout stays portrait however wide its screen.
    for (const auto& [width, height, tablet, landscape, turned] :
         {Case{1920, 1080, true, true, false}, Case{1080, 1920, true, false, true}, Case{999, 1000, true, false, true},
          Case{1000, 1000, true, true, true}, Case{2400, 1080, false, false, false}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        inAWindow(width, height, tablet);
        EXPECT_EQ(shown(landscapePath), landscape);
        EXPECT_EQ(shown(portraitPath), !landscape);
        resize(height, width);
        EXPECT_EQ(shown(landscapePath), turned);
        EXPECT_EQ(shown(portraitPath), !turned);
    }
}

TEST_F(FullScreen, AWindowWidenedWhileOpenCarriesItToTheLandscapeLayout) {
    inAWindow(1080, 1920);
    openFolder({{"a", "A"}});
    app->tap(enter);
    EXPECT_TRUE(open(portraitPath));
    resize(1920, 1080);
    EXPECT_TRUE(open(landscapePath));
    EXPECT_FALSE(app->isVisible(portraitPath));
    EXPECT_EQ(mode(landscapePath).cardElements->text(), "a");
    EXPECT_EQ(app->text(landscapePath + "/Text num label"), "1/1"); // counted from the deck: no bar shows for one
}

TEST_F(FullScreen, MirrorsSwipesFlipsMemoAndColours) {
    openFolder({{"a", "A"}, {"b", "B"}});
    // The second card is changed in the library while the first is shown, so the new values must
    // be picked up when the swipe reaches it.
    Card& second = *SaveData::instance->currentFolder->cards->at(1);
    second.colorID = 40; // outside the palette
    // The letter e followed by a combining acute accent, two code points; the label is expected to
    // hold the single code point U+00E9.
    second.memo = "caf\u0065\u0301";
    second.imageUriB = "photo.png";
    app->tap(enter);
    FullScreenMode& full = mode(portraitPath);

    viewer().setFullScreenMode(true);
    app->driver().input().press({540, 900}); // phones swipe up for the next card in full screen
    app->step();
    app->driver().input().move({540, 1100});
    app->step();
    // Checked in the middle of the slide with the pointer still down: the arrow shows only for
    // that time, and the text stays empty until the new card has arrived.
    EXPECT_TRUE(app->isVisible(portraitPath + "/Image left arrow"));
    EXPECT_EQ(full.cardElements->text(), ""); // emptied while the card slides
    app->driver().input().release();
    app->step(CardGesture::cardMoveSpeed + 2);
    EXPECT_FALSE(app->isVisible(portraitPath + "/Image left arrow"));
    EXPECT_EQ(full.cardElements->text(), "b");
    app->step(8);
    EXPECT_EQ(app->text(portraitPath + "/Text num label"), "2/2");
    // Colour 40 falls back to palette entry 0, as it does in the viewer.
    EXPECT_EQ(full.cardElements->colour(), CardColourSettings::instance->colorSetFor(0).front);
    EXPECT_EQ(full.commentText->text(), "caf\u00e9"); // composed
    EXPECT_TRUE(
        app->find(portraitPath + "/menu/slider/Button comment/Image icon/Image comment highlight").activeSelf());

    app->tap(portraitPath + "/Face"); // a tap turns the viewer's card; the back has a photo, so a caption
    // Two halves of the flip and six spare steps, so the layout has taken over the new side.
    app->step(2 * CardFlip::halfSteps + 6);
    // On a side with a photo the text moves to the caption, so the main text is empty and "B" is
    // found below.
    EXPECT_EQ(full.cardElements->text(), "");
    EXPECT_EQ(full.cardElements->photoCaption(), "B");

    app->tap(portraitPath + "/menu/slider/Button comment");
    EXPECT_EQ(app->find(portraitPath + "/comment").get<plat::CanvasGroup>()->alpha, 1);
}

TEST_F(FullScreen, MenuSlidesAwayAndBackInEachLayout) {
    openFolder({{"a", "A"}});
    FullScreenMode& portrait = mode(portraitPath);
    const auto y = [&] { return plat::RectTransform::of(*portrait.menuSlider).localPosition().y; };
    portrait.onToggleFSMenu();
    app->step(FullScreenMode::MENU_STEPS + 2);
    EXPECT_EQ(y(), FullScreenMode::MENU_TRAVEL);
    portrait.onToggleFSMenu();
    app->step(FullScreenMode::MENU_STEPS + 2);
    EXPECT_EQ(y(), 0);

    inAWindow(1920, 1080);
    FullScreenMode& landscape = mode(landscapePath);
    const auto x = [&] { return plat::RectTransform::of(*landscape.menuSlider).localPosition().x; };
    EXPECT_EQ(x(), FullScreenMode::MENU_TRAVEL); // out at start
    landscape.onToggleFSMenu();
    app->step(FullScreenMode::MENU_STEPS + 2);
    EXPECT_EQ(x(), 0);
}

} // namespace
} // namespace vendrel::testing
