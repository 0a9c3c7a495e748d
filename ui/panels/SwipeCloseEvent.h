// ui/panels/SwipeCloseEvent.h — turns a sheet's close into a switch of an object or a call by method name.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "ui/panels/PanelAnimationVertical.h"

namespace vendrel {

class SwipeCloseEvent : public plat::Component {
public:
    plat::Ref<plat::GameObject> target; // scene value
    std::string methodName;             // scene value
    std::string param;                  // scene value: the argument, or "true"/"1", "false"/"0" for a switch
    bool setActiveInActive = false;     // scene value: switch target instead of calling it

protected:
    void start() override;
    void onDestroy() override;

private:
    void onSheetClosed(plat::GameObject& sheet);

    plat::Ref<PanelAnimationVertical> pav;
};

} // namespace vendrel
