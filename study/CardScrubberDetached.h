// CardScrubberDetached: a stand-alone position bar that only reports the index chosen on it.
#pragma once
#include "platform/gui/PointerHandler.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace plat {
class Label;
}

namespace vendrel {

class CardScrubberDetached : public plat::PointerHandler {
public:
    plat::Ref<plat::RectTransform> cursor; // scene value; anchored at the bar's centre
    plat::Ref<plat::Label> cursorText;     // scene value
    float uiWidth = 0;
    int cardCount = 0;
    plat::Event<int> ON_SCRUBBER_MOVE; // the index chosen, on every press and drag

    void setup(int amount);
    void updateCursorPosition(int index);

    unsigned pointerEvents() const override;
    void onPointerEvent(plat::PointerEventType type, plat::PointerEventData& data) override;

protected:
    void awake() override;
    // A bar that shares its row with others changes width when one is added or closed: the cursor keeps its index.
    void update() override;

private:
    plat::Ref<plat::RectTransform> rectTransform;
    int cursorIndex_ = 0;
};

} // namespace vendrel
