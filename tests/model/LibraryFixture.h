// A temporary data folder, a fake clock, recorded diagnostics and a scene that starts one SaveData.
#pragma once
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/SaveData.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace vendrel::testing {

class LibraryFixture : public ::testing::Test {
protected:
    LibraryFixture() {
        useDataFolder(temp.path());
        plat::Clock::install(&clock);
        plat::Preferences::deleteAll();
    }
    ~LibraryFixture() override {
        scene.reset();
        plat::Clock::install(nullptr);
    }

    // Builds a fresh scene with SaveData on "core"; its start-up runs before this returns.
    SaveData& start(std::optional<std::string> json = std::nullopt) {
        scene.reset();
        scene = std::make_unique<plat::Scene>();
        SaveData* data = nullptr;
        scene->load([&](plat::Scene& s) {
            data = &s.create("core").add<SaveData>();
            data->json = std::move(json);
        });
        return *data;
    }

    void useDataFolder(const std::filesystem::path& folder) {
        dataFolder = folder;
        plat::DataFolder::setPath(folder);
    }
    std::filesystem::path file(std::string_view name) const { return dataFolder / name; }
    void put(std::string_view name, std::string_view text) const {
        ASSERT_TRUE(plat::DataFolder::writeFileAtomic(file(name), text));
    }
    std::optional<std::string> stored(std::string_view name = "userdata") const {
        return plat::DataFolder::readFile(file(name));
    }

    plat::testing::TempFolder temp;
    std::filesystem::path dataFolder; // the data folder in use
    plat::FakeClock clock;
    plat::testing::LogRecorder log;
    std::unique_ptr<plat::Scene> scene;
};

} // namespace vendrel::testing
