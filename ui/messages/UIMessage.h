// ui/messages/UIMessage.h — a short floating message that drifts upwards and goes back to its pool after a set time.
#pragma once
#include <string>

#include "platform/gui/Color.h"
#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/pools/GenericPool.h"

namespace vendrel {

class UIMessage : public plat::Component {
public:
    float time = 0;               // seconds shown so far
    plat::Ref<plat::Label> label; // rich text; the child "Text" when the scene leaves it unset
    plat::Ref<GenericPool> parentPool;
    float duration = 1;          // seconds
    float risePerFrame = 0.002f; // scene value: world units moved up each frame, whatever the frame time

    void show(const std::string& message, GenericPool& pool, plat::Color color, float duration);

protected:
    void awake() override;
    void update() override;
};

} // namespace vendrel
