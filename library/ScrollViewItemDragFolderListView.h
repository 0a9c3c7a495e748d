// ScrollViewItemDragFolderListView: dragging a folder row (with its open sub-folder rows) above, into or below
// another folder of the tree.
#pragma once
#include <string>
#include <vector>

#include "library/DropRules.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class ScrollViewItemHighlight;

class ScrollViewItemDragFolderListView : public plat::Component {
public:
    enum class AutoScroll { None = 0, Up = 1, Down = 2 };

    // Scene values.
    plat::Ref<plat::GameObject> content; // "Viewport/Content", laid out by a vertical layout group
    plat::Ref<ScrollViewItemHighlight> scrollViewItemHighlight;
    plat::Ref<plat::GameObject> markerHome;
    std::vector<plat::Ref<plat::GameObject>> autoScrollZones;
    float dragOffetX = 20;
    float autoscrollSpeed = 0.005f; // of the normalised position per frame
    bool allowSubFolderCreation = true;

    // Run-time state.
    bool mouseDown = false;
    plat::Ref<plat::GameObject> current;
    std::vector<plat::Ref<plat::GameObject>> activeItemsInScrollRect, childList;
    float scrollItemHeight = 150;
    int dropIndex = 0;
    std::string targetGuid;
    MovePosition movePosition = MovePosition::NONE;
    AutoScroll autoScroll = AutoScroll::None;
    plat::Event<> ON_DRAG, ON_RELEASE;

    void onDrag(); // the selected object is the handle; its grandparent the row
    void onRelease();
    void startIncreaseVerticlePosition();
    void startDecreaseVerticlePosition();
    void endAutoScrollVerticlePosition() { autoScroll = AutoScroll::None; }
    // The drag's step for the row's reference point at r rows from the content's top.
    void updateDrop(float r);
    // Moves the folder of that run-time id to the target; false when nothing moved.
    bool commitMove(const std::string& guid);

protected:
    void update() override;

private:
    float rowsFromTop(const plat::GameObject& row) const;
    float previousY_ = -1e30f;
    int prevS_ = -1;
    MovePosition prevMovePos_ = MovePosition::NONE;
};

} // namespace vendrel
