// TextToSpeechAndroidCallback: receives the speech plug-in's answers by method name on "core" and hands them to
// the bridge.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

// Turns messages addressed by method name into calls on the bridge, and holds no state of its own.
// TextToSpeechAndroid::init adds it to the receiver object once.
class TextToSpeechAndroidCallback : public plat::Component {
public:
    void onGetLocales(std::string param);
    void OnDidStartSpeechUtteranceCallback(std::string param);
    void OnDidFinishSpeechUtteranceCallback(std::string param);
    void OnDidErrorSpeechUtteranceCallback(std::string param);

    static void methods(plat::MethodTable<TextToSpeechAndroidCallback>& t) {
        t.add("onGetLocales", &TextToSpeechAndroidCallback::onGetLocales);
        t.add("OnDidStartSpeechUtteranceCallback", &TextToSpeechAndroidCallback::OnDidStartSpeechUtteranceCallback);
        t.add("OnDidFinishSpeechUtteranceCallback", &TextToSpeechAndroidCallback::OnDidFinishSpeechUtteranceCallback);
        // TextToSpeechAndroid::speak delivers to this exact text when there is no plug-in, so a
        // changed name here would still compile but leave whoever waits for the speech's end
        // waiting.
        t.add("OnDidErrorSpeechUtteranceCallback", &TextToSpeechAndroidCallback::OnDidErrorSpeechUtteranceCallback);
    }
};

} // namespace vendrel
