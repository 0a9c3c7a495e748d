// SdlMicrophone: one capture at a time, one channel of floats at the rate the device gives.
#include "platform/backend/sdl/SdlMicrophone.h"

#include <SDL.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Log.h"

namespace plat {

// A failed init is only logged: started_ stays false, so devices() returns an empty list and
// start() returns null.
SdlMicrophone::SdlMicrophone() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("no microphone: ") + SDL_GetError());
        return;
    }
    started_ = true;
}

SdlMicrophone::~SdlMicrophone() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    // SDL counts subsystem inits, so only a successful one is matched by a quit, after the device
    // is closed.
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlMicrophone::devices() {
    std::vector<std::string> names;
    const char* driver = started_ ? SDL_GetCurrentAudioDriver() : nullptr;
    // SDL's dummy driver records no real sound, so its devices are not offered.
    if (!driver || std::string_view(driver) == "dummy")
        return names;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1))
            names.emplace_back(name);
    return names;
}

std::shared_ptr<AudioClip> SdlMicrophone::start(const std::string& device, bool loop, int lengthSec, int frequency) {
    // Whatever its name, the running capture ends first, as there is one device_ and one clip_.
    end(device);
    if (!started_)
        return nullptr;
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts what the device captures to mono floats at the asked rate, so every take
    // has the rate and channel count the recorder asked for.
    device_ = SDL_OpenAudioDevice(device.c_str(), 1, &want, &have, 0);
    if (device_ == 0) {
        Log::warning(std::string("microphone: ") + SDL_GetError());
        return nullptr;
    }
    // Length in frames: 10 seconds at 16000 Hz make 160000.
    clip_ = AudioClip::create("Microphone", lengthSec * frequency, 1, frequency);
    if (!clip_) {
        end(device);
        return nullptr;
    }
    position_ = 0;
    loop_ = loop;
    // SDL opens devices paused; capture begins here, once the clip, position and loop flag are
    // set.
    SDL_PauseAudioDevice(device_, 0);
    return clip_;
}

void SdlMicrophone::drain() {
    if (device_ == 0 || !clip_)
        return;
    float buffer[4096];
    while (true) {
        // SDL counts bytes; with one channel, each float is one frame.
        const Uint32 got = SDL_DequeueAudio(device_, buffer, sizeof buffer) / sizeof(float);
        if (got == 0)
            return;
        std::span<const float> samples(buffer, got);
        while (!samples.empty()) {
            // A looping clip of 10000 frames at position 9000 given 4096 samples takes 1000,
            // wraps, then takes 3096 from frame 0.
            const std::size_t room = std::size_t(clip_->frames() - position_);
            if (room == 0) {
                if (!loop_)
                    return; // a full clip takes no more
                position_ = 0;
                continue;
            }
            const std::size_t taken = std::min(room, samples.size());
            clip_->setData(samples.first(taken), position_);
            position_ += int(taken);
            samples = samples.subspan(taken);
        }
    }
}

// Draining first means the clip already holds the samples up to the position returned.
int SdlMicrophone::getPosition(const std::string&) {
    drain();
    return device_ != 0 ? position_ : 0;
}

// Samples still queued are dropped undrained; calling this with no capture running is harmless.
void SdlMicrophone::end(const std::string&) {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    device_ = 0;
    clip_.reset();
    position_ = 0;
}

} // namespace plat
