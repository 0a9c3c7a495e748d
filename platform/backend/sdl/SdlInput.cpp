// SdlInput: the event mapping, with the mouse's mirrored second finger and the paste shortcut.
#include "platform/backend/sdl/SdlInput.h"

#include <string>

#include "platform/device/Clipboard.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/InputField.h"
#include "platform/input/Input.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"

namespace plat {

// Keeps how many pixels one window unit covers: a 540-unit window drawn with 1080 pixels gives a
// scale of 2. A zero window size gives 1 instead of dividing by zero. Mouse and touch positions
// are both worked out from these values, so a resize has to come through here before later events
// map correctly.
void SdlInput::setSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    scaleX_ = windowWidth > 0 ? float(pixelWidth) / float(windowWidth) : 1;
    scaleY_ = windowHeight > 0 ? float(pixelHeight) / float(windowHeight) : 1;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

// Scales to pixels and turns y over, since window y grows downwards and Input's grows upwards:
// with 1920 pixels of height and a scale of 2, window y 100 becomes 1720.
Vec2 SdlInput::fromWindow(float x, float y) const {
    return {x * scaleX_, float(pixelHeight_) - y * scaleY_};
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouseButton(event.button);
        break;
    case SDL_MOUSEMOTION:
        mouseMotion(event.motion);
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            // SDL negates the deltas when the system reports a flipped wheel; multiplying by -1
            // undoes that.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            // At the centre of the pixel under the pointer, as clicks are.
            Input::scroll(fromWindow(float(event.wheel.mouseX) + 0.5f, float(event.wheel.mouseY) + 0.5f),
                          Vec2{event.wheel.preciseX, event.wheel.preciseY} * flip,
                          (SDL_GetModState() & KMOD_SHIFT) != 0);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(event.tfinger);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(event.key);
        break;
    case SDL_TEXTINPUT:
        Input::typeText(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        // The button may come up outside the window unseen, and a mouseDown_ left set would make
        // mouseButton ignore the next press.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            cancelMouse();
        followFocus(event.window.event);
        break;
    default:
        break;
    }
}

void SdlInput::followFocus(std::uint8_t windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        Application::setPaused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        Application::setPaused(false);
        break;
    default:
        break;
    }
}

// Compares the wanted state with SDL's own, so SDL is told only of a change and repeated calls
// cost little.
void SdlInput::syncTextInput() {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    const bool wanted = Input::textInputActive();
    if (wanted != bool(SDL_IsTextInputActive()))
        wanted ? SDL_StartTextInput() : SDL_StopTextInput();
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& event) {
    // Touch screens make mouse events of their own; their fingers arrive as touches already.
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT)
        return;
    // The half unit aims at the middle of the pixel. At scale 1 and height 1920, the top row gives
    // 1919.5; without it, it would give 1920, just past the last row.
    mouse_ = fromWindow(float(event.x) + 0.5f, float(event.y) + 0.5f);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A press dropped here leaves mouseDown_ false, so its release is dropped too and Input
        // never sees an up without a down.
        if (mouseDown_ || freeFinger() != mouseFinger)
            return; // a finger on the touch screen holds id 0
        mouseDown_ = true;
        press_ = mouse_;
        Input::touchDown(mouseFinger, mouse_);
    } else if (mouseDown_) {
        Input::touchUp(mouseFinger, mouse_);
        liftMirrored();
        mouseDown_ = false;
    }
}

void SdlInput::mouseMotion(const SDL_MouseMotionEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID)
        return;
    mouse_ = fromWindow(float(event.x) + 0.5f, float(event.y) + 0.5f);
    if (!mouseDown_) {
        Input::hover(mouse_);
        return;
    }
    Input::touchMove(mouseFinger, mouse_);
    // With the button held, Ctrl adds a second finger that follows the mouse until Ctrl or the
    // button is let go. Reading the modifier on each move also ends it when the key's release was
    // not seen here. It starts only if its id is the next free one, as a touch-screen finger may
    // hold it.
    const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
    if (mirroring_ && ctrl) {
        Input::touchMove(mirroredFinger, mirrored());
    } else if (mirroring_) {
        liftMirrored();
    } else if (ctrl && mouse_ != press_ && freeFinger() == mirroredFinger) {
        // Down only once the mouse has left the press point, so the two fingers never start on one spot.
        mirroring_ = true;
        Input::touchDown(mirroredFinger, mirrored());
    }
}

// Maps SDL's finger ids to the small ids Input is given. A second down for a known finger is
// ignored, as are moves and ups of a finger whose down was not seen.
void SdlInput::finger(const SDL_TouchFingerEvent& event) {
    // Touch coordinates are fractions of the window, from its top-left corner.
    const Vec2 position{event.x * float(pixelWidth_), (1 - event.y) * float(pixelHeight_)};
    auto known = fingers_.find(event.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (known != fingers_.end())
            return;
        const int id = freeFinger();
        fingers_.emplace(event.fingerId, id);
        Input::touchDown(id, position);
    } else if (known != fingers_.end()) {
        if (event.type == SDL_FINGERMOTION) {
            Input::touchMove(known->second, position);
        } else {
            Input::touchUp(known->second, position);
            // Frees the id for the next touch: with 0 and 1 down, lifting 0 lets a new finger take
            // 0 while the other stays 1.
            fingers_.erase(known);
        }
    }
}

void SdlInput::key(const SDL_KeyboardEvent& event) {
    const SDL_Keycode code = event.keysym.sym;
    if (event.type == SDL_KEYUP) {
        // Either Ctrl key coming up lifts the second finger, even if the mouse stays still.
        if (code == SDLK_LCTRL || code == SDLK_RCTRL)
            liftMirrored();
        return;
    }
    switch (code) {
    case SDLK_BACKSPACE:
        Input::pressKey(Key::Backspace);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        Input::pressKey(Key::Enter);
        break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        Input::pressKey(Key::Escape);
        break;
    case SDLK_LEFT:
        Input::pressKey(Key::Left);
        break;
    case SDLK_RIGHT:
        Input::pressKey(Key::Right);
        break;
    case SDLK_HOME:
        Input::pressKey(Key::Home);
        break;
    case SDLK_END:
        Input::pressKey(Key::End);
        break;
    case SDLK_DELETE:
        Input::pressKey(Key::Delete);
        break;
    case SDLK_TAB:
        Input::pressKey(Key::Tab);
        break;
    case SDLK_SPACE: // typed as text too, where a field is edited
        Input::pressKey(Key::Space);
        break;
    case SDLK_v:
        if (event.keysym.mod & KMOD_CTRL)
            paste();
        break;
    default:
        break;
    }
}

void SdlInput::paste() {
    Clipboard* clipboard = Clipboard::current();
    if (!clipboard || !Input::textInputActive())
        return;
    // Stays false when nothing is selected or the selected object has no InputField, so line ends
    // then become spaces.
    bool multiLine = false;
    if (const EventSystem* events = EventSystem::current(); events && events->currentSelected())
        if (const InputField* field = events->currentSelected()->get<InputField>())
            multiLine = field->multiLine;
    // Line ends become line feeds, or spaces in a one-line field (where a line feed would end the edit).
    std::string text;
    const std::string pasted = clipboard->text();
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const char c = pasted[i];
        // Skips the first half of a CR LF pair and lets the line feed stand for both, so "a\r\nb"
        // gives one break, not two. A lone CR is converted below.
        if (c == '\r' && i + 1 < pasted.size() && pasted[i + 1] == '\n')
            continue;
        text += c == '\r' || c == '\n' ? (multiLine ? '\n' : ' ') : c;
    }
    Input::typeText(text);
}

// Does nothing when no second finger is down, so callers need not check first.
void SdlInput::liftMirrored() {
    if (!mirroring_)
        return;
    Input::touchUp(mirroredFinger, mirrored());
    mirroring_ = false;
}

// Ends the touches as cancelled rather than lifted. With both flags cleared, a button release that
// still arrives later sends nothing.
void SdlInput::cancelMouse() {
    if (mirroring_)
        Input::touchCancel(mirroredFinger);
    if (mouseDown_)
        Input::touchCancel(mouseFinger);
    mirroring_ = mouseDown_ = false;
}

// The lowest id held by neither the mouse, its second finger nor a touch: with the mouse down on 0
// and a touch on 1, it returns 2. The loop ends because only finitely many ids are held.
int SdlInput::freeFinger() const {
    for (int id = 0;; ++id) {
        bool taken = (mouseDown_ && id == mouseFinger) || (mirroring_ && id == mirroredFinger);
        for (const auto& [sdlId, ours] : fingers_)
            taken = taken || ours == id;
        if (!taken)
            return id;
    }
}

} // namespace plat
