// ScrollViewItemDragCardListView: dragging a card list row by its handle to another place in the folder, with
// auto-scroll zones at the list's edges and the drop marker.
#pragma once
#include <vector>

#include "library/DropRules.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class ScrollViewItemHighlight;

class ScrollViewItemDragCardListView : public plat::Component {
public:
    enum class AutoScroll { None = 0, Up = 1, Down = 2 };

    // Scene values.
    plat::Ref<plat::GameObject> content; // "Viewport/Content"
    plat::Ref<ScrollViewItemHighlight> scrollViewItemHighlight;
    plat::Ref<plat::GameObject> markerHome;                  // where the marker waits while idle
    std::vector<plat::Ref<plat::GameObject>> autoScrollZones; // take the pointer only during a drag
    float dragOffetX = 20;
    float autoscrollSpeed = 12; // canvas units per frame while the pointer rests on a zone

    // Run-time state.
    bool mouseDown = false;
    plat::Ref<plat::GameObject> current;
    std::vector<plat::Ref<plat::GameObject>> activeItemsInScrollRect;
    float scrollItemHeight = 150;
    int dropIndex = 0, formerIndex = 0;
    MovePosition movePosition = MovePosition::NONE;
    bool didMoveIndex = false;
    AutoScroll autoScroll = AutoScroll::None;
    float releaseTimeOut = 0;
    plat::Event<> ON_DRAG, ON_RELEASE;

    // Starts a drag of the row whose handle is the selected object; ignored while a drag runs.
    void onDrag();
    // Ends the drag; true when a card moved (the folder is then saved).
    bool onRelease();
    void startIncreaseVerticlePosition();
    void startDecreaseVerticlePosition();
    void endAutoScrollVerticlePosition() { autoScroll = AutoScroll::None; }
    // The drag's step for the row's reference point at r rows from the content's top.
    void updateDrop(float r);

protected:
    void update() override;

private:
    void updateIndicies();
    int prevK_ = -1;
    MovePosition prevMovePos_ = MovePosition::NONE;
};

} // namespace vendrel
