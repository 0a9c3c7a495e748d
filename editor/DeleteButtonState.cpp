// DeleteButtonState: which of the toggle's two pictures shows.
#include "editor/DeleteButtonState.h"

namespace vendrel {

// Looks up the toggle's two pictures by name, after which setState shows the bin for None and the
// tick for Selected, skipping a picture that is missing.
void DeleteButtonState::awake() {
    imageDelete = gameObject().find("Image delete");
    imageSelected = gameObject().find("Image selected");
    if (imageSelected)
        imageSelected->setActive(false);
}

void DeleteButtonState::setState(State value) {
    _state = value;
    if (imageDelete)
        imageDelete->setActive(value == State::None);
    if (imageSelected)
        imageSelected->setActive(value == State::Selected);
}

} // namespace vendrel
