// ui/widgets/DestroyMeAction.cpp — the object's removal.
#include "ui/widgets/DestroyMeAction.h"

#include "platform/scene/GameObject.h"

namespace vendrel {

void DestroyMeAction::trigger() {
    gameObject().destroy();
}

} // namespace vendrel
