// ui/widgets/PlatformDisableObject.cpp — the deactivation at creation.
#include "ui/widgets/PlatformDisableObject.h"

#include "platform/scene/GameObject.h"

namespace vendrel {

void PlatformDisableObject::awake() {
    if (platform == Platform::Android)
        gameObject().setActive(false);
}

} // namespace vendrel
