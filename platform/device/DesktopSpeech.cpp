// DesktopSpeech: the speech plug-in on the desktop: espeak-ng synthesises on a worker thread straight into the
// sound output, and the start, finish and error reports go back by method name.
#include "platform/device/DesktopSpeech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/media/AudioOutput.h"
#include "platform/scene/Log.h"
#include "platform/text/Numbers.h"

namespace plat {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Each voice lists its languages as a priority byte and a name, repeated, ended by a zero byte.
std::vector<std::string> voiceLanguages() {
    std::vector<std::string> names;
    const espeak_VOICE** voices = espeak_ListVoices(nullptr);
    for (int v = 0; voices && voices[v]; ++v)
        for (const char* p = voices[v]->languages; p && *p;) {
            ++p; // the priority
            names.push_back(lower(p));
            p += std::strlen(p) + 1;
        }
    return names;
}

} // namespace

// espeak-ng hands every block of samples here, with the utterance's user data on its events.
int synthCallback(short* wav, int count, espeak_EVENT* events) {
    return DesktopSpeech::onSamples(wav, count, events ? events->user_data : nullptr);
}

DesktopSpeech::DesktopSpeech(AudioOutput& audio, Answer answer) : audio_(audio), answer_(std::move(answer)) {
    worker_ = std::thread([this] { run(); });
}

DesktopSpeech::~DesktopSpeech() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        ++generation_;
    }
    wake_.notify_all();
    worker_.join();
}

std::optional<std::string> DesktopSpeech::call(std::string_view method, const std::vector<std::string>& args) {
    const std::string first = args.empty() ? std::string() : args.front();
    if (method == "init") {
        post({Kind::Init, {}});
    } else if (method == "speak") {
        post({Kind::Speak, first, ++generation_});
    } else if (method == "stop") {
        ++generation_; // the worker drops what is still queued for the device
    } else if (method == "setLocale") {
        post({Kind::Locale, first});
    } else if (method == "setSpeechRate") {
        post({Kind::Rate, first});
    } else if (method == "getAvailableLocales") {
        post({Kind::Locales, {}});
    } else {
        Log::warning("speech: no method " + std::string(method));
    }
    return std::nullopt;
}

std::optional<std::string> DesktopSpeech::voiceLanguage(std::string_view locale,
                                                        const std::vector<std::string>& languages) {
    const std::string code = lower(locale);
    auto has = [&](const std::string& name) {
        return !name.empty() && std::find(languages.begin(), languages.end(), name) != languages.end();
    };
    if (has(code))
        return code;
    const std::string language = code.substr(0, code.find_first_of("-_"));
    if (has(language))
        return language;
    return std::nullopt;
}

int DesktopSpeech::wordsPerMinute(float rate) {
    const float wpm = std::isfinite(rate) ? float(baseWordsPerMinute) * rate : float(baseWordsPerMinute);
    return int(std::lround(std::max(float(minWordsPerMinute), std::min(wpm, float(maxWordsPerMinute)))));
}

void DesktopSpeech::post(Request request) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
    }
    wake_.notify_one();
}

void DesktopSpeech::run() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
            if (quit_)
                break;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        switch (request.kind) {
        case Kind::Init:
            initialise();
            break;
        case Kind::Speak:
            speak(request);
            break;
        case Kind::Locale:
            if (initialised_)
                chooseVoice(request.text);
            break;
        case Kind::Rate:
            if (initialised_)
                espeak_SetParameter(espeakRATE, wordsPerMinute(Numbers::parseFloat(request.text).value_or(1.f)), 0);
            break;
        case Kind::Locales: {
            std::string list;
            for (const std::string& name : languages_)
                list += (list.empty() ? "" : ",") + name;
            answer_(std::string(localesReport), list);
            break;
        }
        }
    }
    audio_.clear();
    // espeak-ng stays loaded: it cannot be started again in the same process once terminated.
}

void DesktopSpeech::initialise() {
    if (initialised_)
        return;
    // One engine per process, used by one worker at a time. Short blocks, so the first samples reach the device
    // soon after a speak.
    static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 40, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        Log::error("speech: espeak-ng did not start");
        return;
    }
    if (rate != audio_.sampleRate())
        Log::warning("speech: espeak-ng speaks at " + std::to_string(rate) + " Hz, the output plays " +
                     std::to_string(audio_.sampleRate()) + " Hz");
    espeak_SetSynthCallback(&synthCallback);
    initialised_ = true;
    languages_ = voiceLanguages();
    chooseVoice("en-GB");
}

void DesktopSpeech::chooseVoice(const std::string& locale) {
    const std::optional<std::string> language = voiceLanguage(locale, languages_);
    voiceFound_ = false;
    if (!language) {
        Log::warning("speech: no voice for " + locale);
        return;
    }
    espeak_VOICE spec{};
    spec.languages = language->c_str();
    voiceFound_ = espeak_SetVoiceByProperties(&spec) == EE_OK;
    if (!voiceFound_)
        Log::warning("speech: the voice for " + *language + " did not load");
}

void DesktopSpeech::speak(const Request& request) {
    if (superseded(request.generation))
        return; // a newer speak or a stop came first: this one never began
    const char* why = !initialised_         ? "speech is not initialised"
                      : !audio_.available() ? noDeviceError.data()
                      : !voiceFound_        ? noVoiceError.data()
                                            : nullptr;
    if (why) {
        Log::warning(std::string("speech: ") + why);
        answer_(std::string(errorReport), why);
        return;
    }
    audio_.clear();
    speaking_ = request.generation;
    started_ = false;
    const espeak_ERROR result = espeak_Synth(request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, this);
    if (superseded(request.generation)) {
        audio_.clear();
        return;
    }
    if (result != EE_OK) {
        answer_(std::string(errorReport), "synthesis failed");
        return;
    }
    if (!started_)
        answer_(std::string(startReport), "");
    // "Finished" means heard: wait for the device to play what was queued, unless cut short meanwhile.
    while (audio_.queuedSamples() > 0) {
        if (superseded(request.generation)) {
            audio_.clear();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    answer_(std::string(finishReport), "");
}

int DesktopSpeech::onSamples(short* wav, int count, void* user) {
    auto* self = static_cast<DesktopSpeech*>(user);
    if (!self)
        return 0;
    if (self->superseded(self->speaking_))
        return 1; // stops the synthesis
    if (wav && count > 0) {
        self->audio_.queue(reinterpret_cast<const std::int16_t*>(wav), std::size_t(count));
        if (!self->started_) {
            self->started_ = true;
            self->answer_(std::string(startReport), "");
        }
    }
    return 0;
}

} // namespace plat
