// RecordingSoundSettings: sound settings for tests, with the programs it pretends are installed and a record of
// what would have been started.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/device/SoundSettings.h"

namespace plat {

class RecordingSoundSettings : public SoundSettings {
public:
    std::set<std::string> installedPrograms;
    std::vector<std::vector<std::string>> started;

    RecordingSoundSettings() { install(this); }
    ~RecordingSoundSettings() override { install(nullptr); }

protected:
    bool available(const std::string& program) const override { return installedPrograms.count(program) > 0; }
    bool launch(const std::vector<std::string>& argv) override {
        started.push_back(argv);
        return true;
    }
};

} // namespace plat
