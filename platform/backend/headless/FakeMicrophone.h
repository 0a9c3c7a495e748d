// FakeMicrophone: a capture device for tests: the test feeds the samples the "room" makes, or lists no device.
#pragma once
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/media/Microphone.h"

namespace plat {

class FakeMicrophone : public Microphone {
public:
    std::vector<std::string> deviceNames{"Fake microphone"};
    bool refuseStart = false; // the device lists but gives no clip
    int startCount = 0;
    int lastFrequency = 0, lastLength = 0;
    bool lastLoop = true;

    std::vector<std::string> devices() override { return deviceNames; }
    std::shared_ptr<AudioClip> start(const std::string&, bool loop, int lengthSec, int frequency) override {
        ++startCount;
        lastLoop = loop, lastLength = lengthSec, lastFrequency = frequency;
        if (refuseStart)
            return nullptr;
        clip_ = AudioClip::create("Microphone", lengthSec * frequency, 1, frequency);
        position_ = 0;
        return clip_;
    }
    int getPosition(const std::string&) override { return clip_ ? position_ : 0; }
    void end(const std::string&) override { clip_.reset(); }

    bool capturing() const { return clip_ != nullptr; }
    // Appends what the device hears to the running capture (what does not fit is dropped).
    void feed(std::span<const float> samples) {
        if (!clip_)
            return;
        const std::size_t room = std::size_t(clip_->frames() - position_);
        const std::span<const float> taken = samples.first(std::min(room, samples.size()));
        clip_->setData(taken, position_);
        position_ += int(taken.size());
    }
    void feed(std::size_t count, float value) { feed(std::vector<float>(count, value)); }

private:
    std::shared_ptr<AudioClip> clip_;
    int position_ = 0;
};

} // namespace plat
