// ScrollViewItemDragCardListView: the dragged row follows the pointer; the card moves in the folder at release.
#include "library/ScrollViewItemDragCardListView.h"

#include <algorithm>

#include "library/FolderCardList.h"
#include "library/ListItemInfo.h"
#include "library/ListItemObjectVisibility.h"
#include "library/RowDrag.h"
#include "library/ScrollViewItemHighlight.h"
#include "model/SaveData.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/input/Input.h"
#include "platform/scene/Time.h"

namespace vendrel {
// Carries one row drag from press to release. onDrag records the rows and the starting index,
// update moves the row with the pointer and scrolls the list, and updateDrop keeps the marker and
// the pending drop index current. The folder's card order stays untouched until onRelease, which
// moves the card once, renumbers the rows and saves. mouseDown guards the whole sequence: while it
// is false, zones start no scrolling and a release does nothing.
void ScrollViewItemDragCardListView::startIncreaseVerticlePosition() {
    if (mouseDown)
        autoScroll = AutoScroll::Down;
}

void ScrollViewItemDragCardListView::startDecreaseVerticlePosition() {
    if (mouseDown)
        autoScroll = AutoScroll::Up;
}

void ScrollViewItemDragCardListView::onDrag() {
    plat::GameObject* row = RowDrag::pressedRow();
    const auto* info = row ? row->get<ListItemInfo>() : nullptr;
    // A second press during a drag is ignored, as is a press whose grandparent is not a list row.
    // All checks come before the first change, so a refused drag leaves no state behind.
    if (mouseDown || !info || !content || !row->find("slider"))
        return;
    activeItemsInScrollRect.clear();
    // Inactive children and children without ListItemInfo are left out, because both the row
    // height and the drop calculation depend on the number of real rows.
    for (int c = 0; c < content->childCount(); ++c) {
        plat::GameObject& child = content->child(c);
        if (child.activeSelf() && child.get<ListItemInfo>())
            activeItemsInScrollRect.emplace_back(&child);
    }
    if (activeItemsInScrollRect.empty())
        return;
    current = row;
    RowDrag::setRowAlpha(*row, 0.5f);
    // The average height per row, taken from the content's full height: 1500 units over ten rows
    // gives 150.
    scrollItemHeight = plat::RectTransform::of(*content).rect().height / float(activeItemsInScrollRect.size());
    plat::RectTransform& sliderRect = plat::RectTransform::of(*row->find("slider"));
    sliderRect.setPosition(sliderRect.position() + plat::Vec3{dragOffetX, 0, 0});
    // Scrolling is switched off so the pointer moves the row and not the list; auto-scroll still
    // works because update sets the position directly. onRelease must switch it on again.
    if (auto* scroll = gameObject().get<plat::ScrollRect>()) {
        scroll->stopMovement();
        scroll->setEnabled(false);
    }
    formerIndex = info->index;
    didMoveIndex = false;
    dropIndex = formerIndex;
    movePosition = MovePosition::NONE;
    // No real drop has row -1, so the first one reported by updateDrop is not mistaken for a
    // repeat.
    prevK_ = -1;
    prevMovePos_ = MovePosition::NONE;
    releaseTimeOut = 0;
    mouseDown = true;
    RowDrag::setZonesTakeInput(autoScrollZones, true);
    ON_DRAG.raise();
}

void ScrollViewItemDragCardListView::update() {
    auto* scroll = gameObject().get<plat::ScrollRect>();
    if (scroll && autoScroll != AutoScroll::None && content) {
        const float range =
            plat::RectTransform::of(*content).rect().height - scroll->viewRect().rect().height;
        // Converts the speed into a share of the scrollable distance, so the pace is the same for
        // long and short lists. With 1200 units to scroll, 12 gives 0.01 per frame. Content no
        // taller than the view would divide by zero or less, so the step is 1 and the end is
        // reached at once.
        const float step = range > 0 ? autoscrollSpeed / range : 1;
        const float position = scroll->verticalNormalizedPosition();
        if (autoScroll == AutoScroll::Down) {
            scroll->setVerticalNormalizedPosition(std::min(1.f, position + step));
            if (position + step >= 1)
                autoScroll = AutoScroll::None;
        } else {
            scroll->setVerticalNormalizedPosition(std::max(0.f, position - step));
            if (position - step <= 0)
                autoScroll = AutoScroll::None;
        }
    }
    if (!mouseDown) {
        releaseTimeOut = 0;
        return;
    }
    if (!current) { // the list was rebuilt under the drag
        onRelease();
        return;
    }
    plat::RectTransform& row = plat::RectTransform::of(*current);
    if (plat::Input::touchCount() > 0) {
        const plat::Vec3 at = row.position();
        // Only the height follows the pointer; the row keeps its sideways place and depth.
        row.setPosition({at.x, plat::Input::pointerPosition().y, at.z});
        // Distance from the content's top in rows, shifted by half a row. With a height of 150 and
        // an anchored y of -300, the result is (75 + 300) / 150 = 2.5.
        updateDrop((scrollItemHeight / 2 - row.anchoredPosition().y) / scrollItemHeight);
        // Touches must be absent for a tenth of a second in total before the drag ends, and any
        // touch restarts the count, so a short loss of contact does not drop the row.
        releaseTimeOut = 0;
    } else if ((releaseTimeOut += plat::Time::deltaTime) >= 0.1f) {
        releaseTimeOut = 0;
        if (FolderCardList::instance)
            FolderCardList::instance->onRelease();
        else
            onRelease();
    }
}

void ScrollViewItemDragCardListView::updateDrop(float r) {
    const DropRules::CardDrop drop = DropRules::cardDrop(r, formerIndex, int(activeItemsInScrollRect.size()));
    // Without a change to report, the marker and the pending drop stay as they were.
    if (!drop.changes)
        return;
    movePosition = drop.position;
    if (drop.position != MovePosition::NONE) {
        didMoveIndex = true;
        const auto& hovered = activeItemsInScrollRect[std::size_t(drop.hoveredRow)];
        if (plat::GameObject* slider = hovered ? hovered->find("slider") : nullptr; slider && scrollViewItemHighlight)
            scrollViewItemHighlight->setParent(*slider);
    }
    if (drop.k == prevK_ && drop.position == prevMovePos_)
        return;
    if (scrollViewItemHighlight)
        scrollViewItemHighlight->setMode(RowDrag::markerMode(drop.position));
    dropIndex = drop.dropIndex;
    prevK_ = drop.k;
    prevMovePos_ = drop.position;
}

bool ScrollViewItemDragCardListView::onRelease() {
    if (!mouseDown)
        return false;
    // Cleared first, so that a repeated release returns false without moving the card again.
    mouseDown = false;
    autoScroll = AutoScroll::None;
    if (scrollViewItemHighlight) {
        scrollViewItemHighlight->setMode(ScrollViewItemHighlight::Mode::None);
        // The marker was a child of the hovered row, so it is parked outside the rows again.
        if (markerHome)
            scrollViewItemHighlight->setParent(*markerHome);
    }
    if (current) {
        RowDrag::setRowAlpha(*current, 1);
        if (auto* visibility = current->get<ListItemObjectVisibility>())
            visibility->resetRect();
    }
    if (auto* scroll = gameObject().get<plat::ScrollRect>())
        scroll->setEnabled(true);
    RowDrag::setZonesTakeInput(autoScrollZones, false);

    const Folder* folder = SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
    // A move needs a drop place at the moment of release, a new index, and a former index that
    // still exists in the folder. Dropping a row where it started therefore saves nothing and
    // raises no event.
    const bool moves = didMoveIndex && movePosition != MovePosition::NONE && dropIndex != formerIndex && folder &&
                       folder->cards && formerIndex >= 0 && std::size_t(formerIndex) < folder->cards->size();
    if (moves) {
        CardList& cards = *folder->cards;
        // Holding the pointer keeps the card alive between erase and insert. dropIndex counts
        // places after the removal: with A B C D, moving 0 to 2 leaves B C D and then gives B C A
        // D. The clamp keeps the insert within the shortened list.
        const CardPtr card = cards[std::size_t(formerIndex)];
        cards.erase(cards.begin() + formerIndex);
        cards.insert(cards.begin() + std::min(std::size_t(std::max(dropIndex, 0)), cards.size()), card);
        if (current)
            current->setSiblingIndex(dropIndex);
        // Must follow setSiblingIndex, because the numbers are read from the order of the
        // children.
        updateIndicies();
    }
    // Runs for a cancelled drag too, since the dragged row was pulled out of its place.
    if (FolderCardList::instance)
        FolderCardList::instance->layoutRows();
    current = nullptr;
    if (moves) {
        SaveData::instance->changed(*folder);
        SaveData::instance->saveData();
        ON_RELEASE.raise();
    }
    return moves;
}

void ScrollViewItemDragCardListView::updateIndicies() {
    if (!content)
        return;
    int count = 0;
    for (int c = 0; c < content->childCount(); ++c) {
        plat::GameObject& child = content->child(c);
        auto* info = child.get<ListItemInfo>();
        if (!child.activeSelf() || !info)
            continue;
        // Counts only active rows, in step with onDrag. The third one gets index 2 and name "2"
        // and shows "3"; the visibility component is updated too, since it refills the row from
        // its own copy.
        info->index = count;
        child.setName(std::to_string(count));
        if (auto* visibility = child.get<ListItemObjectVisibility>()) {
            visibility->index = visibility->i = count;
            if (plat::GameObject* number = child.find("slider/Text num"))
                if (auto* label = number->get<plat::Label>())
                    label->setText(std::to_string(count + 1));
        }
        ++count;
    }
}

} // namespace vendrel
