// The autoplay settings: the pause slider's table and label, its hold on swiping, and the rate dial's steps,
// needle, stored step and rate sent to speech.
#include "tests/study/AutoplayFixture.h"

#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/text/Numbers.h"
#include "study/AutoplaySpeedSetting.h"
#include "tests/support/TempFolder.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel::testing {
namespace {

// Each position takes a quarter second off four seconds, so position 5 gives 4 - 5 * 0.25 = 2.75,
// down to 1 second at position 12. An index outside the table, on either side, gives 1 second: -1
// does not fall back to the nearer end, 4. Quarters are exact in a float, so plain equality holds.
TEST(AutoplayPause, TableFromFourSecondsDownInQuarters) {
    const std::pair<int, float> cases[] = {{0, 4.0f},   {1, 3.75f}, {2, 3.5f},  {5, 2.75f}, {8, 2.0f},
                                           {11, 1.25f}, {12, 1.0f}, {-1, 1.0f}, {99, 1.0f}};
    for (const auto& [index, seconds] : cases)
        EXPECT_EQ(AutoplayPauseDelaySetting::getSpeedFromIndex(index), seconds) << index;
    EXPECT_EQ(AutoplayPauseDelaySetting::label(3.5f), "3.5 sec");
    EXPECT_EQ(AutoplayPauseDelaySetting::label(4.0f), "4 sec");
    EXPECT_EQ(AutoplayPauseDelaySetting::label(1.25f), "1.25 sec");
}

TEST(AutoplayPause, DelayLabelHasAtMostTwoDecimalsAndNoLeadingZero) {
    const std::pair<float, const char*> cases[] = {{0, ""},     {0.5f, ".5"},   {1.25f, "1.25"}, {1.234f, "1.23"},
                                                   {2.0f, "2"}, {0.25f, ".25"}, {3.999f, "4"},   {0.001f, ""}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(CardGesture::delayLabel(seconds), text) << seconds;
}

// Only the separator follows the language. The "sec" suffix stays the same in every case, and a
// whole number of seconds has no separator to change.
TEST(AutoplayPause, LabelsWriteTheAppLanguagesDecimalSeparator) {
    struct Case {
        const char* languageKey;
        const char* pause; // the slider's label for 1.25 s
        const char* countdown;
    };
    const Case cases[] = {{"fre", "1,25 sec", ",5"}, {"ger", "1,25 sec", ",5"}, {"vnm", "1,25 sec", ",5"},
                          {"eng", "1.25 sec", ".5"}, {"jpn", "1.25 sec", ".5"}, {"arb", "1.25 sec", ".5"}};
    for (const Case& c : cases) {
        LocalisationData::languageKey = c.languageKey;
        EXPECT_EQ(AutoplayPauseDelaySetting::label(1.25f), c.pause) << c.languageKey;
        EXPECT_EQ(AutoplayPauseDelaySetting::label(4.0f), "4 sec") << c.languageKey;
        EXPECT_EQ(CardGesture::delayLabel(0.5f), c.countdown) << c.languageKey;
    }
    // The key is static, so without this reset the loop's last language would outlast the test.
    LocalisationData::languageKey = "eng";
}

class AutoplaySettings : public AutoplayFixture {
protected:
    AutoplaySpeedSetting& dial() const { return *viewer().gameObject().get<AutoplaySpeedSetting>(); }
    AutoplayPauseDelaySetting& pause() const {
        return *app->find(std::string(viewerPath) + "Panel speech language/container/Pause")
                    .get<AutoplayPauseDelaySetting>();
    }
};

// The viewer keeps its own 1 second delay until the slider hands over its starting value, so the
// delay is read both before and after that moment.
TEST_F(AutoplaySettings, PauseStartsAtThreeAndAHalfSecondsASecondAfterStartAndReachesTheViewer) {
    EXPECT_EQ(viewer().autoPlayDelayTime, 1.0f);
    openFolder({{"a", "A"}});
    // At 60 frames a second, the 40 settling frames of openFolder and these 30 make 70, just past
    // the second.
    app->step(30); // a second has passed
    EXPECT_EQ(viewer().autoPlayDelayTime, 3.5f);
    // Position 11 is 4 - 11 * 0.25 = 1.25 seconds. The label and the viewer must both follow the
    // slider.
    setPause(11);
    EXPECT_EQ(app->text(std::string(viewerPath) + "Panel speech language/container/Pause/Text current"), "1.25 sec");
    EXPECT_EQ(viewer().autoPlayDelayTime, 1.25f);

    pause().sliderReleased(); // a release without a press leaves swiping alone
    // Swiping is blocked by other means first, so a release that wrongly turned it back on would
    // show.
    viewer().setCanSwipe(false);
    pause().sliderReleased();
    EXPECT_FALSE(viewer().canSwipe());
    viewer().setCanSwipe(true);
    pause().sliderTouchDown();
    EXPECT_FALSE(viewer().canSwipe());
    pause().sliderReleased();
    EXPECT_TRUE(viewer().canSwipe());
}

// The dial starts at step 2, so the table begins with step 3 and wraps from 5 to 0. Each toggle
// must store the step, send the rate and set the needle's target at once, before any frame runs.
TEST_F(AutoplaySettings, DialStepsThroughSixRatesAndBackToTheFirst) {
    const struct {
        int index;
        float rate, needle;
    } table[] = {{3, 1.2f, 50}, {4, 1.4f, 27}, {5, 1.6f, 0}, {0, 0.6f, 120}, {1, 0.8f, 100}, {2, 1.0f, 75}};
    EXPECT_EQ(dial().index, 2);
    for (const auto& step : table) {
        dial().toggleSpeedIndex();
        EXPECT_EQ(dial().index, step.index);
        EXPECT_EQ(plat::Preferences::getInt(AutoplaySpeedSetting::PREFERENCE_KEY), step.index);
        EXPECT_EQ(speech.argsOf("setSpeechRate").back(), plat::Numbers::formatFloat(step.rate));
        EXPECT_EQ(dial().needleTargetAngle, step.needle);
    }
    // Six toggles lead back to step 2, whose needle angle is 75.
    app->step(240); // the needle eases onto its target and stays there
    EXPECT_EQ(plat::RectTransform::of(*dial().needle).localEulerAngles().z, 75);
}

// This uses no fixture, because the fixture builds its scene before the test body runs, and the
// stored step has to be there when the scene starts.
TEST(AutoplayDial, AStoredStepOutsideTheSixIsKeptWithinThem) {
    const std::pair<int, int> cases[] = {{9, 5}, {-3, 0}, {4, 4}};
    for (const auto& [stored, index] : cases) {
        plat::testing::TempFolder data;
        ASSERT_TRUE(plat::Preferences::open(data.path() / "preferences.sqlite"));
        plat::Preferences::setInt(AutoplaySpeedSetting::PREFERENCE_KEY, stored);
        plat::Preferences::close();
        // Declared after the folder and before the scene: locals are destroyed in reverse, so the
        // scene goes first, then the speech plug-in, then the folder.
        FakeSpeech speech;
        Harness app({.dataFolder = data.path()});
        EXPECT_EQ(CardGesture::instance->gameObject().get<AutoplaySpeedSetting>()->index, index) << stored;
        // The rate reaches speech at startup, with no toggle made.
        EXPECT_EQ(speech.argsOf("setSpeechRate").back(),
                  plat::Numbers::formatFloat(AutoplaySpeedSetting::RATES[std::size_t(index)]));
    }
}

TEST_F(AutoplaySettings, ManagerShowsTheModeAndSpeaksWhenSpeechIsTurnedOnDuringAutoplay) {
    openFolder({{"a", "A"}, {"b", "B"}});
    const std::string buttons = std::string(viewerPath) + "panels/Panel sound/buttons/";
    EXPECT_EQ(app->text(buttons + "Button speech mode/Text"), "Autoplay with speech");
    startAutoplay(); // no stored choice: timer mode
    EXPECT_EQ(manager().autoplayWithSoundIsOn, 0);
    EXPECT_EQ(app->text(buttons + "Button autoplay/Text"), "Autoplay on");
    EXPECT_EQ(app->text(buttons + "Button speech mode/Text"), "Speech off");
    EXPECT_EQ(speech.count("speak"), 0);

    app->tap(buttons + "Button speech mode");
    EXPECT_EQ(app->text(buttons + "Button speech mode/Text"), "Speech on");
    // The shown face is spoken as soon as speech is turned on, without waiting for the next
    // autoplay step.
    EXPECT_THAT(speech.spoken(), ::testing::ElementsAre("a"));
    EXPECT_EQ(plat::Preferences::getInt(AutoPlayManager::PREFERENCE_KEY), 1);

    // From here speech starts but does not finish by itself, so the back is still being spoken
    // when the button is tapped.
    speech.onSpeak = FakeSpeech::Answer::Start;
    app->step(3 * 60); // a flip, then the back is being spoken
    const int stops = speech.count("stop");
    app->tap(buttons + "Button speak"); // during autoplay the speak button switches speech off
    EXPECT_EQ(manager().autoplayWithSoundIsOn, 0);
    EXPECT_EQ(speech.count("stop"), stops); // what is being said is left to finish
    // The same call that started autoplay ends it when it is running.
    viewer().onAutoPlay();
    EXPECT_EQ(app->text(buttons + "Button autoplay/Text"), "Autoplay off");
}

// With three images in one list and one in the other, a loop using the wrong length would read
// past the short list or leave two images of the long one unchanged.
TEST(AutoplayManagerImages, ParallelImageListsAreEachWalkedByTheirOwnLength) {
    FakeSpeech speech;
    Harness app;
    AutoPlayManager& manager = *AutoPlayManager::instance;
    plat::GameObject& holder = app.scene().create("images");
    auto image = [&] { return plat::Ref<plat::Image>(&app.scene().create("i", &holder).add<plat::Image>()); };
    manager.autoplayWithSoundImages = {image(), image(), image()};
    manager.autoplayWithoutSoundImages = {image()};
    // The flag is set by hand, so no folder or running autoplay is needed. With no stored choice
    // the mode is the timer, which hides the images for sound and shows the one without.
    manager.isPlayingAutoplay = true;
    manager.checkAutoplayOptions();
    for (const auto& shown : manager.autoplayWithSoundImages)
        EXPECT_FALSE(shown->enabled());
    EXPECT_TRUE(manager.autoplayWithoutSoundImages[0]->enabled());
}

} // namespace
} // namespace vendrel::testing
