// SoundSettings: opens the desktop's sound settings, where the microphone is allowed and chosen.
#pragma once
#include <string>
#include <vector>

namespace plat {

class SoundSettings {
public:
    virtual ~SoundSettings() = default;

    // The settings programs tried in order, each with its arguments.
    static const std::vector<std::vector<std::string>>& candidates();

    // Starts the first candidate found on PATH; false when none is installed or it could not be started.
    static bool open();

    // The installed opener; the desktop one until another is installed (nullptr restores it).
    static SoundSettings& current();
    static void install(SoundSettings* settings);

protected:
    virtual bool available(const std::string& program) const;
    virtual bool launch(const std::vector<std::string>& argv);
};

} // namespace plat
