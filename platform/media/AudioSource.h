// AudioSource: a player of one clip on the installed sound device, with the samples it sent out last.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/media/AudioClip.h"
#include "platform/scene/Component.h"

namespace plat {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;

    // Plays the clip from its start, in place of whatever the device still had queued; false when there is no
    // clip, it is empty, or there is no sound device.
    bool play();
    void stop();
    // The clip's samples are still reaching the device.
    bool isPlaying() const;
    // The newest out.size() samples of `channel` the device has played, oldest first (zeros before the start);
    // false when nothing has been played.
    bool getOutputData(std::span<float> out, int channel) const;

private:
    std::size_t playedSamples() const;

    std::vector<std::int16_t> sent_; // what play queued, at the device's rate, one channel
    int sentChannels_ = 1;
    bool playing_ = false;
};

} // namespace plat
