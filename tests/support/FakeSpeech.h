// A recording speech plug-in for tests, installed for its lifetime. It answers a speak as a test asks: not at
// all, with a start, with a start and an immediate finish, or with an error; the answers come in the next frame,
// as the real plug-in's do.
#pragma once
#include <string>
#include <vector>

#include "platform/device/NativeBridge.h"
#include "platform/device/RecordingPlugin.h"
#include "platform/scene/Scene.h"
#include "study/TextToSpeechAndroid.h"

namespace vendrel::testing {

class FakeSpeech : public plat::RecordingPlugin {
public:
    enum class Answer { Nothing, Start, StartAndFinish, Error };
    Answer onSpeak = Answer::StartAndFinish;
    std::string errorReason = "synthesis failed"; // what an Error answer says

    FakeSpeech() { plat::NativeBridge::install(std::string(TextToSpeechAndroid::javaClass), this); }
    ~FakeSpeech() override { plat::NativeBridge::install(std::string(TextToSpeechAndroid::javaClass), nullptr); }
    FakeSpeech(const FakeSpeech&) = delete;
    FakeSpeech& operator=(const FakeSpeech&) = delete;

    std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args) override {
        auto result = RecordingPlugin::call(method, args);
        if (method == "speak" && onSpeak != Answer::Nothing) {
            if (onSpeak == Answer::Error)
                answer("OnDidErrorSpeechUtteranceCallback", errorReason);
            else
                answer("OnDidStartSpeechUtteranceCallback");
            if (onSpeak == Answer::StartAndFinish)
                finish();
        }
        return result;
    }
    // The report that the running utterance was heard to its end.
    void finish() { answer("OnDidFinishSpeechUtteranceCallback"); }

    // The texts spoken, in order.
    std::vector<std::string> spoken() const { return argsOf("speak"); }
    std::vector<std::string> argsOf(std::string_view method) const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.method == method)
                out.push_back(c.args.empty() ? "" : c.args.front());
        return out;
    }
    int count(std::string_view method) const { return int(argsOf(method).size()); }

private:
    static void answer(const char* method, const std::string& arg = {}) {
        if (plat::Scene* scene = plat::Scene::current())
            scene->deliver(std::string(TextToSpeechAndroid::receiverObject), method, arg);
    }
};

} // namespace vendrel::testing
