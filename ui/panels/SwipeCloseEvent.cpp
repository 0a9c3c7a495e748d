// ui/panels/SwipeCloseEvent.cpp — turns a sheet's close into a switch of an object or a call by method name.
#include "ui/panels/SwipeCloseEvent.h"

namespace vendrel {

void SwipeCloseEvent::start() {
    pav = gameObject().get<PanelAnimationVertical>();
    if (pav)
        pav->ON_CLOSE.subscribe(this, &SwipeCloseEvent::onSheetClosed);
}

void SwipeCloseEvent::onDestroy() {
    if (pav)
        pav->ON_CLOSE.unsubscribe(this, &SwipeCloseEvent::onSheetClosed);
}

void SwipeCloseEvent::onSheetClosed(plat::GameObject&) {
    if (!target)
        return;
    if (setActiveInActive) {
        if (param == "true" || param == "1")
            target->setActive(true);
        else if (param == "false" || param == "0")
            target->setActive(false);
        return;
    }
    // An empty parameter calls the method without an argument.
    if (!methodName.empty())
        target->sendMessage(methodName, param);
}

} // namespace vendrel
