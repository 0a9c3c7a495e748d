// ui/widgets/DestroyMeAction.h — removes its own object when a scene event triggers it.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class DestroyMeAction : public plat::Component {
public:
    void trigger();

    static void methods(plat::MethodTable<DestroyMeAction>& t) { t.add("trigger", &DestroyMeAction::trigger); }
};

} // namespace vendrel
