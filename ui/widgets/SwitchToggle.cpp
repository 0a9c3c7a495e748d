// ui/widgets/SwitchToggle.cpp — the switch's start-up rule, its slide and lock, and the user's flip.
#include "ui/widgets/SwitchToggle.h"

#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Preferences.h"
#include "ui/animation/Tween.h"

namespace vendrel {

void SwitchToggle::start() {
    applyStoredState();
}

void SwitchToggle::updateView() {
    applyStoredState();
}

// A stored state goes through the setter (so the lock runs) and is then shown without the slide; a missing one is
// written from the scene's state, leaving the switch free.
void SwitchToggle::applyStoredState() {
    if (!preferenceKey.empty()) {
        if (plat::Preferences::hasKey(preferenceKey))
            setState(plat::Preferences::getInt(preferenceKey) == 0 ? State::Off : State::On);
        else
            writePreference();
    }
    setStateImmediate(state_);
}

void SwitchToggle::onToggle() {
    if (!canToggle)
        return;
    setState(state_ == State::On ? State::Off : State::On);
    if (!preferenceKey.empty())
        writePreference();
    ON_SWITCH.raise(*this);
}

void SwitchToggle::setState(State s) {
    state_ = s;
    canToggle = false;
    if (plat::GameObject* h = handle.get()) {
        Tween::removeExisting(*h);
        const float from = plat::RectTransform::of(*h).localPosition().x;
        const float to = s == State::On ? toggleOffset : -toggleOffset;
        h->add<Tween>().tween(slideSteps, from, to, Tween::BOUNCE_OUT, Tween::LOCALX, Tween::NO_REVERSE);
    }
    colourHandle();
    invoke("releaseToggleLock", lockSeconds); // each slide releases on its own schedule
}

void SwitchToggle::setStateImmediate(State s) {
    state_ = s;
    if (plat::GameObject* h = handle.get()) {
        Tween::removeExisting(*h);
        plat::RectTransform& rect = plat::RectTransform::of(*h);
        plat::Vec3 position = rect.localPosition();
        position.x = s == State::On ? toggleOffset : -toggleOffset;
        rect.setLocalPosition(position);
    }
    colourHandle();
}

void SwitchToggle::writePreference() const {
    plat::Preferences::setInt(preferenceKey, state_ == State::On ? 1 : 0);
}

void SwitchToggle::releaseToggleLock() {
    canToggle = true;
}

void SwitchToggle::colourHandle() {
    if (plat::GameObject* h = handle.get())
        if (auto* graphic = h->get<plat::Graphic>())
            graphic->color = state_ == State::On ? onColor : offColor;
}

} // namespace vendrel
