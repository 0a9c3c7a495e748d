// A scene with a canvas on the headless backend at 60 frames a second, for the shell's component tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "tests/support/LogRecorder.h"

namespace vendrel::testing {

// Every object made from here on gets its rect transform.
struct GuiInstalled {
    GuiInstalled() { plat::Gui::install(); }
};

class UiTest : public ::testing::Test {
protected:
    plat::GameObject& make(std::string name, plat::GameObject* parent = nullptr) {
        return scene.create(std::move(name), parent ? parent : &canvas);
    }
    static plat::RectTransform& rect(const plat::GameObject& object) { return plat::RectTransform::of(object); }
    void step(int frames = 1) { driver.step(frames); }

    plat::testing::LogRecorder logs;
    GuiInstalled gui;
    plat::Scene scene;
    plat::HeadlessDriver driver{scene};
    plat::GameObject& canvas = plat::Gui::createCanvas(scene);
};

} // namespace vendrel::testing
