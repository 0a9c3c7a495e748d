// ui/pools/TimedRepooler.h — hands its object back to a pool once it has been shown for a fixed time.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/pools/GenericPool.h"

namespace vendrel {

// A component of a pooled template; handing the object back removes it, so it serves one use.
class TimedRepooler : public plat::Component {
public:
    float time = 0;     // seconds counted so far
    float duration = 3; // scene value
    plat::Ref<GenericPool> pool;

    void repoolImmediately();

protected:
    void update() override;
};

} // namespace vendrel
