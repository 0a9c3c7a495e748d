// ScrollViewItemDragFolderListView: the tree's layout holds still during a drag; the move is made in the library at
// release and the tree rebuilt.
#include "library/ScrollViewItemDragFolderListView.h"

#include <algorithm>

#include "library/FolderChildList.h"
#include "library/FolderList.h"
#include "library/ListItemInfo.h"
#include "library/RowDrag.h"
#include "library/ScrollViewItemHighlight.h"
#include "model/SaveData.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "platform/input/Input.h"
#include "platform/scene/Log.h"

namespace vendrel {
// Drags a folder row, with its visible descendants below it, to a place above, below or inside
// another folder. onDrag measures the rows, freezes the layout and collects the dragged branch;
// update moves these rows and lets updateDrop choose targetGuid and movePosition. onRelease
// restores the layout and passes the two to commitMove, which changes the library, rebuilds the
// tree and saves. update never ends a drag itself, so onRelease has to be called from outside it.
void ScrollViewItemDragFolderListView::startIncreaseVerticlePosition() {
    if (mouseDown)
        autoScroll = AutoScroll::Down;
}

void ScrollViewItemDragFolderListView::startDecreaseVerticlePosition() {
    if (mouseDown)
        autoScroll = AutoScroll::Up;
}

float ScrollViewItemDragFolderListView::rowsFromTop(const plat::GameObject& row) const {
    // Rows stand one pitch (height and spacing) apart below the top padding; the reference point is the middle of
    // a row's pitch, so r = s exactly over active row s.
    float top = 0, spacing = 0;
    if (const auto* layout = content->get<plat::VerticalLayoutGroup>()) {
        top = layout->padding.top;
        spacing = layout->spacing;
    }
    // With top padding 20, spacing 10 and a pitch of 100, an anchored y of -165 becomes -150, and
    // (50 + 150) / 100 puts the row at 2.
    const float y = plat::RectTransform::of(row).anchoredPosition().y + top - spacing / 2;
    return (scrollItemHeight / 2 - y) / scrollItemHeight;
}

void ScrollViewItemDragFolderListView::onDrag() {
    plat::GameObject* row = RowDrag::pressedRow();
    if (mouseDown || !row || !row->get<ListItemInfo>() || !content || !row->find("slider"))
        return;
    activeItemsInScrollRect.clear();
    for (int c = 0; c < content->childCount(); ++c) {
        plat::GameObject& child = content->child(c);
        if (child.activeSelf() && child.get<ListItemInfo>())
            activeItemsInScrollRect.emplace_back(&child);
    }
    // This holds the part of the content height that belongs to no row's pitch. Spacing is
    // subtracted because n rows have only n - 1 gaps. Three rows of 90 with spacing 10 and
    // paddings of 20 make 330; less 30 and divided by 3, that is a pitch of 100.
    float pitch = 0;
    if (const auto* layout = content->get<plat::VerticalLayoutGroup>())
        pitch = layout->padding.top + layout->padding.bottom - layout->spacing;
    scrollItemHeight =
        (plat::RectTransform::of(*content).rect().height - pitch) / float(activeItemsInScrollRect.size());
    current = row;
    RowDrag::setRowAlpha(*row, 0.5f);
    plat::RectTransform& sliderRect = plat::RectTransform::of(*row->find("slider"));
    // onRelease subtracts the same offset, so dragOffetX must not change during a drag.
    sliderRect.setPosition(sliderRect.position() + plat::Vec3{dragOffetX, 0, 0});
    // The rows stay where they are while one of them follows the pointer.
    if (auto* layout = content->get<plat::VerticalLayoutGroup>())
        layout->setEnabled(false);
    if (auto* scroll = gameObject().get<plat::ScrollRect>()) {
        scroll->stopMovement();
        scroll->setEnabled(false);
    }
    mouseDown = true;
    // The dragged folder's descendants serve twice: update moves them along with the row, and
    // updateDrop rejects them as targets.
    childList.clear();
    if (const auto* children = row->get<FolderChildList>())
        for (const auto& descendant : children->totalHierarchy)
            childList.push_back(descendant);
    RowDrag::setZonesTakeInput(autoScrollZones, true);
    // Without this reset, a release before any hover would commit the target of the previous drag.
    movePosition = MovePosition::NONE;
    targetGuid.clear();
    prevS_ = -1;
    prevMovePos_ = MovePosition::NONE;
    // Far below any pointer height, so the first frame with a touch counts as a movement.
    previousY_ = -1e30f;
    ON_DRAG.raise();
}

void ScrollViewItemDragFolderListView::update() {
    auto* scroll = gameObject().get<plat::ScrollRect>();
    if (scroll && autoScroll != AutoScroll::None) {
        const float position = scroll->verticalNormalizedPosition();
        // The speed is added directly to the normalised position, so here it is a share of the
        // whole range per frame and not a length.
        const float next = autoScroll == AutoScroll::Down ? position + autoscrollSpeed : position - autoscrollSpeed;
        scroll->setVerticalNormalizedPosition(std::max(0.f, std::min(next, 1.f)));
        if (next >= 1 || next <= 0)
            autoScroll = AutoScroll::None;
    }
    if (!mouseDown || !current || plat::Input::touchCount() == 0)
        return;
    const float pointerY = plat::Input::pointerPosition().y;
    // Placing the branch and looking for a target are skipped while the pointer keeps its height.
    if (pointerY == previousY_)
        return;
    previousY_ = pointerY;
    plat::RectTransform& row = plat::RectTransform::of(*current);
    const plat::Vec3 at = row.position();
    row.setPosition({at.x, pointerY, at.z});
    const auto* canvas = current->getInParent<plat::Canvas>();
    // scrollItemHeight is in canvas units while the positions set here are scaled, so the row
    // distance is multiplied by the canvas scale; 1 stands in when there is no canvas.
    const float scale = canvas ? canvas->scaleFactor() : 1;
    int k = 0;
    for (const auto& descendant : childList)
        if (descendant && descendant->activeSelf()) {
            plat::RectTransform& rect = plat::RectTransform::of(*descendant);
            // Only active descendants are counted, so a collapsed subfolder leaves no gap. With a
            // pitch of 100 and a scale of 2, the second visible one stands 400 below the pointer.
            ++k;
            rect.setPosition({rect.position().x, pointerY - scrollItemHeight * float(k) * scale, rect.position().z});
        }
    updateDrop(rowsFromTop(*current));
}

// Takes the row's place in pitches from the top. movePosition goes in as well as coming out, so
// the rule can depend on the current position.
void ScrollViewItemDragFolderListView::updateDrop(float r) {
    const int n = int(activeItemsInScrollRect.size());
    const DropRules::FolderDrop drop = DropRules::folderDrop(r, n, movePosition, allowSubFolderCreation);
    if (!drop.changes)
        return;
    const plat::Ref<plat::GameObject>& hovered = activeItemsInScrollRect[std::size_t(drop.hoveredRow)];
    if (std::find(childList.begin(), childList.end(), hovered) != childList.end())
        return; // a folder cannot go into its own branch
    // Over its own row the drag has no target, and a release there moves nothing.
    movePosition = hovered == current ? MovePosition::NONE : drop.position;
    if (movePosition != MovePosition::NONE && hovered && scrollViewItemHighlight)
        if (plat::GameObject* slider = hovered->find("slider"))
            scrollViewItemHighlight->setParent(*slider);
    // Counted from 1, as in rowsFromTop, so the -1 set by onDrag matches no row.
    const int s = drop.hoveredRow + 1;
    if (s == prevS_ && movePosition == prevMovePos_)
        return;
    if (scrollViewItemHighlight)
        scrollViewItemHighlight->setMode(RowDrag::markerMode(movePosition));
    if (movePosition == MovePosition::NONE)
        return;
    dropIndex = hovered ? hovered->siblingIndex() : 0;
    // onDrag collects only rows that have ListItemInfo, so the component is used without a check.
    targetGuid = hovered ? hovered->get<ListItemInfo>()->guid : std::string();
    prevS_ = s;
    prevMovePos_ = movePosition;
}

void ScrollViewItemDragFolderListView::onRelease() {
    if (!mouseDown)
        return;
    mouseDown = false;
    autoScroll = AutoScroll::None;
    if (scrollViewItemHighlight) {
        scrollViewItemHighlight->setMode(ScrollViewItemHighlight::Mode::None);
        if (markerHome)
            scrollViewItemHighlight->setParent(*markerHome);
    }
    // The id is copied out while the row is still known; commitMove works from it after current
    // has been cleared.
    std::string guid;
    if (current) {
        RowDrag::setRowAlpha(*current, 1);
        if (plat::GameObject* slider = current->find("slider")) {
            plat::RectTransform& rect = plat::RectTransform::of(*slider);
            // Takes back the shift from onDrag, since the row stays in use when no move follows.
            rect.setPosition(rect.position() - plat::Vec3{dragOffetX, 0, 0});
        }
        guid = current->get<ListItemInfo>()->guid;
    }
    if (auto* scroll = gameObject().get<plat::ScrollRect>())
        scroll->setEnabled(true);
    if (content)
        if (auto* layout = content->get<plat::VerticalLayoutGroup>()) {
            layout->setEnabled(true);
            // Laid out at once, so the dragged rows return to their places even if the tree is not
            // rebuilt.
            layout->rebuildNow();
        }
    RowDrag::setZonesTakeInput(autoScrollZones, false);
    current = nullptr;
    if (movePosition != MovePosition::NONE && !guid.empty())
        commitMove(guid);
    // Raised after each drag that ends here, whether or not a folder moved; the result of
    // commitMove is not passed on.
    ON_RELEASE.raise();
}

// Returns false, without saving, when there is no target, the folder is not found, the target is
// the folder itself or the model refuses the insert.
bool ScrollViewItemDragFolderListView::commitMove(const std::string& guid) {
    SaveData* data = SaveData::instance;
    if (!data || targetGuid.empty() || movePosition == MovePosition::NONE)
        return false;
    data->getFolderByGUID(guid);
    // The lookup delivers its result through currentFolder. Holding the pointer here keeps hold of
    // the folder while the library is changed below.
    const FolderPtr folder = data->currentFolder;
    if (!folder) {
        plat::Log::info("Null: " + guid);
        return false;
    }
    if (targetGuid == folder->id)
        return false;
    // The original goes only once its copy stands in the new place; the model refuses a drop into the own branch.
    if (!data->insertFolderByGUID(targetGuid, *folder, int(movePosition)))
        return false;
    data->deleteFolderByGUID(guid, false);
    if (library::FolderList* list = library::FolderList::instance) {
        // Set before createList, so that it is in place while the tree is rebuilt.
        list->leaveOpenTargetGuid = targetGuid;
        list->createList();
    }
    // Reached only after both the insert and the delete, so the save holds the finished move and
    // not the state with two copies.
    data->saveData();
    return true;
}

} // namespace vendrel
