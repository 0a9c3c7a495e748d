// TextToSpeechAndroid: the bridge to the native speech plug-in; its answers come back as three actions.
#include "study/TextToSpeechAndroid.h"

#include <vector>

#include "platform/device/NativeBridge.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "study/TextToSpeechAndroidCallback.h"

namespace vendrel {

void TextToSpeechAndroid::createInstance() {
    if (instance)
        return;
    instance = new TextToSpeechAndroid(); // never released: the plug-in lives as long as the program
    plat::Log::info("Created TextToSpeechAndroid");
}

bool TextToSpeechAndroid::hasPlugin() {
    if (plat::NativeBridge::find(javaClass))
        return true;
    plat::Log::warning("androidObject was null");
    return false;
}

void TextToSpeechAndroid::send(std::string_view method, std::vector<std::string> args) {
    if (hasPlugin())
        plat::NativeBridge::call(javaClass, method, args);
}

void TextToSpeechAndroid::init() {
    plat::Scene* scene = plat::Scene::current();
    plat::GameObject* core = scene ? scene->find(receiverObject) : nullptr;
    if (!core)
        plat::Log::warning("No object core for the speech answers");
    else if (!core->get<TextToSpeechAndroidCallback>()) // one receiver: a second would report every answer twice
        core->add<TextToSpeechAndroidCallback>();
    if (!hasPlugin())
        return;
    plat::NativeBridge::call(javaClass, "init");
    initialised_ = true;
    if (locale_)
        send("setLocale", {*locale_});
    if (rate_)
        send("setSpeechRate", {plat::Numbers::formatFloat(*rate_)});
}

void TextToSpeechAndroid::speak(const std::string& str) {
    if (hasPlugin()) {
        plat::NativeBridge::call(javaClass, "speak", {str});
        return;
    }
    // Without a plug-in nothing will ever report this utterance; say it failed, so whoever waits goes on.
    if (plat::Scene* scene = plat::Scene::current())
        scene->deliver(std::string(receiverObject), "OnDidErrorSpeechUtteranceCallback", "no speech plug-in");
}

void TextToSpeechAndroid::stop() {
    send("stop");
}

void TextToSpeechAndroid::setLocale(const std::string& locale) {
    locale_ = locale;
    if (initialised_)
        send("setLocale", {locale});
}

void TextToSpeechAndroid::setSpeechRate(float rate) {
    rate_ = rate;
    if (initialised_)
        send("setSpeechRate", {plat::Numbers::formatFloat(rate)});
}

void TextToSpeechAndroid::getAvailableLocales() {
    send("getAvailableLocales");
}

} // namespace vendrel
