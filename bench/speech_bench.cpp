// Speech: how soon the first samples of a card's text reach the sound output after speak, and what the speak
// call costs the main thread (synthesis runs on the worker, never in a frame).
#include <atomic>
#include <chrono>
#include <thread>

#include "bench/BenchSupport.h"
#include "platform/backend/headless/FakeAudioOutput.h"
#include "platform/device/DesktopSpeech.h"

namespace {

using Clock = std::chrono::steady_clock;

// A card of twenty words.
constexpr const char* cardText = "The quick brown fox jumps over the lazy dog while the old farmer watches "
                                 "quietly from the porch of his red house.";

struct Speaker {
    plat::FakeAudioOutput audio;
    std::atomic<int> finished{0};
    plat::DesktopSpeech speech{audio, [this](std::string method, std::string) {
                                   if (method != std::string(plat::DesktopSpeech::startReport))
                                       ++finished;
                               }};
    Speaker() {
        speech.call("init", {});
        speech.call("setLocale", {"en-GB"});
        // The engine starts on the worker; one utterance makes sure it has.
        speech.call("speak", {"Ready."});
        while (finished == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

Speaker& speaker() {
    static Speaker shared;
    return shared;
}

void firstAudio(benchmark::State& state) {
    Speaker& s = speaker();
    for (auto _ : state) {
        s.audio.forget();
        const int before = s.finished;
        const Clock::time_point asked = Clock::now();
        s.speech.call("speak", {cardText});
        while (s.audio.receivedCount() == 0)
            std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(s.audio.firstSamplesAt() - asked).count());
        while (s.finished == before) // let the utterance end before the next
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void speakCall(benchmark::State& state) {
    Speaker& s = speaker();
    for (auto _ : state) {
        s.speech.call("speak", {cardText});
        s.speech.call("stop", {});
    }
}

} // namespace

int main(int argc, char** argv) {
    bench::showOnlyWarnings();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("first_audio/20_words", firstAudio)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("speak_call", speakCall)->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    using bench::RatioReporter;
    RatioReporter::print("speech_first_audio_vs_150ms",
                         RatioReporter::over(reporter.milliseconds("first_audio/20_words"), 150.0), 3);
    RatioReporter::print("speech_speak_call_vs_frame",
                         RatioReporter::over(reporter.milliseconds("speak_call"), 1000.0 / 60.0), 4);
    return 0;
}
