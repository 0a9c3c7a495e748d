// AudioClip: a block of float samples in -1..1, interleaved by channel, with its rate; what a capture fills, a
// WAV file decodes into and a player plays.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat {

class AudioClip {
public:
    // A silent clip of `frames` sample frames; nullptr for a size or rate that is not positive.
    static std::shared_ptr<AudioClip> create(std::string name, int frames, int channels, int frequency);

    std::string name;

    int frames() const { return frames_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Every sample, frames × channels floats.
    std::span<const float> data() const { return data_; }
    std::span<float> data() { return data_; }

    // Copies out.size() floats starting at sample frame `offsetFrames`; false (out untouched) when they do not
    // all lie inside the clip.
    bool getData(std::span<float> out, int offsetFrames) const;
    // Writes the floats starting at sample frame `offsetFrames`; false when they do not all fit.
    bool setData(std::span<const float> samples, int offsetFrames);

private:
    AudioClip(std::string clipName, int frames, int channels, int frequency);

    int frames_, channels_, frequency_;
    std::vector<float> data_;
};

} // namespace plat
