// The speech service, its bridge and the speech language picker: reports and their effect, the locale and rate
// kept until the plug-in starts, a missing plug-in or receiver, and which face's text and locale are spoken.
#include "tests/study/AutoplayFixture.h"

#include "platform/device/DesktopSettingsScreens.h"
#include "study/TTSLanguageInstaller.h"
#include "study/TTSLanguageSelect.h"
#include "study/TextToSpeechAndroid.h"
#include "ui/bridges/AppSettingsLauncher.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel::testing {
namespace {

using ::testing::ElementsAre;

TEST(SpeechBridge, KeepsTheLocaleAndRateAskedForBeforeInitAndSendsThemAtInit) {
    plat::testing::LogRecorder logs;
    FakeSpeech speech;
    TextToSpeechAndroid bridge;
    bridge.setSpeechRate(1.4f);
    bridge.setLocale("ja-JP");
    EXPECT_TRUE(speech.calls.empty());
    bridge.init(); // no scene, so no "core" to receive answers: said, and the plug-in still starts
    // Compares the whole list, so an extra or repeated call fails too. The rate was set first, yet
    // init sends the locale before it, and 1.4f arrives as the text "1.4".
    EXPECT_EQ(speech.calls, (std::vector<plat::RecordingPlugin::Call>{
                                {"init", {}}, {"setLocale", {"ja-JP"}}, {"setSpeechRate", {"1.4"}}}));
    EXPECT_GE(logs.count(), 1u);
    bridge.setLocale("ko-KR");
    EXPECT_EQ(speech.calls.back(), (plat::RecordingPlugin::Call{"setLocale", {"ko-KR"}}));
}

// No FakeSpeech is created here, so nothing is registered under the bridge's class name. init()
// and stop() must still return, and between them log at least two lines at Warning or above, the
// level count() uses by default.
TEST(SpeechBridge, WithoutThePlugInCallsAreLoggedAndNothingIsSent) {
    plat::testing::LogRecorder logs;
    TextToSpeechAndroid bridge;
    bridge.init();
    bridge.stop();
    EXPECT_FALSE(bridge.initialised());
    EXPECT_GE(logs.count(), 2u);
}

class SpeechService : public AutoplayFixture {
protected:
    TTSManager& service() const { return *TTSManager::instance; }
    void openSpeechPanel() {
        app->tap(std::string(viewerPath) + "panels/Panel sound/buttons/Button language");
        app->step(settle);
    }
    int completions = 0;
    void listen() {
        service().ON_SPEECH_COMPLETE.subscribe([this] { ++completions; });
    }
};

TEST_F(SpeechService, ReportsSetIsPlayingAndAnErrorEndsSpeechLikeAFinish) {
    listen();
    // With Start the utterance begins and stays open, so isPlaying can be seen as true; the fake's
    // default would report the finish in the same frame.
    speech.onSpeak = FakeSpeech::Answer::Start;
    service().speechContent = "";
    service().speak(); // an empty text is sent all the same
    EXPECT_THAT(speech.spoken(), ElementsAre(""));
    app->step();
    EXPECT_TRUE(service().isPlaying);
    service().stop();
    EXPECT_FALSE(service().isPlaying); // at once, without waiting for the plug-in
    speech.finish();                   // a finish that still comes afterwards
    app->step();
    // The stop and the late finish together make one completion, not two.
    EXPECT_EQ(completions, 1);

    speech.onSpeak = FakeSpeech::Answer::Start;
    service().speak();
    app->step();
    ASSERT_TRUE(service().isPlaying);
    // Delivered by hand because the fake's Error answer comes without a start, whereas here the
    // utterance has already begun and then fails.
    app->scene().deliver("core", "OnDidErrorSpeechUtteranceCallback", "synthesis failed");
    app->step();
    EXPECT_FALSE(service().isPlaying);
    EXPECT_EQ(completions, 2);
}

TEST_F(SpeechService, WithoutAPlugInSpeakEndsWithAnErrorInsteadOfSilence) {
    listen();
    // Replaces the fixture's fake with nothing, so speak() has no plug-in to send to. The
    // completion still has to come, or a listener waiting for the end of speech would wait for
    // good.
    plat::NativeBridge::install(std::string(TextToSpeechAndroid::javaClass), nullptr);
    service().speak();
    app->step();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(service().isPlaying);
}

TEST_F(SpeechService, LocaleListAndPickingByButtonName) {
    // The second entry has no lng_str: it is kept with an empty name rather than dropped. The
    // extra example key does no harm, and text that is no JSON gives an empty list instead of
    // throwing.
    const auto settings = TTSManager::parseLanguageSettings(
        R"json([{"lng_str": "English (UK)", "lng_code": "en-GB", "example": "Tea?"}, {"lng_code": "ja-JP"}])json");
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[1].langString, "");
    EXPECT_EQ(settings[1].langCode, "ja-JP");
    EXPECT_TRUE(TTSManager::parseLanguageSettings("not json").empty());

    EXPECT_EQ(service().languageSettings.size(), 16u); // the app's own list
    // Keeps the count so far, as locales may already have been sent while the app started.
    // onSetLanguage reads the locale from the object's name: xx-XX must leave the count alone,
    // ko-KR must be sent.
    const int sent = speech.count("setLocale");
    service().onSetLanguage(app->scene().create("xx-XX"));
    EXPECT_EQ(speech.count("setLocale"), sent);
    service().onSetLanguage(app->scene().create("ko-KR"));
    EXPECT_EQ(speech.argsOf("setLocale").back(), "ko-KR");
}

TEST_F(SpeechService, PickerSpeaksTheShownFaceInItsLocaleOrTheAppLanguagesDefault) {
    LocalisationData::instance->setLanguage("vnm");
    openFolder({{"cat", "mèo"}});
    Card& card = *SaveData::instance->currentFolder->cards->at(0);
    card.langF = "en-US";
    viewer().setData(0);
    EXPECT_EQ(service().speechContent, "cat");
    EXPECT_EQ(speech.argsOf("setLocale").back(), "en-US");

    app->tap(std::string(viewerPath) + "Content/Card");
    // Two halves of the flip plus a few spare frames, so the back is fully shown before its text
    // and locale are read.
    app->step(2 * CardFlip::halfSteps + 6);
    EXPECT_EQ(service().speechContent, "mèo");
    EXPECT_EQ(speech.argsOf("setLocale").back(), "vi-VN"); // no stored locale: the app language's
    EXPECT_EQ(card.langB, "");                             // nothing written until the user picks

    // A pick while the back shows is the back's, and saved.
    int saves = 0;
    // Subscribed only now, so the count covers the pick alone: one tap, one save.
    SaveData::instance->ON_SAVE_COMPLETE.subscribe([&] { ++saves; });
    openSpeechPanel();
    app->tap(std::string(viewerPath) + "Panel speech language/container/Button list/fr-FR");
    EXPECT_EQ(card.langB, "fr-FR");
    EXPECT_EQ(card.langF, "en-US");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(speech.argsOf("setLocale").back(), "fr-FR");
    EXPECT_EQ(app->text(std::string(viewerPath) + "panels/Panel sound/buttons/Button language/Text"), "fr-FR");
    // A failed EXPECT does not return from the test, so the app language is switched back from vnm
    // even then.
    LocalisationData::instance->setLanguage("eng");
}

TEST_F(SpeechService, PickWithNoShownCardOnlySetsTheLocale) {
    openFolder({});
    auto& picker = *app->find(std::string(viewerPath) + "Panel speech language").get<TTSLanguageSelect>();
    picker.onSwipeEnd({}); // no cards: the locale held is sent again
    EXPECT_EQ(speech.argsOf("setLocale").back(), "en-GB");
    openSpeechPanel();
    app->tap(std::string(viewerPath) + "Panel speech language/container/Button list/de-DE");
    EXPECT_EQ(speech.argsOf("setLocale").back(), "de-DE");
    EXPECT_TRUE(SaveData::instance->currentFolder->cards->empty());
}

TEST_F(SpeechService, SpeakButtonSpeaksOnlyWhileNothingIsSpoken) {
    openFolder({{"a", "A"}});
    // Without a finish the first utterance is still running at the second tap, and the step
    // between the taps lets the start report arrive. The full list also shows that opening the
    // folder spoke nothing.
    speech.onSpeak = FakeSpeech::Answer::Start;
    const std::string speak = std::string(viewerPath) + "panels/Panel sound/buttons/Button speak";
    app->tap(speak);
    app->step();
    app->tap(speak);
    EXPECT_THAT(speech.spoken(), ElementsAre("a"));
}

} // namespace
} // namespace vendrel::testing

namespace vendrel::testing {
namespace {

TEST_F(SpeechService, InstallVoicesAsksForTheSystemsSpeechSettings) {
    plat::RecordingPlugin settings;
    plat::NativeBridge::install(std::string(AppSettingsLauncher::activityClass), &settings);
    openFolder({});
    openSpeechPanel();
    app->tap(std::string(viewerPath) + "Panel speech language/container/Voices/Button install voices");
    // Taken out before the ASSERT, which returns on failure; otherwise the bridge would keep a
    // pointer to a local object that is gone.
    plat::NativeBridge::install(std::string(AppSettingsLauncher::activityClass), nullptr);
    ASSERT_EQ(settings.calls.size(), 1u);
    EXPECT_EQ(settings.calls[0].method, "startActivity");
    EXPECT_EQ(settings.calls[0].args.at(0), "com.android.settings.TTS_SETTINGS");
}

TEST_F(SpeechService, WithoutSpeechSettingsInstallVoicesListsTheVoicesOfTheSidesLanguage) {
    plat::DesktopSettingsScreens desktop;
    plat::NativeBridge::install(std::string(AppSettingsLauncher::activityClass), &desktop);
    openFolder({});
    openSpeechPanel();
    service().setLocale("ko-KR");
    app->tap(std::string(viewerPath) + "Panel speech language/container/Voices/Button install voices");
    // With no speech settings to open, the tap asks the plug-in for its voices instead. The fake
    // answers only speak, so the reply is delivered by hand; of en, en-gb, ko and ja only ko fits
    // ko-KR.
    EXPECT_EQ(speech.count("getAvailableLocales"), 1);
    app->scene().deliver("core", "onGetLocales", "en,en-gb,ko,ja");
    app->step(2);
    plat::NativeBridge::install(std::string(AppSettingsLauncher::activityClass), nullptr);
    const std::string shown = app->text("Canvas/Message box/container/Text message");
    EXPECT_EQ(shown, TTSLanguageInstaller::voicesMessage("ko-KR", "en,en-gb,ko,ja"));
    EXPECT_NE(shown.find(": ko\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("espeak-ng-data"), std::string::npos) << shown;
}

TEST_F(SpeechService, TheVoicesMessageNamesTheVoicesOfTheLocalesLanguageOrSaysThereAreNone) {
    struct Case {
        const char* locale;
        const char* voices;
        const char* listed; // empty: none speaks it
    };
    // For en-GB the repeats of en and en-gb fall away and eo stays out despite its first letter,
    // leaving three. pl does not count for pt-BR, and an empty voice list also means none.
    const Case cases[] = {
        {"en-GB", "en,en-gb,en,en-us,eo,de,en-gb", "en, en-gb, en-us"},
        {"ko-KR", "ko", "ko"},
        {"pt-BR", "en,pl", ""},
        {"ja-JP", "", ""},
    };
    for (const Case& c : cases) {
        const std::string text = TTSLanguageInstaller::voicesMessage(c.locale, c.voices);
        if (*c.listed)
            EXPECT_NE(text.find(std::string(": ") + c.listed + "\n"), std::string::npos) << text;
        else
            EXPECT_EQ(text.rfind("No voice is installed for ", 0), 0u) << text;
        EXPECT_EQ(text.find('<'), std::string::npos) << text; // every placeholder filled
    }
}

} // namespace
} // namespace vendrel::testing
