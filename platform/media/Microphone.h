// Microphone: capture from a named input device into a clip of fixed length, read back by its write position.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioClip.h"

namespace plat {

// All calls come from the main thread.
class Microphone {
public:
    virtual ~Microphone() = default;

    virtual std::vector<std::string> devices() = 0;
    // Starts a capture into a new clip of `lengthSec` seconds at about `frequency` Hz (the clip says the rate
    // the device gave); nullptr when the device cannot capture.
    virtual std::shared_ptr<AudioClip> start(const std::string& device, bool loop, int lengthSec, int frequency) = 0;
    // Sample frames written into the running capture's clip so far; 0 when none runs.
    virtual int getPosition(const std::string& device) = 0;
    virtual void end(const std::string& device) = 0;

    // The installed microphone; nullptr on a machine without one (tests install a fake).
    static Microphone* current() { return installed_; }
    static void install(Microphone* microphone) { installed_ = microphone; }

private:
    static inline Microphone* installed_ = nullptr;
};

} // namespace plat
