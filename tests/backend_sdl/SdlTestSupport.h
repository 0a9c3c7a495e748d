// Test helpers for the desktop backend: a scene drawn offscreen on a small target whose canvas units are pixels,
// boxes placed from their parent's lower-left corner, and pixels read back with y up.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"
#include "tests/support/LowerLeftBox.h"

namespace sdltest {

using namespace plat;

// A colour as the target stores it, for comparing with what was drawn.
struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
        return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

inline bool near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int width = 200, height = 200;
    static constexpr Rgb black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255};

    OffscreenTest() {
        Gui::install();
        Screen::reset();
        Screen::setSize(width, height);
        Input::reset();
        SdlWindow::Options options;
        options.offscreen = true;
        options.width = width;
        options.height = height;
        EXPECT_TRUE(window.open(options));
        window.gui()->background = {0, 0, 0, 1};
        canvas = &Gui::createCanvas(scene);
        canvas->get<Canvas>()->referenceResolution = {float(width), float(height)};
    }
    ~OffscreenTest() override { Screen::reset(); }

    GameObject& box(GameObject& parent, Rect r, const std::string& name = "box") {
        return plat::testing::lowerLeftBox(scene, name, parent, r);
    }
    Image& image(GameObject& parent, Rect r, Color color) {
        Image& made = box(parent, r, "image").add<Image>();
        made.color = color;
        return made;
    }
    void draw() {
        scene.step(1 / 60.f);
        window.draw(scene);
    }
    // The pixel whose lower-left corner is (x, y), y up from the target's bottom.
    Rgb pixel(int x, int y) const {
        Uint32 argb = 0;
        const SDL_Rect one{x, height - 1 - y, 1, 1};
        SDL_RenderReadPixels(window.renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
    }
    // Pixels in a rectangle that differ from the background.
    int ink(Rect r) const {
        int count = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                count += pixel(x, y) != black;
        return count;
    }

    // The smallest rectangle holding every pixel of `r` that differs from the background (empty: none).
    Rect inkBounds(Rect r) const {
        int left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                if (pixel(x, y) != black) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    bottom = std::min(bottom, y);
                    top = std::max(top, y + 1);
                }
        return left > right ? Rect{} : Rect{float(left), float(bottom), float(right - left), float(top - bottom)};
    }

    SdlWindow window;
    Scene scene;
    GameObject* canvas = nullptr;
};

} // namespace sdltest
