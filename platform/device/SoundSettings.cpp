// SoundSettings: the first of the known desktop sound settings that is installed, started without a shell.
#include "platform/device/SoundSettings.h"

#include "platform/device/DetachedProcess.h"

namespace plat {
namespace {
// Not owned, so whoever installs an opener must clear it before destroying it.
SoundSettings* installed = nullptr;
} // namespace

// Each entry needs at least the program name, because open() reads argv[0] unchecked.
const std::vector<std::vector<std::string>>& SoundSettings::candidates() {
    static const std::vector<std::vector<std::string>> programs{{"gnome-control-center", "sound"}, {"pavucontrol"}};
    return programs;
}

bool SoundSettings::open() {
    SoundSettings& settings = current();
    // The first available program decides the result: if both are installed and
    // gnome-control-center fails to start, pavucontrol is not tried.
    for (const std::vector<std::string>& argv : candidates())
        if (settings.available(argv[0]))
            return settings.launch(argv);
    return false;
}

SoundSettings& SoundSettings::current() {
    // Built on first use and kept until the program ends.
    static SoundSettings desktop;
    return installed ? *installed : desktop;
}

void SoundSettings::install(SoundSettings* settings) {
    installed = settings;
}

bool SoundSettings::available(const std::string& program) const {
    return onPath(program);
}

bool SoundSettings::launch(const std::vector<std::string>& argv) {
    return spawnDetached(argv);
}

} // namespace plat
