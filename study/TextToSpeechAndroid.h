// TextToSpeechAndroid: the bridge to the native speech plug-in; its answers come back as three actions.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Event.h"

namespace vendrel {

class TextToSpeechAndroid {
public:
    static constexpr std::string_view javaClass = "com.Kelmora.texttospeech.TextToSpeechAccess";
    // The object that carries the answer receiver.
    static constexpr std::string_view receiverObject = "core";

    static inline TextToSpeechAndroid* instance = nullptr; // made once, lives for the whole run

    plat::Event<> onDidStartSpeechUtteranceCallback, onDidFinishSpeechUtteranceCallback;
    plat::Event<const std::string&> onDidErrorSpeechUtteranceCallback; // why the utterance could not be given
    plat::Event<const std::string&> onGetLocalesCallback;              // the voices' languages, comma-separated

    static void createInstance();

    // Puts the answer receiver on "core" (once) and starts the plug-in; the locale and rate asked for before
    // are sent right after, so a caller that set them early is not lost.
    void init();
    void speak(const std::string& str);
    void stop();
    void setLocale(const std::string& locale);
    void setSpeechRate(float rate);
    void getAvailableLocales();

    void OnDidStartSpeechUtteranceCallback() { onDidStartSpeechUtteranceCallback.raise(); }
    void OnDidFinishSpeechUtteranceCallback() { onDidFinishSpeechUtteranceCallback.raise(); }
    void OnDidErrorSpeechUtteranceCallback(const std::string& why) { onDidErrorSpeechUtteranceCallback.raise(why); }
    void OnGetLocales(const std::string& list) { onGetLocalesCallback.raise(list); }

    bool initialised() const { return initialised_; }
    // The locale last asked for; none before the first request.
    const std::optional<std::string>& locale() const { return locale_; }

private:
    // The plug-in is there; logs "androidObject was null" when it is not.
    static bool hasPlugin();
    void send(std::string_view method, std::vector<std::string> args = {});

    bool initialised_ = false;
    std::optional<std::string> locale_;
    std::optional<float> rate_;
};

} // namespace vendrel
