// UiRecordingButtonColor: tints a button while a capture or a playback runs, and gives it its colour back after.
#pragma once
#include "platform/gui/Color.h"
#include "platform/gui/Image.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class UiRecordingButtonColor : public plat::Component {
public:
    enum class ReactiveState { None = 0, Record = 1, Play = 2 };

    plat::Color originalColor{1, 1, 1, 1};
    plat::Color activeColor{1, 1, 1, 1}; // scene value
    plat::Ref<plat::Image> img;          // scene value
    bool isActive = false;
    ReactiveState reactiveState = ReactiveState::None; // scene value

protected:
    void update() override;
};

} // namespace vendrel
