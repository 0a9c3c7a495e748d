// ui/widgets/ButtonActiveColour.cpp — recolouring the listed images and labels for the state.
#include "ui/widgets/ButtonActiveColour.h"

#include "platform/gui/Image.h"
#include "platform/gui/Label.h"

namespace vendrel {

void ButtonActiveColour::start() {
    // Uses the state already held, so a setState made before start is kept.
    setState(state_);
}

void ButtonActiveColour::setState(State s) {
    state_ = s;
    const plat::Color colour = s == State::Active ? activeColour : inactiveColour;
    for (const auto& image : images)
        if (image)
            image->color = colour;
    // An unset text colour falls back to the images' one: with the defaults, an inactive button's
    // labels turn the same 0.5 grey as its images.
    const std::optional<plat::Color>& textColour = s == State::Active ? activeTextColour : inactiveTextColour;
    for (const auto& text : texts)
        if (text)
            text->color = textColour.value_or(colour);
}

void ButtonActiveColour::setStateByBoolean(bool active) {
    setState(active ? State::Active : State::Inactive);
    // Raised last, so listeners read the new state, and raised even when the state was already the
    // same.
    ON_CHANGE.raise(*this);
}

} // namespace vendrel
