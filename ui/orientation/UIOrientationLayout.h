// ui/orientation/UIOrientationLayout.h — moves and scales one element between its portrait and landscape settings on tablets.
#pragma once
#include "platform/gui/RectTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "ui/orientation/OrientationEvent.h"
#include "ui/orientation/UIOrientationSetting.h"

namespace vendrel {

class UIOrientationLayout : public plat::Component {
public:
    UIOrientationSetting landscape{UIOrientationSetting::Type::Landscape, {}, {0, 0, 0}}; // scene value
    UIOrientationSetting portrait;                                                        // scene value
    bool updatePosition = true;                                                           // scene value

    static void methods(plat::MethodTable<UIOrientationLayout>& t) { // layout-authoring aids, by name only
        t.add("setCurrentAsLandscape", &UIOrientationLayout::setCurrentAsLandscape);
        t.add("setCurrentAsPortrait", &UIOrientationLayout::setCurrentAsPortrait);
    }

protected:
    void start() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void onChange(OrientationEvent::Mode mode);
    void apply(const UIOrientationSetting& setting);
    void takeCurrent(UIOrientationSetting& setting);
    void setCurrentAsLandscape() { takeCurrent(landscape); }
    void setCurrentAsPortrait() { takeCurrent(portrait); }

    plat::Ref<plat::RectTransform> rectTransform;
    plat::Ref<OrientationEvent> source; // the event subscribed to
};

} // namespace vendrel
