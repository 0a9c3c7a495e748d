// The real scene headless with a recording speech plug-in, a working folder opened in the viewer, and a log of
// the viewer's autoplay steps with their scene times.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/gui/Slider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Preferences.h"
#include "study/AutoPlayManager.h"
#include "study/AutoplayPauseDelaySetting.h"
#include "study/CardGesture.h"
#include "study/TTSManager.h"
#include "testing/Harness.h"
#include "tests/support/FakeSpeech.h"
#include "tests/support/LogRecorder.h"
#include "ui/panels/PanelManager.h"

namespace vendrel::testing {

class AutoplayFixture : public ::testing::Test {
protected:
    static constexpr const char* viewerPath = "Canvas/Panels/Panel card view/";
    static constexpr int settle = 40;

    struct Step {
        std::string what; // "flip front", "flip back", "next"
        double at;        // scene seconds since autoplay started
    };

    plat::testing::LogRecorder logs;
    FakeSpeech speech; // installed before the scene, whose speech service starts it
    std::unique_ptr<Harness> app = std::make_unique<Harness>();
    double started = 0;
    std::vector<Step> steps;

    CardGesture& viewer() const { return *CardGesture::instance; }
    AutoPlayManager& manager() const { return *AutoPlayManager::instance; }

    // A working folder of (front, back) cards, opened in the viewer at its first card.
    void openFolder(const std::vector<std::pair<std::string, std::string>>& cards) {
        SaveData& data = *SaveData::instance;
        data.addFolder("Words");
        const FolderPtr folder = data.folders.front();
        for (const auto& [front, back] : cards)
            folder->cards->push_back(std::make_shared<Card>(Card{.front = front, .back = back}));
        data.getFolderByGUID(folder->id);
        PanelManager::instance->openCardView(0);
        app->step(settle);
        viewer().ON_FLIP.subscribe([this](CardFlip::State s) {
            steps.push_back({s == CardFlip::State::Back ? "flip back" : "flip front", now()});
        });
        viewer().ON_SWIPE_START.subscribe([this](std::string_view) { steps.push_back({"next", now()}); });
    }
    // The pause as a person sets it, on the pause slider (position 8 is 2 s).
    void setPause(int position) {
        auto& pause = *app->find(std::string(viewerPath) + "Panel speech language/container/Pause")
                           .get<AutoplayPauseDelaySetting>();
        pause.slider->setValue(float(position));
    }
    void setSpeechMode(bool on) {
        plat::Preferences::setInt(AutoPlayManager::PREFERENCE_KEY, on ? 1 : 0);
        manager().checkAutoplayOptions();
    }
    void startAutoplay() {
        started = app->scene().time();
        viewer().onAutoPlay();
    }
    double now() const { return app->scene().time() - started; }
    // Steps until autoplay is over; false when it still runs after `seconds`.
    bool runToEnd(double seconds) {
        return app->stepUntil([this] { return !manager().isPlayingAutoplay; }, int(seconds * 60));
    }
    std::vector<std::string> stepNames() const {
        std::vector<std::string> names;
        for (const Step& s : steps)
            names.push_back(s.what);
        return names;
    }
};

} // namespace vendrel::testing
