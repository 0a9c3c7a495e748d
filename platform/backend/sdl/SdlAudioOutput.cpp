// SdlAudioOutput: the sound device through SDL's queued audio, opened once for 16-bit mono samples.
#include "platform/backend/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/scene/Log.h"

namespace plat {

// Plays samples by pushing them into SDL's own queue. Set-up can stop at the subsystem, the driver
// check or the device; each stop logs a warning and leaves device_ at 0, which turns queue and
// clear into no-ops and makes queuedSamples report 0. started_ is tracked apart from device_, so
// the destructor still quits a subsystem that came up without a device.
SdlAudioOutput::SdlAudioOutput(int sampleRate) : rate_(sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("no sound: ") + SDL_GetError());
        return;
    }
    started_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::string_view(driver) == "dummy") {
        Log::warning("no sound: no audio device");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); // SDL converts to what the device takes
    if (device_ == 0) {
        Log::warning(std::string("no sound: ") + SDL_GetError());
        return;
    }
    // SDL opens a device paused; without this the queue would fill and nothing would play.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::queue(const std::int16_t* samples, std::size_t count) {
    if (device_ != 0 && count > 0)
        SDL_QueueAudio(device_, samples, Uint32(count * sizeof(std::int16_t)));
}

std::size_t SdlAudioOutput::queuedSamples() const {
    // SDL counts bytes, so 4410 queued bytes are 2205 samples.
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t) : 0;
}

void SdlAudioOutput::clear() {
    if (device_ != 0)
        SDL_ClearQueuedAudio(device_);
}

} // namespace plat
