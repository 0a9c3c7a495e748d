// ui/messages/UIMessagePool.cpp — handing out floating messages and keeping them drawn on top.
#include "ui/messages/UIMessagePool.h"

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "ui/messages/UIMessage.h"

namespace vendrel {

// Lends pooled objects as floating messages and clears the position and scale left from their last
// use. The latest pool to awake is the shared instance.
void UIMessagePool::awake() {
    instance = this;
}

void UIMessagePool::onDestroy() {
    // A later pool may have taken the place already and must keep it.
    if (instance == this)
        instance = nullptr;
}

void UIMessagePool::update() {
    time += plat::Time::deltaTime;
    // Panels made after start-up would otherwise cover the messages.
    if (time >= 2)
        gameObject().setAsLastSibling();
}

plat::GameObject* UIMessagePool::show(const std::string& message, plat::Color color, float duration) {
    plat::GameObject* go = retrieveObject();
    if (!go)
        return nullptr;
    plat::RectTransform& rect = plat::RectTransform::of(*go);
    // A returned object still lies where it drifted to.
    rect.setLocalPosition({0, 0, 0});
    rect.setLocalScale({1, 1, 1});
    if (auto* uiMessage = go->get<UIMessage>())
        uiMessage->show(message, *this, color, duration);
    else
        plat::Log::warning(go->path() + " is no floating message");
    gameObject().setAsLastSibling();
    // Activated last, so it does not appear with the previous text.
    go->setActive(true);
    return go;
}

} // namespace vendrel
