// Dark mode: the stored mode and its first-start default, the groups' colours, several switches kept in step
// without raising their events, rows made at run time, the switch-driven theme objects, and the look of the real
// scene flipped from the app menu and kept across a restart.
#include "ui/theme/DarkMode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/store/Preferences.h"
#include "testing/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/theme/DarkModeInstantiatable.h"
#include "ui/theme/Theme.h"
#include "ui/theme/ThemeManager.h"
#include "ui/theme/ThemeObject.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

// A small scene is built with one DarkMode component, the graphics it colours and the switches
// that drive it. The tests tap switches, step frames and then compare the stored integer, the
// colours, the switch states and the events raised. The preferences are static and link the parts:
// DarkMode stores the mode under one key, and the switches read their state from the same key.
// Switches are locked for a while after start-up, so tests that tap them step the scene first. The
// last two tests use the app's real scene with a data folder of its own.
constexpr plat::Color lightColour{0.9f, 0.9f, 0.9f, 1}, darkColour{0.1f, 0.1f, 0.1f, 1};
constexpr plat::Color black{0, 0, 0, 1}, white{1, 1, 1, 1};

class DarkModeTest : public testing::UiTest {
protected:
    // The preferences outlive a single test, so a mode left by an earlier one would defeat the
    // first-start case. They are emptied on both sides of each test.
    DarkModeTest() { plat::Preferences::deleteAll(); }
    ~DarkModeTest() override { plat::Preferences::deleteAll(); }

    // Builds a switch with its knob as a child object. All switches made here share DarkMode's
    // key, which is how one that was not tapped can pick up the new state.
    SwitchToggle& makeSwitch(const std::string& name) {
        plat::GameObject& object = make(name);
        plat::GameObject& knob = make("Handle", &object);
        knob.add<plat::Image>();
        SwitchToggle& made = object.add<SwitchToggle>([&](SwitchToggle& s) {
            s.handle = &knob;
            s.preferenceKey = std::string(DarkMode::PREFERENCE_KEY);
        });
        // The names gathered here are the proof of which switch raised its event. A switch that is
        // only refreshed must leave no entry.
        made.ON_SWITCH.subscribe([this, &made](SwitchToggle&) { raisedBy.push_back(made.gameObject().name()); });
        return made;
    }

    // The scene's look: one group holding an image and a label, and two dark-mode switches.
    DarkMode& makeDarkMode() {
        // The graphics and switches have to exist before DarkMode is added, because its callback
        // copies these pointers into the lists.
        image = &make("Background").add<plat::Image>();
        label = &make("Title").add<plat::Label>();
        first = &makeSwitch("Switch A");
        second = &makeSwitch("Switch B");
        return make("Dark Mode").add<DarkMode>([&](DarkMode& d) {
            DarkModeGroup group;
            group.name = "surfaces";
            // The null entries here and in switchToggles are deliberate: DarkMode has to pass over
            // empty slots and still reach the entries behind them, such as the second switch.
            group.images = {image, nullptr};
            group.labels = {label};
            group.colorLightMode = lightColour;
            group.colorDarkMode = darkColour;
            d.darkModeGroups = {group};
            d.switchToggles = {first, nullptr, second};
        });
    }

    plat::Image* image = nullptr;
    plat::Label* label = nullptr;
    SwitchToggle* first = nullptr;
    SwitchToggle* second = nullptr;
    std::vector<std::string> raisedBy;
};

TEST_F(DarkModeTest, FirstStartStoresLightAndShowsTheLightColours) {
    DarkMode& dark = makeDarkMode();
    int updates = 0;
    // Subscribed before the first frame, since the start-up pass raises the update once and the
    // count has to include it.
    dark.ON_UPDATE.subscribe([&] { ++updates; });
    step();
    // The fallback of -1 tells a stored 0 from a missing key; with a fallback of 0 the check would
    // pass even if nothing had been stored.
    EXPECT_EQ(plat::Preferences::getInt("darkMode", -1), 0);
    EXPECT_EQ(dark.darkMode, 0);
    EXPECT_EQ(image->color, lightColour);
    EXPECT_EQ(label->color, lightColour);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(first->state(), SwitchToggle::State::Off);
}

TEST_F(DarkModeTest, ATapOnOneSwitchStoresTheModeAndRefreshesTheOthersWithoutTheirEvents) {
    DarkMode& dark = makeDarkMode();
    step(60); // past the start-up locks
    first->onToggle();
    EXPECT_EQ(plat::Preferences::getInt("darkMode"), 1);
    EXPECT_EQ(dark.darkMode, 1);
    EXPECT_EQ(image->color, darkColour);
    EXPECT_EQ(label->color, darkColour);
    EXPECT_EQ(second->state(), SwitchToggle::State::On); // from its own preference
    EXPECT_FALSE(second->canToggle);                     // with the start-up rule's lock
    // If the refresh of Switch B raised its event too, its name would be listed here, and DarkMode
    // would be asked to flip the mode a second time.
    EXPECT_EQ(raisedBy, std::vector<std::string>{"Switch A"});

    // The refresh locked Switch B again, so these 60 frames, one second, have to pass before it
    // accepts a tap.
    step(60);
    second->onToggle();
    EXPECT_EQ(plat::Preferences::getInt("darkMode"), 0);
    EXPECT_EQ(image->color, lightColour);
    EXPECT_EQ(first->state(), SwitchToggle::State::Off);
    EXPECT_EQ(raisedBy, (std::vector<std::string>{"Switch A", "Switch B"}));
}

TEST_F(DarkModeTest, OnlyAStoredOneIsDarkAndAnyOtherValueFlipsToDark) {
    // Each row gives the stored value, whether it shows as dark, and the value after one toggle. A
    // stored 1 is dark and goes to 0. A stored 2 looks light and also goes to 0, so its colour
    // stays light. Of the three, 0 alone goes to 1 and turns dark.
    const struct {
        int stored;
        bool dark;
        int afterToggle;
    } cases[] = {{1, true, 0}, {2, false, 0}, {0, false, 1}};
    // onToggle() takes the switch that caused the change. This one gets no preference key here and
    // is never tapped, so the stored value changes through DarkMode's own rule.
    SwitchToggle& keyless = make("Switch").add<SwitchToggle>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before DarkMode is added, because the component takes its mode from the
        // preferences when it starts.
        plat::Preferences::setInt("darkMode", c.stored);
        plat::Image& shown = make("Image").add<plat::Image>();
        DarkMode& dark = make("Dark Mode").add<DarkMode>([&](DarkMode& d) {
            DarkModeGroup group;
            group.images = {&shown};
            group.colorLightMode = lightColour;
            group.colorDarkMode = darkColour;
            d.darkModeGroups = {group};
        });
        step();
        EXPECT_EQ(shown.color, c.dark ? darkColour : lightColour);
        dark.onToggle(keyless);
        EXPECT_EQ(plat::Preferences::getInt("darkMode"), c.afterToggle);
        EXPECT_EQ(shown.color, c.afterToggle == 1 ? darkColour : lightColour);
        // Every round adds its own DarkMode, so the old one is destroyed first; otherwise two
        // would be alive in the scene at once.
        dark.gameObject().destroy();
    }
}

TEST_F(DarkModeTest, ARowMadeLaterTakesTheCurrentLookOnItsFirstFrameAndFollowsChanges) {
    DarkMode& dark = makeDarkMode();
    step(60);
    first->onToggle();

    plat::GameObject& row = make("Row");
    plat::Image& rowImage = row.add<plat::Image>();
    plat::Label& rowLabel = make("Text", &row).add<plat::Label>();
    // The row is not part of any group. It lists its own image and the label of its child, again
    // with a null entry to be skipped.
    row.add<DarkModeInstantiatable>([&](DarkModeInstantiatable& d) {
        d.images = {&rowImage, nullptr};
        d.labels = {&rowLabel};
    });
    step();
    // White, not the group's dark colour of 0.1: a row uses its own pair, white in dark mode and
    // black in light mode, whatever the groups are set to.
    EXPECT_EQ(rowImage.color, white);
    EXPECT_EQ(rowLabel.color, white);

    step(60);
    first->onToggle();
    // No frame is stepped after the tap, so the change has to reach the row within onToggle()
    // itself.
    EXPECT_EQ(rowImage.color, black);
    EXPECT_EQ(rowLabel.color, black);
    EXPECT_EQ(dark.darkMode, 0);
}

TEST_F(DarkModeTest, WithoutTheInstanceOrTheSwitchTheThemeComponentsKeepTheLightLook) {
    // A precondition, not a result: an instance left behind by an earlier test would colour the
    // row and make the checks below meaningless.
    ASSERT_EQ(DarkMode::instance, nullptr);
    plat::GameObject& row = make("Row");
    // The start colours are chosen to reveal writes. The grey row must turn black, which shows
    // that the component coloured it without an instance. The themed image starts with a colour
    // that is not in its list, so keeping it shows that nothing was applied.
    plat::Image& rowImage = row.add<plat::Image>([](plat::Image& i) { i.color = {0.3f, 0.3f, 0.3f, 1}; });
    row.add<DarkModeInstantiatable>([&](DarkModeInstantiatable& d) { d.images = {&rowImage}; });
    plat::Image& themed = make("Themed").add<plat::Image>([](plat::Image& i) { i.color = lightColour; });
    themed.gameObject().add<ThemeObject>([](ThemeObject& t) { t.colors = {darkColour, white}; });
    make("Theme").add<ThemeManager>();
    step();
    EXPECT_EQ(rowImage.color, black);
    EXPECT_EQ(themed.color, lightColour);
    // A missing DarkMode instance and a missing switch are both accepted silently.
    EXPECT_EQ(logs.count(), 0u);
}

TEST_F(DarkModeTest, AThemeManagerGivesEveryActiveThemeObjectTheColourOfItsSwitchState) {
    SwitchToggle& s = make("Switch").add<SwitchToggle>();
    // Black is in neither colour slot, so an image that is still black was never written to.
    const auto themed = [&](const char* name, bool active) -> plat::Image& {
        plat::GameObject& object = make(name);
        plat::Image& made = object.add<plat::Image>([](plat::Image& i) { i.color = black; });
        // Slot 0 is the colour for on and slot 1 the colour for off. With the switch off at start
        // the image turns light, and after the tap it turns dark.
        object.add<ThemeObject>([](ThemeObject& t) { t.colors = {darkColour, lightColour}; });
        object.setActive(active);
        return made;
    };
    plat::Image& shown = themed("Shown", true);
    plat::Image& hidden = themed("Hidden", false);
    plat::Image& short_ = make("Short").add<plat::Image>([](plat::Image& i) { i.color = black; });
    // With slot 0 alone, the off state has no colour to give: the image is left as it is instead
    // of reading past the list, and it is coloured once the switch is on.
    short_.gameObject().add<ThemeObject>([](ThemeObject& t) { t.colors = {darkColour}; });
    make("Theme").add<ThemeManager>([&](ThemeManager& m) { m.switchToggle = &s; });
    step();
    EXPECT_EQ(shown.color, lightColour); // applied once at start: the switch is off
    EXPECT_EQ(short_.color, black);      // no entry for off
    s.onToggle();
    EXPECT_EQ(shown.color, darkColour);
    EXPECT_EQ(short_.color, darkColour);
    EXPECT_EQ(hidden.color, black);
}

// The real scene: the dark-mode switch of the folders panel's menu.
TEST(DarkModeScene, TheMenuSwitchDarkensEveryPanelAndTheLookSurvivesARestart) {
    constexpr const char* panel = "Canvas/Panels/Panel folders";
    constexpr const char* darkSwitch = "Canvas/Panels/Panel folders/Menu/menu/Button dark mode/Switch dark mode";
    constexpr const char* title = "Canvas/Panels/Panel folders/Title bar/Text title";
    constexpr const char* popupBox = "Canvas/Popup confirm/panel/container";
    plat::testing::TempFolder data;
    // Prefers the label's colour and falls back to the image. The path has to lead to an object
    // with one of the two, as the image is used unchecked.
    const auto colourOf = [](testing::Harness& app, const char* path) {
        plat::GameObject& object = app.find(path);
        if (auto* l = object.get<plat::Label>())
            return l->color;
        return object.get<plat::Image>()->color;
    };
    {
        // The inner scope ends this app before the next one opens the same data folder, so the
        // second app can know the mode only from what was stored.
        testing::Harness app({.dataFolder = data.path()});
        EXPECT_EQ(colourOf(app, panel), Theme::light.background);
        app.tap("Canvas/Panels/Panel folders/Title bar/Button menu");
        // Gives the menu half a second to open before the switch inside it is tapped.
        app.step(30);
        app.tap(darkSwitch);
        EXPECT_EQ(plat::Preferences::getInt("darkMode"), 1);
        EXPECT_EQ(colourOf(app, panel), Theme::dark.background);
        EXPECT_EQ(colourOf(app, title), Theme::dark.textPrimary);
        EXPECT_EQ(colourOf(app, popupBox), Theme::dark.surface);             // hidden objects follow too
        EXPECT_TRUE(app.isVisible("Canvas/Panels/Panel folders/Menu/menu")); // the menu stays open
    }
    testing::Harness again({.dataFolder = data.path()});
    EXPECT_EQ(colourOf(again, panel), Theme::dark.background);
    // This panel was not looked at in the first run, so the check shows that the start-up pass
    // reaches more than the panel on screen.
    EXPECT_EQ(colourOf(again, "Canvas/Panels/Panel search"), Theme::dark.background);
    EXPECT_EQ(again.find(darkSwitch).get<SwitchToggle>()->state(), SwitchToggle::State::On);
}

// In every app language the menu's dark-mode label ends before its switch: a right-to-left label, aligned right,
// once ran under it.
TEST(DarkModeScene, TheMenuLabelLeavesRoomForTheSwitchInEveryLanguage) {
    constexpr const char* row = "Canvas/Panels/Panel folders/Menu/menu/Button dark mode/";
    for (const std::string_view language : LocalisationData::LANGUAGE_KEYS) {
        SCOPED_TRACE(std::string(language));
        plat::testing::TempFolder data;
        // The language is written straight into the file in the app's data folder and the store is
        // closed before the app starts, so the app comes up in that language.
        plat::Preferences::open(data.path() / "preferences.sqlite");
        plat::Preferences::setString(std::string(LocalisationData::PREFERENCE_KEY), std::string(language));
        plat::Preferences::close();
        testing::Harness app({.dataFolder = data.path()});
        app.tap("Canvas/Panels/Panel folders/Title bar/Button menu");
        app.step(30);
        const auto label = plat::RectTransform::of(app.find(std::string(row) + "Text")).getWorldCorners();
        const auto track = plat::RectTransform::of(app.find(std::string(row) + "Switch dark mode")).getWorldCorners();
        // Corner 2 gives the label's right edge and corner 0 the switch's left edge. Touching
        // edges are allowed, overlap is not.
        EXPECT_LE(label[2].x, track[0].x);
        EXPECT_EQ(app.unreachable(std::string(row) + "Switch dark mode"), std::nullopt);
    }
}

} // namespace
} // namespace vendrel
