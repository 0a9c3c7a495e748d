// SdlMicrophone: capture through SDL's queued capture devices, drained into the clip whenever the main thread
// asks how far the capture has come.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/media/Microphone.h"

namespace plat {

class SdlMicrophone : public Microphone {
public:
    SdlMicrophone();
    ~SdlMicrophone() override;
    SdlMicrophone(const SdlMicrophone&) = delete;
    SdlMicrophone& operator=(const SdlMicrophone&) = delete;

    std::vector<std::string> devices() override;
    std::shared_ptr<AudioClip> start(const std::string& device, bool loop, int lengthSec, int frequency) override;
    int getPosition(const std::string& device) override;
    void end(const std::string& device) override;

private:
    void drain();

    bool started_ = false;
    std::uint32_t device_ = 0;
    std::shared_ptr<AudioClip> clip_;
    int position_ = 0;
    bool loop_ = false;
};

} // namespace plat
