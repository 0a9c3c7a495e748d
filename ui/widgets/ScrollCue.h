// ui/widgets/ScrollCue.h — a thin bar beside a scrolling label that shows how much of its text is in view and where.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace plat {
class Label;
}

namespace vendrel {

// On the bar's track; the handle is a child anchored at the track's top. The handle shows only while the text is
// taller than its box, so it also tells a drag whether there is anything to scroll.
class ScrollCue : public plat::Component {
public:
    plat::Ref<plat::Label> label;          // scene value
    plat::Ref<plat::GameObject> handle;    // scene value
    static constexpr float minHandle = 48; // canvas units: a handle stays visible for a very long text

protected:
    void update() override;
};

} // namespace vendrel
