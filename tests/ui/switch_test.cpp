// Switches (the start-up rule with and without a stored state, the slide and its lock, the user's flip and its
// preference) and the button states: active colours and icons, and the highlight of a button group.
#include "ui/widgets/SwitchToggle.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/Button.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/store/Preferences.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/animation/Tween.h"
#include "ui/widgets/ButtonActiveColour.h"
#include "ui/widgets/ButtonActiveIcons.h"
#include "ui/widgets/ButtonHighlight.h"

namespace vendrel {
namespace {

// Drives switches through their start-up rule, taps and changes from code, then checks the handle,
// the lock, the stored preference and the number of raised events; further tests cover button
// colours, icons and the group highlight. Preferences are shared state, so SwitchTest clears them
// before and after each test. A test stores its value first, makes the switch, then steps one
// frame for the start-up rule to read or write the key. These colours must equal the switch's own
// defaults, because makeSwitch sets none.
constexpr plat::Color on{0, 1, 0, 1}, off{1, 0, 1, 1};

class SwitchTest : public testing::UiTest {
protected:
    SwitchTest() { plat::Preferences::deleteAll(); }
    ~SwitchTest() override { plat::Preferences::deleteAll(); }

    // A switch with its handle, in the given scene state; its start-up rule runs on the next frame.
    SwitchToggle& makeSwitch(const std::string& key, SwitchToggle::State sceneState) {
        plat::GameObject& object = make("Switch");
        plat::GameObject& knob = make("Handle", &object);
        knob.add<plat::Image>();
        handle = &knob;
        // The handle is assigned before the state, because setStateImmediate places and colours
        // the handle.
        SwitchToggle& made = object.add<SwitchToggle>([&](SwitchToggle& s) {
            s.handle = &knob;
            s.preferenceKey = key;
            s.setStateImmediate(sceneState);
        });
        // Subscribed after the scene state is set but before the first frame, so an event raised
        // by the start-up rule would be counted.
        made.ON_SWITCH.subscribe([this](SwitchToggle&) { ++flips; });
        return made;
    }
    // The handle rests at x 20 when on and at -20 when off, measured from the switch itself.
    float handleX() const { return rect(*handle).localPosition().x; }
    plat::Color handleColour() const { return handle->get<plat::Image>()->color; }

    plat::GameObject* handle = nullptr;
    int flips = 0;
};

TEST_F(SwitchTest, AMissingKeyIsWrittenFromTheSceneStateAndLeavesTheSwitchFree) {
    SwitchToggle& s = makeSwitch("showListBacks", SwitchToggle::State::On);
    step();
    // The fallback of -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(plat::Preferences::getInt("showListBacks", -1), 1);
    EXPECT_EQ(s.state(), SwitchToggle::State::On);
    EXPECT_EQ(handleX(), 20); // shown at once, no slide
    EXPECT_EQ(handleColour(), on);
    EXPECT_TRUE(s.canToggle);
    EXPECT_EQ(flips, 0);
}

TEST_F(SwitchTest, AStoredStateIsShownAtOnceButLocksTheSwitchFor0_8Seconds) {
    // The stored value must win over the scene state, which is Off here.
    plat::Preferences::setInt("minchoFont", 7); // any value but 0 reads as on
    SwitchToggle& s = makeSwitch("minchoFont", SwitchToggle::State::Off);
    step();
    EXPECT_EQ(s.state(), SwitchToggle::State::On);
    EXPECT_EQ(handleX(), 20);
    EXPECT_EQ(handleColour(), on);
    EXPECT_FALSE(s.canToggle);
    s.onToggle();
    EXPECT_EQ(s.state(), SwitchToggle::State::On); // ignored while locked
    // The lock is bracketed: 47 frames are 0.78 s and still locked, 49 frames are 0.82 s and free.
    step(47);
    EXPECT_FALSE(s.canToggle);
    step(2);
    EXPECT_TRUE(s.canToggle);

    s.onToggle();
    EXPECT_EQ(s.state(), SwitchToggle::State::Off);
    // A flip writes a plain 0 or 1, so the 7 stored earlier is gone.
    EXPECT_EQ(plat::Preferences::getInt("minchoFont", -1), 0);
    EXPECT_EQ(flips, 1);
}

TEST_F(SwitchTest, ATapSlidesTheHandleAndASecondTapWithinTheLockIsIgnored) {
    SwitchToggle& s = makeSwitch("automaticTTS", SwitchToggle::State::Off);
    step();
    EXPECT_EQ(handleX(), -20);
    s.onToggle();
    EXPECT_EQ(handleColour(), on);
    EXPECT_EQ(plat::Preferences::getInt("automaticTTS"), 1);
    step(10);
    EXPECT_GT(handleX(), -20); // on its way with the bounce
    step(20);                  // 0.5 s after the tap
    EXPECT_EQ(handleX(), 20);
    // The slide is over after 30 frames but the lock is not, so this tap must change neither the
    // state nor the event count.
    s.onToggle();
    EXPECT_EQ(s.state(), SwitchToggle::State::On);
    EXPECT_EQ(flips, 1);
    // 10 + 20 + 19 = 49 frames since the accepted tap. The ignored tap did not restart the lock,
    // or the switch would still be locked here.
    step(19); // 0.82 s after the tap
    s.onToggle();
    EXPECT_EQ(s.state(), SwitchToggle::State::Off);
    EXPECT_EQ(plat::Preferences::getInt("automaticTTS"), 0);
    EXPECT_EQ(flips, 2);
}

TEST_F(SwitchTest, ASwitchWithoutAKeyNeverTouchesThePreferencesButStillRaises) {
    SwitchToggle& s = makeSwitch("", SwitchToggle::State::Off);
    step();
    s.onToggle();
    EXPECT_EQ(flips, 1);
    EXPECT_FALSE(plat::Preferences::hasKey(""));
}

TEST_F(SwitchTest, CodeChangesNeitherRaiseNorStoreAndTheImmediateFormStopsASlide) {
    SwitchToggle& s = makeSwitch("caseSensitiveSearch", SwitchToggle::State::Off);
    step();
    // A change from code slides and locks like a tap, but raises no event and stores nothing.
    s.setState(SwitchToggle::State::On);
    EXPECT_FALSE(s.canToggle);
    step(5);
    ASSERT_NE(handle->get<Tween>(), nullptr);
    s.setStateImmediate(SwitchToggle::State::Off);
    EXPECT_EQ(handle->get<Tween>(), nullptr);
    EXPECT_EQ(handleX(), -20);
    EXPECT_EQ(handleColour(), off);
    // Long enough for a whole slide: a tween left running would have carried the handle to 20.
    step(30);
    EXPECT_EQ(handleX(), -20);
    EXPECT_EQ(flips, 0);
    // A 0 shows that the change to On was not stored, and that the key was written at all, since a
    // missing one would read -1.
    EXPECT_EQ(plat::Preferences::getInt("caseSensitiveSearch", -1), 0); // only the start-up write
}

TEST_F(SwitchTest, UpdateViewShowsTheStoredStateWithoutRaising) {
    SwitchToggle& s = makeSwitch("autoFullscreenMode", SwitchToggle::State::Off);
    // The key is missing at start-up, so that frame sets no lock, and 60 frames would outlast one
    // anyway. The lock seen below therefore comes from updateView.
    step(60);
    plat::Preferences::setInt("autoFullscreenMode", 1);
    s.updateView();
    EXPECT_EQ(s.state(), SwitchToggle::State::On);
    EXPECT_EQ(handleX(), 20);
    EXPECT_FALSE(s.canToggle);
    EXPECT_EQ(flips, 0);
}

class ButtonStateTest : public testing::UiTest {};

TEST_F(ButtonStateTest, IconsFollowOnlyTheBooleanSetterOfTheirOwnButton) {
    plat::GameObject& button = make("Button");
    plat::Image& image = button.add<plat::Image>();
    plat::GameObject& text = make("Text", &button);
    plat::Label& label = text.add<plat::Label>();
    plat::GameObject& activeIcon = make("Icon active", &button);
    plat::GameObject& inactiveIcon = make("Icon inactive", &button);
    // The image and label are listed before setState, so the image already has its inactive colour
    // when the first frame has run.
    ButtonActiveColour& colour = button.add<ButtonActiveColour>([&](ButtonActiveColour& c) {
        c.images = {&image};
        c.texts = {&label};
        c.setState(ButtonActiveColour::State::Inactive);
    });
    ButtonActiveColour& other = make("Other").add<ButtonActiveColour>();
    // The link to one ButtonActiveColour decides whose changes count: the call on the other button
    // below must leave both icons as they are.
    button.add<ButtonActiveIcons>([&](ButtonActiveIcons& icons) {
        icons.iconActive = &activeIcon;
        icons.iconInactive = &inactiveIcon;
        icons.buttonActiveColour = &colour;
    });
    step();
    EXPECT_EQ(image.color, colour.inactiveColour);
    EXPECT_TRUE(activeIcon.activeSelf()); // nothing set at start
    EXPECT_TRUE(inactiveIcon.activeSelf());

    colour.setState(ButtonActiveColour::State::Active);
    EXPECT_EQ(label.color, colour.activeColour);
    EXPECT_TRUE(inactiveIcon.activeSelf()); // the plain setter raises nothing
    other.setStateByBoolean(false);
    EXPECT_TRUE(inactiveIcon.activeSelf());

    // The boolean setter recolours the button as the plain one does and also switches the icons,
    // so exactly one of them is active afterwards.
    colour.setStateByBoolean(false);
    EXPECT_EQ(image.color, colour.inactiveColour);
    EXPECT_FALSE(activeIcon.activeSelf());
    EXPECT_TRUE(inactiveIcon.activeSelf());
    colour.setStateByBoolean(true);
    EXPECT_TRUE(activeIcon.activeSelf());
    EXPECT_FALSE(inactiveIcon.activeSelf());
}

TEST_F(ButtonStateTest, TheHighlightGoesToTheClickedButtonOrTheNamedOne) {
    plat::Button* buttons[3];
    for (int i = 0; i < 3; ++i) {
        plat::GameObject& b = make("lang" + std::to_string(i));
        rect(b).setSizeDelta({100, 100});
        // The buttons stand at x 0, 200 and 400, so their positions differ and an exact comparison
        // tells which one the highlight is on.
        rect(b).setAnchoredPosition({200.f * float(i), 300});
        b.add<plat::Image>();
        buttons[i] = &b.add<plat::Button>();
    }
    plat::GameObject& object = make("Highlight");
    plat::Image& image = object.add<plat::Image>();
    ButtonHighlight& highlight = object.add<ButtonHighlight>([&](ButtonHighlight& h) {
        h.overseeing = {buttons[0], buttons[1], buttons[2]};
    });
    EXPECT_FALSE(image.enabled());
    const auto at = [&](int i) { return rect(object).position() == rect(buttons[i]->gameObject()).position(); };

    // A click raised from code while the event system holds another object as selected.
    plat::EventSystem::current()->setSelected(&buttons[0]->gameObject());
    // Button 0 is selected but button 2 is clicked: the highlight must follow the click, not the
    // selection.
    buttons[2]->onClick.raise();
    EXPECT_TRUE(at(2));
    EXPECT_FALSE(image.enabled()); // a click moves it without showing it

    highlight.updatePosition("lang1");
    EXPECT_TRUE(at(1));
    EXPECT_TRUE(image.enabled());
    // No button has this name. The highlight is hidden and stays where it was, on button 1.
    highlight.updatePosition("eng");
    EXPECT_TRUE(at(1));
    EXPECT_FALSE(image.enabled());
}

} // namespace
} // namespace vendrel
