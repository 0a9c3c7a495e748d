// TextToSpeechAndroidCallback: receives the speech plug-in's answers by method name on "core" and hands them to
// the bridge.
#include "study/TextToSpeechAndroidCallback.h"

#include "platform/scene/Log.h"
#include "study/TextToSpeechAndroid.h"

namespace vendrel {

// An answer that arrives while no bridge exists is dropped: instance stays null until
// createInstance runs. The small first letter belongs to this receiver's method name; the bridge's
// own method is OnGetLocales.
void TextToSpeechAndroidCallback::onGetLocales(std::string param) {
    if (TextToSpeechAndroid::instance)
        TextToSpeechAndroid::instance->OnGetLocales(param);
}

void TextToSpeechAndroidCallback::OnDidStartSpeechUtteranceCallback(std::string) {
    if (TextToSpeechAndroid::instance)
        TextToSpeechAndroid::instance->OnDidStartSpeechUtteranceCallback();
}

void TextToSpeechAndroidCallback::OnDidFinishSpeechUtteranceCallback(std::string) {
    if (TextToSpeechAndroid::instance)
        TextToSpeechAndroid::instance->OnDidFinishSpeechUtteranceCallback();
}

// Logged ahead of the null check, so the reason is on record even without a bridge. The bridge's
// speak() delivers to this same name when it finds no plug-in.
void TextToSpeechAndroidCallback::OnDidErrorSpeechUtteranceCallback(std::string param) {
    plat::Log::warning("Speech error: " + param);
    if (TextToSpeechAndroid::instance)
        TextToSpeechAndroid::instance->OnDidErrorSpeechUtteranceCallback(param);
}

} // namespace vendrel
