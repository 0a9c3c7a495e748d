// ui/widgets/PlatformDisableObject.h — takes its object out of the scene on the platform it names.
#pragma once
#include "platform/scene/Component.h"

namespace vendrel {

// This app runs as the Android build, so only Android deactivates the object.
class PlatformDisableObject : public plat::Component {
public:
    enum class Platform { None = 0, IOS = 1, Android = 2 };

    Platform platform = Platform::None;

protected:
    void awake() override;
};

} // namespace vendrel
