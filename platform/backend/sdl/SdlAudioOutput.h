// SdlAudioOutput: the sound device through SDL's queued audio, opened once for 16-bit mono samples.
#pragma once
#include <cstdint>

#include "platform/media/AudioOutput.h"

namespace plat {

class SdlAudioOutput : public AudioOutput {
public:
    // Opens the default output device on the calling (main) thread. SDL's dummy driver plays nothing a person
    // hears, so it counts as no device.
    explicit SdlAudioOutput(int sampleRate = 22050);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool available() const override { return device_ != 0; }
    int sampleRate() const override { return rate_; }
    void queue(const std::int16_t* samples, std::size_t count) override;
    std::size_t queuedSamples() const override;
    void clear() override;

private:
    std::uint32_t device_ = 0;
    int rate_;
    bool started_ = false;
};

} // namespace plat
