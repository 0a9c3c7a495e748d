// ui/messages/UIMessagePool.h — the pool of floating messages, kept in front of its siblings.
#pragma once
#include <string>

#include "platform/gui/Color.h"
#include "ui/pools/GenericPool.h"

namespace vendrel {

class UIMessagePool : public GenericPool {
public:
    static inline UIMessagePool* instance = nullptr;

    float time = 0; // seconds since creation

    // Shows a message at the pool's origin for `duration` seconds; nullptr (and nothing shown) when the pool can
    // give no object.
    plat::GameObject* show(const std::string& message, plat::Color color, float duration);

protected:
    void awake() override;
    void onDestroy() override;
    void update() override;
};

} // namespace vendrel
