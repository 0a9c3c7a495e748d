// FakeAudioOutput: a sound device for tests: it keeps every sample it is given and plays it at once, or at a set
// pace, or stands for a machine without a device.
#pragma once
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/media/AudioOutput.h"

namespace plat {

class FakeAudioOutput : public AudioOutput {
public:
    using Clock = std::chrono::steady_clock;

    explicit FakeAudioOutput(bool hasDevice = true, int rate = 22050) : hasDevice_(hasDevice), rate_(rate) {}

    bool available() const override { return hasDevice_; }
    int sampleRate() const override { return rate_; }
    void queue(const std::int16_t* samples, std::size_t count) override {
        std::lock_guard lock(mutex_);
        if (received_.empty() && count > 0)
            firstSamplesAt_ = Clock::now();
        received_.insert(received_.end(), samples, samples + count);
        pending_ += count;
    }
    // Everything queued has played unless `holdPlayback` keeps it waiting.
    std::size_t queuedSamples() const override {
        std::lock_guard lock(mutex_);
        return holdPlayback ? pending_ : 0;
    }
    void clear() override {
        std::lock_guard lock(mutex_);
        pending_ = 0;
        ++clears_;
    }

    std::atomic<bool> holdPlayback{false};
    std::size_t receivedCount() const {
        std::lock_guard lock(mutex_);
        return received_.size();
    }
    int clears() const {
        std::lock_guard lock(mutex_);
        return clears_;
    }
    // When the first samples came; meaningful once receivedCount() > 0.
    Clock::time_point firstSamplesAt() const {
        std::lock_guard lock(mutex_);
        return firstSamplesAt_;
    }
    void forget() {
        std::lock_guard lock(mutex_);
        received_.clear();
        pending_ = 0;
    }

private:
    const bool hasDevice_;
    const int rate_;
    mutable std::mutex mutex_;
    std::vector<std::int16_t> received_;
    std::size_t pending_ = 0;
    int clears_ = 0;
    Clock::time_point firstSamplesAt_{};
};

} // namespace plat
