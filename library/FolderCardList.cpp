// FolderCardList: building the rows from the viewer's deck, the viewport check, taps, and selection mode.
#include "library/FolderCardList.h"

#include <algorithm>
#include <cmath>

#include "library/FolderCardListItem.h"
#include "library/ListItemInfo.h"
#include "library/ListItemObjectVisibility.h"
#include "library/MultiCardActionMenu.h"
#include "library/ScrollViewItemDragCardListView.h"
#include "model/SaveData.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/store/Preferences.h"
#include "platform/text/Numbers.h"
#include "study/CardFlip.h"
#include "study/CardGesture.h"
#include "study/SettingsDisplayByColour.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/Popup.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"
#include "ui/pools/GenericPool.h"

namespace vendrel {
namespace {

// Builds one row for each card of the viewer's deck and lets rows near the viewport check whether
// they should hold content, so a long list stays cheap. Opening a new folder shows a loading
// screen, prepares row objects over several frames and then fills them in createList, which reuses
// the former rows. The parallel lists of rows and visibility components are then rebuilt by
// layoutRows from the sibling order. A row carries two numbers: its name is a deck position, which
// taps use, and its index is a card index, which edits of the folder use. indexRefreshRequired
// decides whether a build scrolls to the viewer's card or leaves the scroll position alone.
void setShown(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object)
        object->setActive(shown);
}

// The row `levels` above the tapped object, and its deck position.
std::optional<int> tappedRow(int levels) {
    plat::EventSystem* events = plat::EventSystem::current();
    const plat::GameObject* object = events ? events->currentSelected() : nullptr;
    // The climb stops at a null parent, so a tap on an object nearer the root than expected gives
    // no row.
    for (int i = 0; object && i < levels; ++i)
        object = object->parent();
    // createList names rows "0", "1" and so on; a name that is not a number gives no position.
    return object ? plat::Numbers::parseInt(object->name()) : std::nullopt;
}

// Looks inside cloneObject, so a row without content has no view button and gives null.
plat::Button* viewButton(const ListItemObjectVisibility& row) {
    const plat::GameObject* view = row.cloneObject ? row.cloneObject->find("Button view") : nullptr;
    return view ? view->get<plat::Button>() : nullptr;
}

} // namespace

void FolderCardList::awake() {
    instance = this;
}

void FolderCardList::start() {
    setShown(confirmMoveButton, false);
    setShown(cancelMoveButton, false);
    setShown(selectAllNoneUI, false);
    // The source is remembered in orientation_, so onDestroy unsubscribes from the same object
    // whatever the instance is by then.
    if (OrientationEvent::instance) {
        orientation_ = OrientationEvent::instance;
        orientation_->ON_CHANGE.subscribe(this, &FolderCardList::onOrientationChange);
    }
    if (SaveData::instance)
        SaveData::instance->ON_SAVE_COMPLETE.subscribe(this, &FolderCardList::onSaveComplete);
}

void FolderCardList::onDestroy() {
    if (orientation_)
        orientation_->ON_CHANGE.unsubscribe(this, &FolderCardList::onOrientationChange);
    if (SaveData::instance)
        SaveData::instance->ON_SAVE_COMPLETE.unsubscribe(this, &FolderCardList::onSaveComplete);
    // Cleared only when it still points here, so a list that has taken over in the meantime stays
    // registered.
    if (instance == this)
        instance = nullptr;
}

plat::ScrollRect* FolderCardList::scroll() const {
    return scrollView ? scrollView->get<plat::ScrollRect>() : nullptr;
}

bool FolderCardList::loading() const {
    return loadingScreen && loadingScreen->activeSelf();
}

bool FolderCardList::isOpen() const {
    const auto* group = gameObject().get<plat::CanvasGroup>();
    return group && group->alpha > 0;
}

// Checks the viewport at most once per 0.01 seconds of accumulated time. At 60 frames a second
// that is each frame; at 240 frames it is every third one.
void FolderCardList::update() {
    time += plat::Time::deltaTime;
    if (time < 0.01f)
        return;
    time = 0;
    checkViewport();
}

// Works out which rows lie around the viewport and asks them, along with rows outside that still
// hold content, to check themselves. The other rows cost nothing, however long the list is.
void FolderCardList::checkViewport() {
    plat::ScrollRect* view = scroll();
    const std::size_t n = listVisibles.size();
    // Closing purged the content; the rows stay bare while the list fades out and while it is closed.
    const auto* fade = gameObject().get<PanelFade>();
    if (n == 0 || !view || !content || loading() || (fade && fade->targetAlpha == 0))
        return;
    const float p = view->verticalNormalizedPosition();
    const float viewport = view->viewRect().rect().height;
    const float contentHeight = plat::RectTransform::of(*content).rect().height;
    // The pitch comes from the content's real height, so it holds only while the rows are of equal
    // height. A height of zero, before any layout, ends the pass.
    const float rowPitch = contentHeight / float(n);
    if (rowPitch <= 0)
        return;
    // The row at the viewport's middle, with p = 1 at the top. For 100 rows of 100 units in a
    // viewport of 1000 and p = 0.5, this is (0.5 * 9000 + 500) / 100 = 50; a window of 12 then
    // covers rows 44 to 55.
    const float middle = ((1 - p) * std::max(0.f, contentHeight - viewport) + viewport * 0.5f) / rowPitch;
    // A tall window shows more than ten rows; the window covers them all, with one spare at each end.
    const int window = std::max(minimumWindow, int(std::ceil(viewport / rowPitch)) + 2);
    const int start = std::max(0, int(std::floor(middle)) - window / 2);
    const int end = std::min(int(n), start + window);
    // Rows that have left the window get their check here, so they can drop their content. One
    // that keeps it stays on record for the next pass. Rows inside the window are left to the
    // second loop, so none is recorded twice.
    std::vector<int> stillHolding;
    for (const int r : withContent_)
        if (r < int(n) && (r < start || r >= end) && listVisibles[std::size_t(r)]) {
            listVisibles[std::size_t(r)]->checkVisibility();
            if (listVisibles[std::size_t(r)]->hasContent())
                stillHolding.push_back(r);
        }
    for (int r = start; r < end; ++r)
        if (ListItemObjectVisibility* row = listVisibles[std::size_t(r)].get()) {
            row->checkVisibility();
            if (row->hasContent())
                stillHolding.push_back(r);
        }
    withContent_ = std::move(stillHolding);
}

// The same folder as last time keeps its rows and is merely scrolled; another folder gets a
// delayed build behind the loading screen. Swiping is off until close turns it on again.
void FolderCardList::openInitial() {
    CardGesture* viewer = CardGesture::instance;
    const Folder* folder = SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
    if (!folder)
        return;
    if (viewer)
        viewer->setCanSwipe(false);
    if (auto* fade = gameObject().get<PanelFade>())
        fade->open();
    if (!folderGuid || *folderGuid != folder->id) {
        folderGuid = folder->id;
        setShown(loadingScreen, true);
        indexRefreshRequired = true;
        // Cancelling first leaves a single build pending when the list is opened twice in quick
        // succession.
        cancelInvoke("createList");
        invoke("createList", 0.5);
        // Preparation is optional: createList makes whatever rows are still missing, so an
        // inactive object just does that work in one go.
        if (CardGesture::instance && gameObject().activeInHierarchy()) {
            stopRoutine(preparing_);
            preparing_ = startRoutine(prepareRows(CardGesture::instance->deckInUse().size()));
        }
    } else {
        setShown(loadingScreen, false);
        updateListPosition();
    }
}

plat::Routine FolderCardList::prepareRows(std::size_t count) {
    // The rows a long list needs are made a slice a frame while the loading screen shows, and the build fills them.
    while (list.size() < count && content) {
        for (std::size_t made = 0; made < rowsPerFrame && list.size() < count; ++made) {
            plat::GameObject& row = gameObject().scene().instantiate(cloner, content.get());
            row.add<ListItemInfo>();
            list.emplace_back(&row);
            // Both lists grow together, because createList pairs the entries by position.
            listVisibles.emplace_back(&row.add<ListItemObjectVisibility>());
        }
        co_await plat::nextFrame();
    }
}

// Scrolls to the card the viewer shows, but only while the flag asks for it. After a save, a
// bookmark or a drag the flag is down and the list stays where the user left it.
void FolderCardList::updateListPosition() {
    if (indexRefreshRequired && CardGesture::instance)
        moveToSpecificCardIndex(CardGesture::instance->swipeIndex());
}

void FolderCardList::moveToSpecificCardIndex(int k) {
    plat::ScrollRect* view = scroll();
    if (!view || !content || k < 0 || k >= content->childCount())
        return;
    // Heights are read right below, so pending layout has to be applied first.
    plat::Canvas::forceUpdateCanvases();
    const float h = plat::RectTransform::of(content->child(0)).rect().height;
    const float viewport = view->viewRect().rect().height;
    const float range = plat::RectTransform::of(*content).rect().height - viewport;
    // A content that fits the viewport has nowhere to scroll.
    const float position = range > 0 ? 1 - h * float(k) / range : 1;
    view->setVerticalNormalizedPosition(std::max(0.f, std::min(position, 1.f)));
}

// Rebuilds the rows from the current folder and the viewer's deck. It can be called directly while
// a delayed build is pending, since it cancels that one and does the work now.
void FolderCardList::createList() {
    cancelInvoke("createList");
    // The preparation appends to the two lists that are moved away below, so it must end before
    // they are.
    stopRoutine(preparing_);
    const Folder* folder = SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
    if (!folder || !content || !cloner.build)
        return;
    CardGesture* viewer = CardGesture::instance;
    // Rows show the backs only once the switch stored 1; a library never switched shows fronts alone.
    showListBacks = plat::Preferences::getInt(SHOW_BACKS_KEY, 0) == 1;
    static const CardList none;
    const CardList& cards = folder->cards ? *folder->cards : none;
    listLength = cards.size();
    // A copy: applySettings below rebuilds the viewer's deck.
    const std::vector<int> deck = viewer ? viewer->deckInUse() : std::vector<int>();
    const bool backsFirst = viewer && viewer->backsFirst();
    bool deckStale = false;
    // The rows of the last build are used again, in their order, so a save in a long list makes no objects.
    std::vector<plat::Ref<plat::GameObject>> rows = std::move(list);
    std::vector<plat::Ref<ListItemObjectVisibility>> visibles = std::move(listVisibles);
    list.clear();
    listVisibles.clear();
    withContent_.clear();
    list.reserve(deck.size());
    listVisibles.reserve(deck.size());
    plat::Scene& scene = gameObject().scene();
    std::size_t reused = 0;
    for (std::size_t r = 0; r < deck.size(); ++r) {
        const int k = deck[r];
        if (k < 0 || std::size_t(k) >= cards.size() || !cards[std::size_t(k)]) {
            // The deck names a card the folder no longer has. The entry gets no row, and the
            // viewer rebuilds its deck once after the loop.
            deckStale = true;
            continue;
        }
        const Card& card = *cards[std::size_t(k)];
        plat::GameObject* row = nullptr;
        ListItemObjectVisibility* visibility = nullptr;
        // Takes the next old row whose object and visibility component are both alive. reused ends
        // one past it, so the next card and the clean-up loop below carry on from there.
        for (; reused < rows.size() && !(row && visibility); ++reused) {
            row = rows[reused].get();
            visibility = reused < visibles.size() ? visibles[reused].get() : nullptr;
        }
        if (!row || !visibility) {
            row = &scene.instantiate(cloner, content.get());
            row->add<ListItemInfo>();
            visibility = &row->add<ListItemObjectVisibility>();
        }
        // For a deck of {4, 0, 2} the first row is named "0" and has index 4. Mixing the two up
        // goes unnoticed in stored order and picks the wrong card once the deck is shuffled or
        // filtered.
        row->setName(std::to_string(r));
        row->get<ListItemInfo>()->index = k;
        visibility->index = k;
        visibility->i = int(r);
        visibility->front = card.front;
        visibility->back = card.back;
        visibility->backsfirst = backsFirst;
        visibility->showListBacks = showListBacks;
        visibility->hasPhoto = !card.imageUriF.empty() || !card.imageUriB.empty();
        visibility->hasMemo = !card.memo.empty();
        visibility->colorID = card.colorID;
        visibility->bookmarked = card.bookmarked;
        // A rebuilt row starts unselected, so a selection does not survive a build.
        visibility->isSelected = false;
        visibility->sliderObjectPool = sliderObjectPool;
        if (visibility->hasContent())
            visibility->executeEnable(); // shows the card as it is now
        list.emplace_back(row);
        listVisibles.emplace_back(visibility);
    }
    // More old rows than cards: the rest are disabled while their objects still exist, and then
    // destroyed.
    for (std::size_t r = reused; r < rows.size(); ++r) {
        if (r < visibles.size() && visibles[r])
            visibles[r]->executeDisable();
        if (rows[r])
            rows[r]->destroy();
    }
    if (deckStale && viewer)
        viewer->applySettings();
    // The first number is the deck's size and the second the folder's: 12 cards filtered from 40
    // read as 12/40 after the localised word.
    if (viewingLabel)
        viewingLabel->setText(LocalisationData::get("viewing") + std::to_string(deck.size()) + "/" +
                              std::to_string(cards.size()));
    if (SettingsDisplayByColour::instance) {
        const auto& flags = SettingsDisplayByColour::instance->settings;
        // Stops at the shorter of the two, so a scene with fewer icons than colours is fine.
        for (std::size_t i = 0; i < colorSettingsIcons.size() && i < flags.size(); ++i)
            setShown(colorSettingsIcons[i], flags[i] == 1);
    }
    for (const auto& icon : filterSettingsIcons)
        setShown(icon, false);
    if (viewer) {
        // The order here is the order of the icons in the scene. Icons beyond these options were
        // hidden above and stay so.
        const bool options[] = {viewer->shuffle(), viewer->bookmarkedOnly(), viewer->backsFirst(),
                                viewer->orderFlipped(), viewer->alphabeticalOrder()};
        for (std::size_t i = 0; i < filterSettingsIcons.size() && i < std::size(options); ++i)
            setShown(filterSettingsIcons[i], options[i]);
    }
    setShown(loadingScreen, false);
    layoutRows();
    // The scroll comes a moment after the layout, and does nothing when indexRefreshRequired is
    // down.
    invoke("updateListPosition", 0.1);
}

// Places the rows by hand, one below the other, and sets the content's height to match. Call it
// whenever rows were added, removed or reordered.
void FolderCardList::layoutRows() {
    if (!content)
        return;
    // The lists follow the sibling order, which a drag changes.
    list.clear();
    listVisibles.clear();
    withContent_.clear();
    int placed = 0;
    for (int c = 0; c < content->childCount(); ++c) {
        plat::GameObject& row = content->child(c);
        // Inactive rows and rows already destroyed but still among the children take no slot, so
        // they leave no gap.
        if (!row.activeSelf() || row.destroyed())
            continue;
        list.emplace_back(&row);
        auto* visibility = row.get<ListItemObjectVisibility>();
        // A row without the component still adds a null entry, which keeps both lists and the
        // positions in withContent_ aligned.
        listVisibles.emplace_back(visibility);
        if (visibility && visibility->hasContent())
            withContent_.push_back(placed);
        plat::RectTransform& rect = plat::RectTransform::of(row);
        // Anchored to the top edge and stretched across the width, so the size's x of 0 means full
        // width.
        rect.setAnchorMin({0, 1});
        rect.setAnchorMax({1, 1});
        rect.setPivot({0.5f, 0.5f});
        rect.setSizeDelta({0, rowHeight});
        // The pivot is the row's centre, hence the half: with a rowHeight of 100 the rows sit at
        // -50, -150, -250, and three of them make a content 300 high.
        rect.setAnchoredPosition({0, -(float(placed) + 0.5f) * rowHeight});
        ++placed;
    }
    plat::RectTransform& contentRect = plat::RectTransform::of(*content);
    contentRect.setSizeDelta({contentRect.sizeDelta().x, float(placed) * rowHeight});
}

void FolderCardList::destroyListItems() {
    for (std::size_t r = 0; r < list.size(); ++r) {
        if (r < listVisibles.size() && listVisibles[r])
            listVisibles[r]->executeDisable();
        if (list[r])
            list[r]->destroy();
    }
    list.clear();
    listVisibles.clear();
    withContent_.clear();
}

// Rebuilds in place: with the flag down, the delayed updateListPosition does not scroll.
void FolderCardList::refresh() {
    indexRefreshRequired = false;
    createList();
}

void FolderCardList::clearList() {
    cancelInvoke("createList");
    stopRoutine(preparing_);
    destroyListItems();
    // Forgetting the folder makes the next openInitial build again even for the same one.
    folderGuid.reset();
}

void FolderCardList::close() {
    if (auto* fade = gameObject().get<PanelFade>())
        fade->close();
    if (CardGesture::instance)
        CardGesture::instance->setCanSwipe(true);
    // Leaves selection mode, so a list that is kept reopens with nothing selected. While the
    // loading screen shows, this call returns at once.
    onMoveMultipleCardsCancel();
    indexRefreshRequired = true;
    cancelInvoke("createList");
    stopRoutine(preparing_);
    // Short lists keep their rows for a quick reopening; long ones are dropped. A list still
    // loading is dropped as well: its build was just cancelled while folderGuid already names the
    // folder, so without the reset the next opening would take the unbuilt list for a finished
    // one.
    if (listLength >= keepRowsBelow || loading()) {
        destroyListItems();
        folderGuid.reset();
        setShown(loadingScreen, false);
    }
    if (sliderObjectPool)
        sliderObjectPool->purgeAll();
}

// Rebuilds only while the list can be seen in card view, and keeps the scroll position.
void FolderCardList::onSaveComplete() {
    indexRefreshRequired = false;
    if (PanelManager::instance && PanelManager::instance->mode == PanelManager::Mode::CardView && isOpen())
        createList();
}

void FolderCardList::onOrientationChange(OrientationEvent::Mode) {
    // The box is measured a moment after the change, from the size the row has by then.
    invoke("updateCommentViewSize", 0.1);
}

// Lays the comment box over the row whose comment is open, with that row's position and the size
// of its view button. Does nothing when no comment is showing.
void FolderCardList::updateCommentViewSize() {
    if (!commentViewer || !commentViewer->activeSelf() || !currentCommentFocus || !commentViewerContainer)
        return;
    const plat::GameObject* view = currentCommentFocus->find("slider/Button view");
    if (!view)
        return;
    const plat::Rect r = plat::RectTransform::of(*view).rect();
    plat::RectTransform& box = plat::RectTransform::of(*commentViewerContainer);
    box.setPosition(plat::RectTransform::of(*currentCommentFocus).position());
    box.setSizeDelta({r.width, r.height});
}

void FolderCardList::selectRow(int deckPosition, bool back) {
    if (CardGesture* viewer = CardGesture::instance) {
        viewer->setSwipeIndex(deckPosition);
        viewer->setData(deckPosition);
        // The flip follows setData, so it turns the card that was just loaded, and without an
        // animation.
        if (back && viewer->cardA)
            if (auto* flip = viewer->cardA->get<CardFlip>())
                flip->setStateImmediate(CardFlip::State::Back);
    }
    close();
}

void FolderCardList::onListItemSelection() {
    // The front's button sits two levels below the row, the back's three; a change of the row
    // template's nesting has to be matched in these numbers.
    if (const auto r = tappedRow(2))
        selectRow(*r, false);
}

void FolderCardList::onListItemBackSelection() {
    if (const auto r = tappedRow(3))
        selectRow(*r, true);
}

void FolderCardList::onToggleBookmark(plat::GameObject& row) {
    const Folder* folder = SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
    const auto* info = row.get<ListItemInfo>();
    // The index was stored at the last build, so it is checked against the folder as it is now.
    if (!folder || !folder->cards || !info || info->index < 0 || std::size_t(info->index) >= folder->cards->size())
        return;
    Card& card = *(*folder->cards)[std::size_t(info->index)];
    card.bookmarked = !card.bookmarked;
    SaveData::instance->saveWorkingFolder();
    indexRefreshRequired = false;
}

void FolderCardList::onViewComment(plat::GameObject* row) {
    if (!row)
        return;
    currentCommentFocus = row;
    const Folder* folder = SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
    const auto* info = row->get<ListItemInfo>();
    if (!folder || !folder->cards || !info || info->index < 0 || std::size_t(info->index) >= folder->cards->size())
        return;
    // updateCommentViewSize measures a button inside the slider, so without one there is nothing
    // to size the box by.
    if (!row->find("slider")) {
        plat::Log::info("no slider in " + row->path());
        return;
    }
    // Shown before it is sized, because updateCommentViewSize returns early for an inactive
    // viewer.
    setShown(commentViewer, true);
    updateCommentViewSize();
    if (commentViewerLabel)
        commentViewerLabel->setText((*folder->cards)[std::size_t(info->index)]->memo);
}

void FolderCardList::onDrag() {
    if (auto* drag = scrollView ? scrollView->get<ScrollViewItemDragCardListView>() : nullptr)
        drag->onDrag();
}

void FolderCardList::onRelease() {
    auto* drag = scrollView ? scrollView->get<ScrollViewItemDragCardListView>() : nullptr;
    // A release without a press on a handle before it is ignored.
    if (!drag || !drag->mouseDown)
        return;
    const bool moved = drag->onRelease();
    if (CardGesture* viewer = CardGesture::instance; viewer && moved) {
        // Handles show only in stored order, so deck positions are card indices: the shown card keeps its place in
        // the viewer however the cards around it moved.
        const int shown = viewer->cardIndex(), from = drag->formerIndex, to = drag->dropIndex;
        // A card dragged from 2 to 5 shifts cards 3 to 5 up by one, so a shown card 4 becomes 3.
        // Dragged from 5 to 2, it shifts cards 2 to 4 down, so a shown 3 becomes 4. The dragged
        // card itself lands on to, and cards outside the span keep their index.
        int now = shown;
        if (shown == from)
            now = to;
        else if (from < shown && shown <= to)
            now = shown - 1;
        else if (to <= shown && shown < from)
            now = shown + 1;
        viewer->setCardIndex(now);
        viewer->setSwipeIndex(now);
        viewer->refreshCurrent();
    }
    indexRefreshRequired = false;
}

void FolderCardList::setSelectButtonsShown(bool selecting) {
    setShown(cancelMoveButton, selecting);
    setShown(selectAllNoneUI, selecting);
    setShown(startMoveButton, !selecting);
    setShown(showBacksControl, !selecting);
    // The confirm button is hidden on leaving, but not shown on entering: it appears once a row is
    // selected.
    if (!selecting)
        setShown(confirmMoveButton, false);
}

// Switches the rows that hold content to their selection look and blocks their view buttons; rows
// without content have neither to change.
void FolderCardList::onMoveMultipleCards() {
    if (loading())
        return;
    for (const auto& row : listVisibles)
        if (row && row->hasContent()) {
            if (row->folderCardListItem)
                row->folderCardListItem->onItemMoveEnabled();
            if (plat::Button* button = viewButton(*row))
                button->interactable = false;
        }
    setSelectButtonsShown(true);
    mode = Mode::Select;
}

void FolderCardList::onMoveMultipleCardsCancel() {
    if (loading())
        return;
    for (const auto& row : listVisibles)
        if (row) {
            // The mark is cleared on rows without content too, since select-all also reaches those
            // outside the viewport.
            row->isSelected = false;
            if (!row->hasContent())
                continue;
            if (row->folderCardListItem)
                row->folderCardListItem->onItemMoveDisabled();
            if (plat::Button* button = viewButton(*row))
                button->interactable = true;
        }
    setSelectButtonsShown(false);
    mode = Mode::Normal;
}

void FolderCardList::onMoveMultipleCardsSelectAll() {
    for (const auto& row : listVisibles)
        if (row)
            row->setCardSelectedInList(true);
    setShown(confirmMoveButton, !listVisibles.empty());
}

void FolderCardList::onMoveMultipleCardsSelectNone() {
    for (const auto& row : listVisibles)
        if (row)
            row->setCardSelectedInList(false);
    setShown(confirmMoveButton, false);
}

// Hides the confirm button again when the last selected row is deselected.
void FolderCardList::checkSelectionIsMade() {
    const bool any = std::any_of(listVisibles.begin(), listVisibles.end(),
                                 [](const auto& row) { return row && row->isSelected; });
    setShown(confirmMoveButton, any);
}

void FolderCardList::onMoveMultipleCardsConfirm() {
    if (loading() || !multiCardActionMenu)
        return;
    // This is the menu's own vector, so it is emptied before being filled. It receives card
    // indices, not deck positions, in the order the rows are listed.
    std::vector<int>& indices = multiCardActionMenu->moveIndices;
    indices.clear();
    for (const auto& row : listVisibles)
        if (row && row->isSelected)
            indices.push_back(row->index);
    // With nothing selected no confirmation opens, and selection mode goes on.
    if (!indices.empty())
        showActionConfirmation();
}

void FolderCardList::showActionConfirmation() {
    if (actionPopup)
        actionPopup->show();
}

void FolderCardList::closeActionConfirmation() {
    if (actionPopup)
        actionPopup->close();
    // Closing the confirmation also ends selection mode and clears the marks.
    onMoveMultipleCardsCancel();
}

} // namespace vendrel
