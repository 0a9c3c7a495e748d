// AudioOutput: the sound device as a queue of 16-bit mono samples that plays in the background.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

// Implementations are safe to call from any one thread besides the main thread (the speech worker queues from
// its own thread).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False when there is no device to play on; queued samples are then dropped.
    virtual bool available() const = 0;
    // Samples a second the device was opened for.
    virtual int sampleRate() const = 0;
    virtual void queue(const std::int16_t* samples, std::size_t count) = 0;
    // Samples queued and not yet played.
    virtual std::size_t queuedSamples() const = 0;
    // Drops everything not yet played.
    virtual void clear() = 0;

    // The device players play on; nullptr until the program installs one.
    static AudioOutput* current() { return installed_; }
    static void install(AudioOutput* output) { installed_ = output; }

private:
    static inline AudioOutput* installed_ = nullptr;
};

} // namespace plat
