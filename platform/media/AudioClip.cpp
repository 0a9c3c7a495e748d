// AudioClip: bounds-checked sample access.
#include "platform/media/AudioClip.h"

#include <algorithm>

namespace plat {

// Checks nothing itself: create must reject non-positive sizes first, since a negative count cast
// to size_t would turn huge.
AudioClip::AudioClip(std::string clipName, int frames, int channels, int frequency)
    : name(std::move(clipName)), frames_(frames), channels_(channels), frequency_(frequency),
      data_(std::size_t(frames) * std::size_t(channels)) {}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int frames, int channels, int frequency) {
    if (frames <= 0 || channels <= 0 || frequency <= 0)
        return nullptr;
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, channels, frequency));
}

bool AudioClip::getData(std::span<float> out, int offsetFrames) const {
    const std::size_t start = std::size_t(offsetFrames) * std::size_t(channels_);
    // The order matters: start is known not to exceed the size before the unsigned subtraction,
    // which would otherwise wrap. With 10 stereo frames and offset 8, start is 16 and at most 4
    // floats fit.
    if (offsetFrames < 0 || start > data_.size() || out.size() > data_.size() - start)
        return false;
    std::copy_n(data_.begin() + std::ptrdiff_t(start), out.size(), out.begin());
    return true;
}

bool AudioClip::setData(std::span<const float> samples, int offsetFrames) {
    const std::size_t start = std::size_t(offsetFrames) * std::size_t(channels_);
    // Tested before any write, so a refused call leaves the clip unchanged.
    if (offsetFrames < 0 || start > data_.size() || samples.size() > data_.size() - start)
        return false;
    std::copy(samples.begin(), samples.end(), data_.begin() + std::ptrdiff_t(start));
    return true;
}

} // namespace plat
