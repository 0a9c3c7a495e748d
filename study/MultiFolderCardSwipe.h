// MultiFolderCardSwipe: turns a sideways drag that starts on a multi-folder viewer's card into its next or previous
// card.
#pragma once
#include "platform/gui/PointerHandler.h"
#include "platform/input/Vec2.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class MultiFolderCardItem;

// The press is taken on the card; the drag is followed by polling the pointer, since the card's text may take the
// drag itself to scroll a long text.
class MultiFolderCardSwipe : public plat::PointerHandler {
public:
    plat::Ref<MultiFolderCardItem> item; // scene value
    float distanceLimit = 100;           // screen pixels along x

    unsigned pointerEvents() const override { return plat::pointerEventBit(plat::PointerEventType::PointerDown); }
    void onPointerEvent(plat::PointerEventType type, plat::PointerEventData& data) override;

protected:
    void update() override;

private:
    plat::Vec2 pressAt_;
    bool isDown_ = false; // a press on the card that has not moved a card yet
};

} // namespace vendrel
