// ui/widgets/ButtonHighlight.cpp — the highlight's click listeners, moves and visibility.
#include "ui/widgets/ButtonHighlight.h"

#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"

namespace vendrel {

void ButtonHighlight::awake() {
    // Each listener knows its own button, so a click raised from code lands on the right one too.
    for (const auto& button : overseeing) {
        if (!button)
            continue;
        const plat::Ref<plat::Button> clicked = button;
        button->onClick.subscribe(this, [this, clicked] {
            if (clicked)
                updatePosition(clicked->gameObject());
        });
    }
    isEnabled(false);
}

void ButtonHighlight::updatePosition(plat::GameObject& go) {
    plat::RectTransform::of(gameObject()).setPosition(plat::RectTransform::of(go).position());
}

void ButtonHighlight::updatePosition(std::string_view goName) {
    for (const auto& button : overseeing) {
        if (button && button->gameObject().name() == goName) {
            updatePosition(button->gameObject());
            isEnabled(true);
            return;
        }
    }
    isEnabled(false);
}

void ButtonHighlight::isEnabled(bool isShown) {
    if (plat::Image* highlight = image())
        highlight->setEnabled(isShown);
}

plat::Image* ButtonHighlight::image() const {
    return gameObject().get<plat::Image>();
}

} // namespace vendrel
