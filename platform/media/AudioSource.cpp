// AudioSource: the clip is mixed down to one channel and resampled to the device's rate when it starts, so the
// device queue holds the whole take and playback needs no work per frame.
#include "platform/media/AudioSource.h"

#include <algorithm>

#include "platform/media/AudioOutput.h"
#include "platform/media/WavFile.h"

namespace plat {

// Renders the whole take into sent_ and queues it in one piece. sent_ is kept afterwards, so
// playedSamples and getOutputData can work out what has been played from the length of the device
// queue.
bool AudioSource::play() {
    // Comes before the checks, so a failed start still ends the take this source was playing.
    stop();
    AudioOutput* output = AudioOutput::current();
    if (!clip || clip->frames() == 0 || !output || !output->available())
        return false;
    const int channels = clip->channels();
    const std::span<const float> data = clip->data();
    // Linear interpolation between source frames of the channel mean.
    auto frameAt = [&](std::size_t frame) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += data[frame * std::size_t(channels) + std::size_t(c)];
        return sum / float(channels);
    };
    // Source frames per output sample: a 22050 Hz clip on a 44100 Hz device gives 0.5, so 100
    // frames become 200 samples and sample 3, at 1.5, blends frames 1 and 2 equally.
    const double step = double(clip->frequency()) / double(output->sampleRate());
    const std::size_t frames = std::size_t(clip->frames());
    const std::size_t count = std::max<std::size_t>(1, std::size_t(double(frames) / step));
    sent_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = double(i) * step;
        // Both indices stop at the last frame: in that example sample 199 lies at 99.5, and there
        // is no frame 100 to blend with.
        const std::size_t first = std::min(std::size_t(at), frames - 1);
        const std::size_t second = std::min(first + 1, frames - 1);
        const float t = float(at - double(first));
        sent_[i] = WavFile::toPcm16(frameAt(first) * (1 - t) + frameAt(second) * t);
    }
    // Kept for the range check in getOutputData, as clip may be replaced after play.
    sentChannels_ = channels;
    output->queue(sent_.data(), sent_.size());
    playing_ = true;
    return true;
}

void AudioSource::stop() {
    if (!playing_)
        return;
    playing_ = false;
    if (AudioOutput* output = AudioOutput::current())
        output->clear();
}

bool AudioSource::isPlaying() const {
    const AudioOutput* output = AudioOutput::current();
    // playing_ stays set when the take runs out, so a natural end shows only as an empty queue.
    return playing_ && output && output->queuedSamples() > 0;
}

std::size_t AudioSource::playedSamples() const {
    const AudioOutput* output = AudioOutput::current();
    // The min keeps the subtraction below from wrapping if the device holds more than this take.
    const std::size_t queued = output ? std::min(output->queuedSamples(), sent_.size()) : 0;
    return sent_.size() - queued;
}

bool AudioSource::getOutputData(std::span<float> out, int channel) const {
    if (sent_.empty() || channel < 0 || channel >= sentChannels_)
        return false;
    const std::size_t end = playedSamples();
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t back = n - i; // 1 for the newest
        // With 5 samples played and 8 asked for, out[0] to out[2] are zero and out[3] is sent_[0].
        out[i] = back <= end ? float(sent_[end - back]) / 32768.f : 0.f;
    }
    return true;
}

} // namespace plat
