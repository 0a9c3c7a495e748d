// DesktopSpeech: the speech plug-in on the desktop: espeak-ng synthesises on a worker thread straight into the
// sound output, and the start, finish and error reports go back by method name.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/device/NativeBridge.h"

namespace plat {

class AudioOutput;

class DesktopSpeech : public NativePlugin {
public:
    // The report names the app's speech receiver takes.
    static constexpr std::string_view startReport = "OnDidStartSpeechUtteranceCallback";
    static constexpr std::string_view finishReport = "OnDidFinishSpeechUtteranceCallback";
    static constexpr std::string_view errorReport = "OnDidErrorSpeechUtteranceCallback";
    static constexpr std::string_view localesReport = "onGetLocales";
    // Error reports the app tells the user apart.
    static constexpr std::string_view noDeviceError = "no audio device";
    static constexpr std::string_view noVoiceError = "no voice for the locale";
    static constexpr int baseWordsPerMinute = 175;
    static constexpr int minWordsPerMinute = 80, maxWordsPerMinute = 450;

    // Sends a report; called on the worker thread, so it must only queue (Scene::deliver does).
    using Answer = std::function<void(std::string method, std::string arg)>;

    DesktopSpeech(AudioOutput& audio, Answer answer);
    ~DesktopSpeech() override; // cuts the running utterance short and joins the worker
    DesktopSpeech(const DesktopSpeech&) = delete;
    DesktopSpeech& operator=(const DesktopSpeech&) = delete;

    // "init", "speak" (text), "stop", "setLocale" (code such as "en-GB"), "setSpeechRate" (a float as text, 1 =
    // 175 words a minute), "getAvailableLocales". Every call returns at once; the work runs on the worker.
    std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args) override;

    // The espeak-ng language a locale code speaks with: the code itself when a voice has it, else its language
    // part; nullopt when neither has a voice. `languages` are the voices' language names in lower case.
    static std::optional<std::string> voiceLanguage(std::string_view locale, const std::vector<std::string>& languages);
    static int wordsPerMinute(float rate);
    // A block of synthesised samples of the running utterance; 1 stops the synthesis.
    static int onSamples(short* wav, int count, void* self);

private:
    enum class Kind { Init, Speak, Locale, Rate, Locales };
    struct Request {
        Kind kind;
        std::string text;
        unsigned generation = 0;
    };

    void post(Request request);
    void run();
    void initialise();
    void speak(const Request& request);
    void chooseVoice(const std::string& locale);
    bool superseded(unsigned generation) const { return generation != generation_.load(); }

    AudioOutput& audio_;
    Answer answer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    bool quit_ = false;
    // Bumped by every speak and stop: an utterance of an older generation stops at its next block of samples.
    std::atomic<unsigned> generation_{0};
    std::thread worker_;

    // Worker thread only.
    bool initialised_ = false, voiceFound_ = true, started_ = false;
    unsigned speaking_ = 0;
    std::vector<std::string> languages_;
};

} // namespace plat
