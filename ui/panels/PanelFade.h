// ui/panels/PanelFade.h — fades a panel's canvas group in or out and switches its input with the start of the fade.
#pragma once
#include "platform/gui/CanvasGroup.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace vendrel {

// Without a canvas group (on its own object) every operation does nothing and the opacity reads 0.
class PanelFade : public plat::Component {
public:
    plat::Ref<plat::CanvasGroup> canvasGroup; // found on the own object when the scene leaves it unset
    float targetAlpha = 1, currentAlpha = 1;
    float speed = 10; // scene value: each frame covers frame time x speed of the remaining distance (at most all)

    void open();  // input on at once, fade towards 1
    void close(); // input off at once, fade towards 0
    void openImmediately();
    void closeImmediately();

    float alpha();
    // Sets the opacity at once, leaving the fade alone (a running fade overwrites it); input is on above 0.
    void setAlpha(float value);

    static void methods(plat::MethodTable<PanelFade>& t) {
        t.add("open", &PanelFade::open);
        t.add("close", &PanelFade::close);
        t.add("openImmediately", &PanelFade::openImmediately);
        t.add("closeImmediately", &PanelFade::closeImmediately);
    }

protected:
    void awake() override; // takes the group's opacity as the scene left it, so nothing fades at start
    void update() override;

private:
    plat::CanvasGroup* group();
    void setInput(plat::CanvasGroup& group, bool on);
};

} // namespace vendrel
