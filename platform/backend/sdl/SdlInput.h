// SdlInput: turns SDL's mouse, touch, keyboard and text events into the runtime's input, in screen pixels, y up.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>

#include "platform/input/Vec2.h"

namespace plat {

// The left mouse button is touch 0. Moving the mouse with Ctrl held while the button is down puts a second finger
// (touch 1) down, mirrored about the press point, so pinches and twists can be made with a mouse; it lifts with
// the button or with Ctrl. Touch-screen fingers take the lowest free finger ids. Typed text, editing keys, the
// wheel and Ctrl+V (the clipboard's text typed into the field being edited) go to Input as well. A window that is
// minimised, hidden or loses focus puts the app in the background (Application), until it is back.
class SdlInput {
public:
    static constexpr int mouseFinger = 0, mirroredFinger = 1;

    // The window's size in SDL's event coordinates and in pixels (they differ on high-density displays).
    void setSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Feeds one event to Input.
    void handle(const SDL_Event& event);
    // Opens SDL's text input while Input says a field is being edited, and closes it after.
    void syncTextInput();

private:
    Vec2 fromWindow(float x, float y) const; // event coordinates to screen pixels
    Vec2 mirrored() const { return press_ * 2 - mouse_; }
    void mouseButton(const SDL_MouseButtonEvent& event);
    void mouseMotion(const SDL_MouseMotionEvent& event);
    void finger(const SDL_TouchFingerEvent& event);
    void key(const SDL_KeyboardEvent& event);
    void paste();
    void liftMirrored();
    void cancelMouse();
    static void followFocus(std::uint8_t windowEvent);
    int freeFinger() const;

    float scaleX_ = 1, scaleY_ = 1;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool mouseDown_ = false, mirroring_ = false;
    Vec2 press_, mouse_;
    std::map<SDL_FingerID, int> fingers_; // SDL's finger ids to ours
};

} // namespace plat
