// TTSManager: the speech service: the text to speak, whether speech runs, and the speak, stop, locale and rate
// requests it passes to the speech bridge.
#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "study/TTSLanguageSetting.h"

namespace vendrel {

class TTSManager : public plat::Component {
public:
    static inline TTSManager* instance = nullptr;

    std::string textData; // scene value: the speech locale list, a JSON array of "lng_str", "lng_code", "example"
    std::vector<TTSLanguageSetting> languageSettings;
    bool isPlaying = false; // from the plug-in's start report until its finish or error report, or stop
    std::string speechContent;
    plat::Event<> ON_SPEECH_COMPLETE; // speech ended, or could not be given

    // Sends speechContent as it is (also empty); callers that must not interrupt test isPlaying first.
    void speak();
    void stop(); // isPlaying is false at once
    void setLocale(const std::string& locale);
    void setSpeechRate(float rate);
    // The locale of the list entry whose code is the object's name; nothing for a name not in the list.
    void onSetLanguage(const plat::GameObject& go);

    static std::vector<TTSLanguageSetting> parseLanguageSettings(std::string_view text);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void onSpeechDidStart();
    void onSpeechDidFinish();
    void onSpeechDidFail(const std::string& why); // ends like a finish, and tells the user why once

    std::set<std::string> toldFailures_; // the localisation keys of the failures told this run
};

} // namespace vendrel
