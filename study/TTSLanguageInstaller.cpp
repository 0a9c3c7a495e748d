// TTSLanguageInstaller: the system's speech settings, or the desktop's list of installed voices.
#include "study/TTSLanguageInstaller.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/device/DesktopSettingsScreens.h"
#include "platform/device/NativeBridge.h"
#include "study/TTSLanguageSelect.h"
#include "study/TTSManager.h"
#include "study/TextToSpeechAndroid.h"
#include "ui/bridges/AppSettingsLauncher.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/ErrorMessageUI.h"

namespace vendrel {

namespace {

// Keeps what stands before the first '-' or '_', lowered, so "ko-KR", "ko_KR" and "KO" all give
// "ko". A code without a separator is kept whole.
std::string lowerLanguagePart(std::string_view code) {
    std::string language(code.substr(0, code.find_first_of("-_")));
    // The cast matters: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (char& c : language)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return language;
}

// The list entry's name of a locale ("Korean"), else the code itself.
std::string localeName(std::string_view locale) {
    // The code must match exactly, case included. An entry with an empty display text is passed
    // over and the search goes on.
    if (TTSManager* speech = TTSManager::instance)
        for (const TTSLanguageSetting& setting : speech->languageSettings)
            if (setting.langCode == locale && !setting.langString.empty())
                return setting.langString;
    return std::string(locale);
}

// The placeholder must not be empty: an empty one is found at every position and the loop would
// never end.
void replaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    // The search resumes behind the inserted value, so a value that itself contains the
    // placeholder is not replaced again.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

} // namespace

bool TTSLanguageInstaller::OpenTTSSettings() {
    static constexpr const char* newTask = "268435456"; // 0x10000000
    return plat::NativeBridge::find(AppSettingsLauncher::activityClass) &&
           plat::NativeBridge::callForText(AppSettingsLauncher::activityClass, "startActivity",
                                           {"com.android.settings.TTS_SETTINGS", newTask}) !=
           plat::DesktopSettingsScreens::unavailable;
}

void TTSLanguageInstaller::showLanguageSettings() {
    if (OpenTTSSettings())
        return;
    // Must come before the dereference below, as the instance may not exist yet.
    TextToSpeechAndroid::createInstance();
    TextToSpeechAndroid& speech = *TextToSpeechAndroid::instance;
    // A second press before the first answer would otherwise leave two subscriptions and show the
    // message twice.
    speech.onGetLocalesCallback.unsubscribe(this, &TTSLanguageInstaller::onVoices); // one answer per request
    speech.onGetLocalesCallback.subscribe(this, &TTSLanguageInstaller::onVoices);
    // Asked last, so that even an answer raised within this call finds the subscription in place.
    speech.getAvailableLocales();
}

void TTSLanguageInstaller::onDestroy() {
    if (TextToSpeechAndroid* speech = TextToSpeechAndroid::instance)
        speech->onGetLocalesCallback.unsubscribe(this, &TTSLanguageInstaller::onVoices);
}

void TTSLanguageInstaller::onVoices(const std::string& voiceLanguages) {
    // Unsubscribes on the first answer, so a later list of locales does not bring the message up
    // again.
    if (TextToSpeechAndroid* speech = TextToSpeechAndroid::instance)
        speech->onGetLocalesCallback.unsubscribe(this, &TTSLanguageInstaller::onVoices);
    const TextToSpeechAndroid* speech = TextToSpeechAndroid::instance;
    const std::string locale =
        speech && speech->locale() ? *speech->locale() : TTSLanguageSelect::getDefaultLanguage();
    if (ErrorMessageUI::instance)
        ErrorMessageUI::instance->show(RtlText::runRTLSupport(voicesMessage(locale, voiceLanguages)), "");
}

std::string TTSLanguageInstaller::voicesMessage(std::string_view locale, std::string_view voiceLanguages) {
    const std::string language = lowerLanguagePart(locale);
    std::vector<std::string_view> matching; // in the list's order, each once: a voice may list a language twice
    // With "<=" a text that is empty or ends in a comma gives one more, empty piece, which the
    // test below drops. For "en,ko" start runs 0, 3, 6 and the loop ends.
    for (std::size_t start = 0; start <= voiceLanguages.size();) {
        // Behind the last comma find gives npos, which min turns into the text's end.
        const std::size_t end = std::min(voiceLanguages.find(',', start), voiceLanguages.size());
        const std::string_view voice = voiceLanguages.substr(start, end - start);
        // Languages are compared without region but repeats by the whole code: for "en-GB", the
        // list "en,en-gb,ko,en" keeps "en" and "en-gb".
        if (!voice.empty() && lowerLanguagePart(voice) == language &&
            std::find(matching.begin(), matching.end(), voice) == matching.end())
            matching.push_back(voice);
        start = end + 1;
    }
    std::string voices;
    for (const std::string_view voice : matching)
        voices += (voices.empty() ? "" : ", ") + std::string(voice);
    std::string text = LocalisationData::get(voices.empty() ? "speechNoVoicesInstalled" : "speechVoicesInstalled");
    replaceAll(text, "<language>", localeName(locale));
    replaceAll(text, "<voices>", voices);
    return text;
}

} // namespace vendrel
