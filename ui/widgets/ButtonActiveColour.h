// ui/widgets/ButtonActiveColour.h — gives a button's images and labels an active or an inactive colour.
#pragma once
#include <optional>
#include <vector>

#include "platform/gui/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace plat {
class Image;
class Label;
} // namespace plat

namespace vendrel {

class ButtonActiveColour : public plat::Component {
public:
    enum class State { Active = 0, Inactive = 1 };

    std::vector<plat::Ref<plat::Image>> images;
    std::vector<plat::Ref<plat::Label>> texts;
    plat::Color activeColour{1, 1, 1, 1};
    plat::Color inactiveColour{0.5f, 0.5f, 0.5f, 1};
    // The labels' colours where they differ from the images' (text on a filled button); unset: the same.
    std::optional<plat::Color> activeTextColour, inactiveTextColour;

    plat::Event<ButtonActiveColour&> ON_CHANGE; // from setStateByBoolean only

    State state() const { return state_; }
    // Recolours, without ON_CHANGE.
    void setState(State s);
    // true: Active, false: Inactive; recolours and raises ON_CHANGE.
    void setStateByBoolean(bool active);

protected:
    void start() override;

private:
    State state_ = State::Active;
};

} // namespace vendrel
