// Voice recordings: one frame of the recorder panel's live waveform, and writing a minute-long take, each beside
// the time a frame has at 60 frames a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchSupport.h"
#include "editor/WaveformDisplay.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/RectTransform.h"
#include "platform/media/AudioClip.h"
#include "platform/media/WavFile.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "testing/Harness.h"

namespace {

constexpr double frameMs = 1000.0 / 60.0;

// One harness serves both benchmarks: the waveform draws under its canvas and the take is saved in
// its data folder. It is created on the first call, so that call must stay outside a timed loop.
vendrel::testing::Harness& harness() {
    static vendrel::testing::Harness shared;
    return shared;
}

void waveformFrame(benchmark::State& state) {
    plat::GameObject& object = harness().scene().create("wave", &harness().find("Canvas"));
    plat::RectTransform::of(object).setSizeDelta({888, 300}); // the recorder panel's display
    plat::RawImage& image = object.add<plat::RawImage>();
    auto& display = object.add<vendrel::WaveformDisplay>([&](vendrel::WaveformDisplay& d) { d.displayImage = &image; });
    // At 0.05 radians a sample one wave takes about 126 samples, so the 1,024 samples hold about
    // eight waves with peaks at 0.6. The buffer is filled once and each iteration draws the same
    // samples.
    std::vector<float> samples(1024);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.6f * std::sin(float(i) * 0.05f);
    for (auto _ : state)
        display.UpdateLiveWaveform(samples, 1);
}

void saveMinuteTake(benchmark::State& state) {
    // 60 * 16,000 = 960,000 samples on one channel at 16,000 a second make the minute. A sine
    // rather than silence gives the encoder changing values to convert.
    const auto clip = plat::AudioClip::create("RecordedAudio", 60 * 16000, 1, 16000);
    for (std::size_t i = 0; i < clip->data().size(); ++i)
        clip->data()[i] = 0.4f * std::sin(float(i) * 0.01f);
    // Each iteration writes to this same path, so after the first one the save replaces an
    // existing file.
    const auto file = harness().dataFolder() / "audio" / "audio_1.wav";
    // Encoding sits inside the loop with the write, so the figure covers the whole save from
    // samples to file.
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::DataFolder::writeFileAtomic(file, plat::WavFile::encode(*clip)));
}

} // namespace

int main(int argc, char** argv) {
    bench::showOnlyWarnings();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("waveform_frame/888x300", waveformFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save_take/60s", saveMinuteTake)->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    using bench::RatioReporter;
    // The results are read from the reporter, which outlives the benchmark library's shutdown
    // above. Names must match the registered ones. A ratio of 1 means the work takes a whole
    // frame, about 16.7 ms.
    RatioReporter::print("voice_waveform_frame_vs_frame",
                         RatioReporter::over(reporter.milliseconds("waveform_frame/888x300"), frameMs), 4);
    RatioReporter::print("voice_save_60s_take_vs_frame",
                         RatioReporter::over(reporter.milliseconds("save_take/60s"), frameMs), 3);
    return 0;
}
