// ui/analytics/UIFPS.h — a label showing the frames per second, measured over a fixed period.
#pragma once
#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace vendrel {

class UIFPS : public plat::Component {
public:
    float frequency = 1; // seconds per measurement

protected:
    void start() override; // starts measuring when its object has a label

private:
    plat::Routine measure();

    plat::Ref<plat::Label> label_;
};

} // namespace vendrel
