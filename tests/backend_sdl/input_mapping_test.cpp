// SDL's events as the runtime's input: the mouse as touch 0 (y up, in pixels), the mirrored second finger with
// Ctrl, touch-screen fingers, keys, typed and pasted text, the wheel, and text input following the edited field.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/headless/MemoryClipboard.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/input/Input.h"
#include "platform/scene/Application.h"

#include <vector>

namespace {

using namespace plat;

class InputMappingTest : public ::testing::Test {
protected:
    InputMappingTest() {
        Input::reset();
        Input::setMultiTouchEnabled(true);
        SDL_SetModState(KMOD_NONE);
        input.setSize(100, 200, 200, 400); // a window of 100 x 200 points on a display of two pixels a point
    }
    ~InputMappingTest() override {
        SDL_SetModState(KMOD_NONE);
        Clipboard::install(nullptr);
        Input::reset();
    }

    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        input.handle(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.handle(e);
    }
    void key(SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        input.handle(e);
    }
    // The touch with that finger id this frame.
    const Touch* touch(int fingerId) const {
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::touch(i).fingerId == fingerId)
                return &Input::touch(i);
        return nullptr;
    }

    SdlInput input;
};

TEST_F(InputMappingTest, TheLeftButtonIsTouchZeroInPixelsWithYUp) {
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Input::beginFrame();
    ASSERT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{21, 359})); // the pixel centre under the point, counted from the bottom
    ASSERT_NE(touch(0), nullptr);
    mouse(SDL_MOUSEMOTION, 30, 20);
    Input::beginFrame();
    EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(touch(0)->deltaPosition, (Vec2{40, 0}));
    mouse(SDL_MOUSEBUTTONUP, 30, 20);
    Input::beginFrame();
    EXPECT_TRUE(Input::pointerUp());
    mouse(SDL_MOUSEMOTION, 0, 199); // no button: the pointer only hovers
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::pointerPosition(), (Vec2{1, 1}));
}

TEST_F(InputMappingTest, CtrlDragAddsASecondTouchMirroredAboutThePressPoint) {
    SDL_SetModState(KMOD_LCTRL);
    mouse(SDL_MOUSEBUTTONDOWN, 50, 100);
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 1); // not on the press point itself
    mouse(SDL_MOUSEMOTION, 60, 90);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(touch(0)->position, (Vec2{121, 219}));
    EXPECT_EQ(touch(1)->position, (Vec2{81, 179})); // mirrored about the press point, (101, 199)
    mouse(SDL_MOUSEMOTION, 70, 100);
    Input::beginFrame();
    EXPECT_EQ(touch(1)->position, (Vec2{61, 199}));
    key(SDLK_LCTRL, KMOD_NONE, SDL_KEYUP); // letting Ctrl go lifts the second finger
    SDL_SetModState(KMOD_NONE);
    Input::beginFrame();
    EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(touch(0)->phase, TouchPhase::Stationary);
}

TEST_F(InputMappingTest, FingersTakeTheLowestFreeIdsAndTheMouseEventsTheyMakeAreIgnored) {
    finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f);
    mouse(SDL_MOUSEBUTTONDOWN, 25, 50, SDL_TOUCH_MOUSEID); // SDL's copy of the same finger
    finger(SDL_FINGERDOWN, 7002, 0.5f, 1);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(touch(0)->position, (Vec2{50, 300}));
    EXPECT_EQ(touch(1)->position, (Vec2{100, 0}));
    finger(SDL_FINGERUP, 7001, 0.25f, 0.25f);
    Input::beginFrame();
    Input::beginFrame();
    finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f); // id 0 is free again
    Input::beginFrame();
    ASSERT_NE(touch(0), nullptr);
    EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(touch(1)->phase, TouchPhase::Stationary);
}

TEST_F(InputMappingTest, KeysTextAndTheWheelArriveInOrder) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "héllo", sizeof text.text.text);
    input.handle(text);
    key(SDLK_BACKSPACE);
    key(SDLK_RETURN);
    key(SDLK_ESCAPE);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.handle(wheel);
    Input::beginFrame();
    EXPECT_EQ(Input::inputString(), "héllo\b\n");
    EXPECT_TRUE(Input::keyPressed(Key::Escape));
    EXPECT_FALSE(Input::keyPressed(Key::Delete));
    EXPECT_EQ(Input::scrollDelta(), (Vec2{0, -1.5f}));
}

TEST_F(InputMappingTest, CtrlVPastesTheClipboardWhileAFieldIsEdited) {
    MemoryClipboard clipboard;
    clipboard.setText("two\r\nlines");
    Clipboard::install(&clipboard);
    key(SDLK_v, KMOD_LCTRL); // nothing is being edited
    Input::beginFrame();
    EXPECT_EQ(Input::inputString(), "");
    Input::setTextInputActive(true);
    key(SDLK_v, KMOD_LCTRL);
    key(SDLK_v); // without Ctrl it is a plain key; its letter comes as text input
    Input::beginFrame();
    EXPECT_EQ(Input::inputString(), "two lines"); // a one-line field: the line end would end the edit
}

TEST_F(InputMappingTest, TextInputIsOpenOnlyWhileAFieldIsEdited) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_StopTextInput();
    Input::setTextInputActive(true);
    input.syncTextInput();
    EXPECT_TRUE(SDL_IsTextInputActive());
    Input::setTextInputActive(false);
    input.syncTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(InputMappingTest, AWindowMinimisedHiddenOrUnfocusedPutsTheAppInTheBackgroundOnce) {
    std::vector<bool> pauses;
    const auto token = Application::ON_PAUSE.subscribe([&](bool paused) { pauses.push_back(paused); });
    const auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        input.handle(e);
    };
    // A minimise also takes the focus; coming back restores and focuses.
    for (Uint8 what :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED,
          SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_MOVED})
        window(what);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(Application::isPaused());
    Application::ON_PAUSE.unsubscribe(token);
}

} // namespace
