// ui/messages/UIMessage.cpp — the floating message's text, drift and return to its pool.
#include "ui/messages/UIMessage.h"

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace vendrel {

// Gives a pooled object its text and lifetime, then moves it up each frame until its time has run
// out and it goes back to the pool passed to show. A label set in the scene is kept.
void UIMessage::awake() {
    if (label)
        return;
    if (plat::GameObject* text = gameObject().find("Text"))
        label = text->get<plat::Label>();
}

void UIMessage::show(const std::string& message, GenericPool& pool, plat::Color color, float seconds) {
    if (label) {
        label->setText(message);
        label->color = color;
    }
    parentPool = &pool;
    duration = seconds;
}

void UIMessage::update() {
    time += plat::Time::deltaTime;
    plat::RectTransform& rect = plat::RectTransform::of(gameObject());
    rect.setPosition(rect.position() + plat::Vec3{0, risePerFrame, 0});
    if (time >= duration) {
        // The object is used again, so its next showing must count from zero.
        time = 0;
        if (parentPool)
            parentPool->repoolObject(gameObject());
    }
}

} // namespace vendrel
