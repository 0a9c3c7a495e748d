// Test helpers for the interface layer: a scene with a canvas on a 1080 x 1920 screen, boxes placed in screen
// pixels, scripted taps and drags, and a pointer handler that writes what it receives to a journal.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Image.h"
#include "platform/gui/PointerHandler.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"
#include "tests/support/LowerLeftBox.h"

namespace guitest {

using namespace plat;

inline std::vector<std::string> journal;

// Writes "label.event" for every event of the types in `mask`.
class Probe : public PointerHandler {
public:
    std::string label = "?";
    unsigned mask = ~0u;

    unsigned pointerEvents() const override { return mask; }
    void onPointerEvent(PointerEventType type, PointerEventData&) override {
        static const char* const names[] = {"enter", "exit",  "down", "up",  "click",
                                            "init",  "begin", "drag", "end", "scroll"};
        journal.push_back(label + "." + names[int(type)]);
    }
};

inline unsigned bits(std::initializer_list<PointerEventType> types) {
    unsigned mask = 0;
    for (PointerEventType t : types)
        mask |= pointerEventBit(t);
    return mask;
}

class GuiTest : public ::testing::Test {
protected:
    GuiTest() {
        Gui::install();
        Screen::reset();
        journal.clear();
        canvas = &Gui::createCanvas(scene);
    }
    ~GuiTest() override {
        Screen::reset();
        Input::setMultiTouchEnabled(true);
    }

    // A child whose rectangle is `r` in its parent's rectangle measured from the parent's lower-left corner (on
    // the canvas: screen pixels).
    GameObject& box(const std::string& name, GameObject& parent, Rect r) {
        return plat::testing::lowerLeftBox(scene, name, parent, r);
    }
    GameObject& imageBox(const std::string& name, GameObject& parent, Rect r) {
        GameObject& object = box(name, parent, r);
        object.add<Image>();
        return object;
    }
    Probe& probe(GameObject& object, std::string label, unsigned mask = ~0u) {
        return object.add<Probe>([&](Probe& p) {
            p.label = std::move(label);
            p.mask = mask;
        });
    }

    void step(int frames = 1) { driver.step(frames); }
    void tap(Vec2 point) {
        driver.input().press(point);
        driver.input().release();
        step(2);
    }
    // Presses, moves in `moves` equal steps of one frame each, and releases in the frame after.
    void drag(Vec2 from, Vec2 to, int moves) {
        driver.input().press(from);
        step();
        for (int i = 1; i <= moves; ++i) {
            driver.input().move(from + (to - from) * (float(i) / float(moves)));
            step();
        }
        driver.input().release();
        step();
    }
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    Scene scene;
    HeadlessDriver driver{scene};
    GameObject* canvas = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace guitest
