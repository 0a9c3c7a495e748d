// TTSManager: the speech service: the text to speak, whether speech runs, and the speak, stop, locale and rate
// requests it passes to the speech bridge.
#include "study/TTSManager.h"

#include "platform/device/DesktopSpeech.h"
#include "platform/text/Json.h"
#include "study/TextToSpeechAndroid.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/UIMessagePool.h"

namespace vendrel {

namespace {

// The bridge, made on first use so the rate dial may set the rate before the service's start-up has run.
TextToSpeechAndroid& bridge() {
    TextToSpeechAndroid::createInstance();
    return *TextToSpeechAndroid::instance;
}

} // namespace

std::vector<TTSLanguageSetting> TTSManager::parseLanguageSettings(std::string_view text) {
    std::vector<TTSLanguageSetting> settings;
    const auto document = plat::JsonDocument::parse(std::string(text));
    if (!document)
        return settings;
    for (const plat::JsonValue item : document->root())
        settings.push_back({std::string(item["lng_str"].text()), std::string(item["lng_code"].text()),
                            std::string(item["example"].text())});
    return settings;
}

void TTSManager::awake() {
    instance = this;
}

void TTSManager::start() {
    languageSettings = parseLanguageSettings(textData);
    TextToSpeechAndroid& speech = bridge();
    speech.init();
    speech.onDidStartSpeechUtteranceCallback.subscribe(this, &TTSManager::onSpeechDidStart);
    speech.onDidFinishSpeechUtteranceCallback.subscribe(this, &TTSManager::onSpeechDidFinish);
    // An utterance that could not be given ends like one that was: whoever waits for its end goes on.
    speech.onDidErrorSpeechUtteranceCallback.subscribe(this, &TTSManager::onSpeechDidFail);
}

void TTSManager::onDestroy() {
    if (TextToSpeechAndroid* speech = TextToSpeechAndroid::instance) {
        speech->onDidStartSpeechUtteranceCallback.unsubscribe(this, &TTSManager::onSpeechDidStart);
        speech->onDidFinishSpeechUtteranceCallback.unsubscribe(this, &TTSManager::onSpeechDidFinish);
        speech->onDidErrorSpeechUtteranceCallback.unsubscribe(this, &TTSManager::onSpeechDidFail);
    }
    if (instance == this)
        instance = nullptr;
}

void TTSManager::speak() {
    bridge().speak(speechContent);
}

void TTSManager::stop() {
    bridge().stop();
    isPlaying = false;
}

void TTSManager::setLocale(const std::string& locale) {
    bridge().setLocale(locale);
}

void TTSManager::setSpeechRate(float rate) {
    bridge().setSpeechRate(rate);
}

void TTSManager::onSetLanguage(const plat::GameObject& go) {
    for (const TTSLanguageSetting& setting : languageSettings)
        if (setting.langCode == go.name()) {
            setLocale(setting.langCode);
            return;
        }
}

void TTSManager::onSpeechDidStart() {
    isPlaying = true;
}

void TTSManager::onSpeechDidFail(const std::string& why) {
    // Said once a run for each cause: autoplay meets the same failure on every card.
    const char* key = why == plat::DesktopSpeech::noDeviceError ? "speechNoSoundDevice"
                      : why == plat::DesktopSpeech::noVoiceError ? "speechNoVoice"
                                                                 : "speechUnavailable";
    if (toldFailures_.insert(key).second)
        if (UIMessagePool* pool = UIMessagePool::instance)
            pool->show(RtlText::runRTLSupport(LocalisationData::get(key)), {1, 1, 1, 1}, 3.0f);
    onSpeechDidFinish();
}

void TTSManager::onSpeechDidFinish() {
    isPlaying = false;
    ON_SPEECH_COMPLETE.raise();
}

} // namespace vendrel
