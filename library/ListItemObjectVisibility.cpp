// ListItemObjectVisibility: when a row is near the band, and filling a pooled content object from the row's snapshot.
#include "library/ListItemObjectVisibility.h"

#include "library/FolderCardList.h"
#include "library/FolderCardListItem.h"
#include "library/ScrollBand.h"
#include "model/CardColourSettings.h"
#include "platform/gui/Button.h"
#include "platform/gui/EventTrigger.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/scene/Log.h"
#include "platform/text/Unicode.h"
#include "study/CardGesture.h"
#include "ui/localisation/FontManager.h"
#include "ui/localisation/RtlText.h"
#include "ui/pools/GenericPool.h"
#include "ui/theme/ReadableInk.h"

namespace vendrel {
namespace {

// Gives a list row its visible content while it is near the scroll band and takes it back when it
// leaves. The row keeps its own data and selection; the content object is borrowed from a pool and
// filled from that data by fill(). Since content returns from the pool with the last row's state,
// filling sets buttons, visibility and colours again instead of relying on defaults. cloneObject
// tells whether content is attached, and checkVisibility compares it with the band to decide
// between executeEnable and executeDisable.
constexpr plat::Color bookmarkedColour{1, 0.8299755f, 0.3160377f, 1};
constexpr plat::Color notBookmarkedColour{0.6320754f, 0.6320754f, 0.6320754f, 1};

void fillParent(plat::GameObject& object) {
    plat::RectTransform& rect = plat::RectTransform::of(object);
    // Anchors on the parent's opposite corners with zero offsets make the object exactly as large
    // as its parent and let it follow later size changes.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setOffsetMin({0, 0});
    rect.setOffsetMax({0, 0});
}

void setText(const plat::GameObject& content, std::string_view path, const std::string& text) {
    if (const plat::GameObject* object = content.find(path))
        if (auto* label = object->get<plat::Label>()) {
            label->setText(text);
            if (FontManager::instance)
                FontManager::instance->setFont(*label);
        }
}

// The button's tap calls only `action` from now on.
template <class F> void rebind(const plat::Ref<plat::GameObject>& object, F action) {
    if (!object)
        return;
    if (auto* button = object->get<plat::Button>()) {
        // Pooled buttons still carry the previous row's handler. Without the clear, one tap would
        // act on both rows.
        button->onClick.clear();
        button->onClick.subscribe(action);
    }
}

// Rows whose deck is not the folder's stored order cannot be dragged into place.
bool deckIsStoredOrder() {
    // With a filter or another order, a place in the list is not a place in the folder: if only
    // the bookmarked cards 2 and 5 are listed, the second row is not the second card. Without a
    // viewer the answer is false too.
    const CardGesture* viewer = CardGesture::instance;
    return viewer && !viewer->shuffle() && !viewer->bookmarkedOnly() && !viewer->orderFlipped() &&
           !viewer->alphabeticalOrder() && viewer->showAllColours;
}

} // namespace

void ListItemObjectVisibility::awake() {
    // row -> content -> viewport -> scroll view
    const plat::GameObject* up = gameObject().parent();
    // Starts at the content object, so two steps up end on the scroll view. In a shallower
    // hierarchy scrollRect stays empty, and isInBand then reports false for this row.
    for (int level = 0; up && level < 2; ++level)
        up = up->parent();
    if (up)
        scrollRect = up->getInParent<plat::ScrollRect>();
}

bool ListItemObjectVisibility::isInBand() const {
    if (!scrollRect)
        return false;
    return nearScrollBand(plat::RectTransform::of(scrollRect->gameObject()), plat::RectTransform::of(gameObject()),
                          DistanceMarginForLoad);
}

// Acts on a change alone: a row that stays inside or outside the band costs one position test and
// no refill.
void ListItemObjectVisibility::checkVisibility() {
    const bool visible = isInBand();
    if (visible && !cloneObject)
        executeEnable();
    else if (!visible && cloneObject)
        executeDisable();
}

void ListItemObjectVisibility::executeEnable() {
    // Returns content already attached before taking another, so a direct call refills the row
    // without losing an object from the pool.
    if (cloneObject)
        executeDisable();
    if (!sliderObjectPool)
        return;
    plat::GameObject* content = sliderObjectPool->retrieveObject();
    if (!content)
        return; // the pool is at its cap: nothing attached, the next check tries again
    // Parenting comes before the position and scale, as local values are relative to the parent.
    content->setParent(&gameObject());
    plat::RectTransform& rect = plat::RectTransform::of(*content);
    rect.setLocalPosition({0, 0, 0});
    rect.setLocalScale({1, 1, 1});
    content->setName("slider");
    content->setActive(true);
    fillParent(*content);
    cloneObject = content;
    fill(*content);
}

void ListItemObjectVisibility::fill(plat::GameObject& content) {
    const CardGesture* viewer = CardGesture::instance;
    // With postFlipShuffleIndices {2, 1, 0}, the row at i = 0 gets index 2 but still shows the
    // number 1, since the number counts list positions. A row outside the array keeps its index.
    if (viewer && viewer->orderFlipped() && i >= 0 && std::size_t(i) < viewer->postFlipShuffleIndices.size())
        index = viewer->postFlipShuffleIndices[std::size_t(i)];
    setText(content, "Text num", std::to_string(i + 1));

    iconComment = content.find("icons/icon has comment");
    iconPicture = content.find("icons/icon has picture");
    iconBookmark = content.find("icons/icon has bookmark");
    // The handlers hold a reference to the row instead of a raw pointer and test it on each tap,
    // because the pooled button can outlive the row it was bound for.
    const plat::Ref<plat::GameObject> row = &gameObject();
    rebind(iconComment, [row] {
        if (row && FolderCardList::instance)
            FolderCardList::instance->onViewComment(row.get());
    });
    rebind(iconBookmark, [row] {
        if (row && FolderCardList::instance)
            FolderCardList::instance->onToggleBookmark(*row);
    });

    // Fixed for display only when shown, so a build of many rows costs no text work.
    setText(content, "card content/Image bg front/Text content front", plat::Unicode::nfc(RtlText::runRTLSupport(front)));
    setText(content, "card content/Image bg back/Text content back", plat::Unicode::nfc(RtlText::runRTLSupport(back)));
    plat::GameObject* frontBox = content.find("card content/Image bg front");
    plat::GameObject* backBox = content.find("card content/Image bg back");
    if (frontBox && backBox) {
        // Pooled content comes back as the last row left it, so every arrangement is set in full.
        frontBox->setActive(!backsfirst || showListBacks);
        backBox->setActive(backsfirst || showListBacks);
        // Sibling order decides which side comes first. With backs first the front moves to the
        // end; otherwise it takes the lower of the two positions, so front at 2 and back at 1 puts
        // the front at 1 and pushes the back behind it.
        if (backsfirst && showListBacks)
            frontBox->setAsLastSibling();
        else
            frontBox->setSiblingIndex(std::min(frontBox->siblingIndex(), backBox->siblingIndex()));
    }
    // Must be set in both directions: executeDisable hides this icon and the comment icon, and a
    // pooled object may come from a row that had them.
    if (iconPicture)
        iconPicture->setActive(hasPhoto);
    if (iconComment)
        iconComment->setActive(hasMemo);

    if (const plat::GameObject* view = content.find("Button view"))
        if (auto* image = view->get<plat::Image>(); image && CardColourSettings::instance) {
            image->color = CardColourSettings::instance->colorSetFor(colorID).front; // outside the palette: entry 0
            // The position number lies on the row's card colour, so it takes the ink that reads there.
            if (const plat::GameObject* number = content.find("Text num"))
                if (auto* label = number->get<plat::Label>())
                    label->color = readableInk(image->color);
        }
    if (iconBookmark) {
        if (plat::GameObject* ribbon = iconBookmark->find("Image bookmarked/Image bookmark")) {
            if (auto* image = ribbon->get<plat::Image>())
                image->color = bookmarked ? bookmarkedColour : notBookmarkedColour;
            // The ribbon's notch is cut in the row's own colour.
            if (const plat::GameObject* view = content.find("Button view"))
                if (const auto* row = view->get<plat::Image>())
                    if (plat::GameObject* notch = ribbon->find("Notch"))
                        if (auto* cut = notch->get<plat::Image>())
                            cut->color = row->color;
        }
    }

    dragHandleObject = content.find("Button drag handle");
    if (dragHandleObject) {
        const bool draggable = deckIsStoredOrder();
        dragHandleObject->setActive(draggable);
        if (auto* trigger = dragHandleObject->get<plat::EventTrigger>(); draggable && trigger) {
            // These handlers capture no row, so unlike the icon buttons they can stay on the
            // pooled handle. The check keeps a reused handle from collecting a second
            // subscription, which would call onDrag twice for one press.
            if (!trigger->has(plat::PointerEventType::PointerDown))
                trigger->add(plat::PointerEventType::PointerDown).callback.subscribe([](plat::PointerEventData&) {
                    if (FolderCardList::instance)
                        FolderCardList::instance->onDrag();
                });
            if (!trigger->has(plat::PointerEventType::PointerUp))
                trigger->add(plat::PointerEventType::PointerUp).callback.subscribe([](plat::PointerEventData&) {
                    if (FolderCardList::instance)
                        FolderCardList::instance->onRelease();
                });
        }
    }

    const plat::GameObject* pad = content.find("selection pad");
    folderCardListItem = pad ? pad->get<FolderCardListItem>() : nullptr;
    if (!folderCardListItem) {
        plat::Log::warning("null check failed for folderCardListItem");
        return;
    }
    // Resets the reused item first; select mode then turns it on again below.
    folderCardListItem->onItemMoveDisabled();
    if (FolderCardList::instance && FolderCardList::instance->mode == FolderCardList::Mode::Select) {
        folderCardListItem->onItemMoveEnabled();
        // In select mode the row's view button is switched off. The other branch must switch it on
        // explicitly, because the content may last have served a row in select mode.
        if (plat::GameObject* view = content.find("Button view"))
            if (auto* button = view->get<plat::Button>())
                button->interactable = false;
        // The selection lives in the row, so scrolling away and back restores the mark on
        // whichever content object the row gets.
        if (isSelected)
            folderCardListItem->setActive(true);
    } else if (plat::GameObject* view = content.find("Button view")) {
        if (auto* button = view->get<plat::Button>())
            button->interactable = true;
    }
    // Needs the matching unsubscribe in executeDisable. Otherwise the item, once reused, would
    // report another row's selection to this one.
    folderCardListItem->ON_CHANGE.subscribe(this, &ListItemObjectVisibility::onFolderCardListItemChange);
}

void ListItemObjectVisibility::executeDisable() {
    if (!cloneObject)
        return;
    if (iconComment)
        iconComment->setActive(false);
    if (iconPicture)
        iconPicture->setActive(false);
    // Has to happen before the content goes back to the pool, while folderCardListItem still
    // points to this row's item.
    if (folderCardListItem)
        folderCardListItem->ON_CHANGE.unsubscribe(this, &ListItemObjectVisibility::onFolderCardListItemChange);
    folderCardListItem = nullptr;
    if (sliderObjectPool)
        sliderObjectPool->repoolObject(*cloneObject);
    else
        cloneObject->destroy();
    // An empty cloneObject is what lets checkVisibility fill the row again on its return to the
    // band.
    cloneObject = nullptr;
    dragHandleObject = nullptr;
}

void ListItemObjectVisibility::onFolderCardListItemChange(FolderCardListItem& item) {
    isSelected = item.isSelected;
}

// Works for rows without content as well: the flag is stored, and fill() applies it in select mode
// when the row next gets content.
void ListItemObjectVisibility::setCardSelectedInList(bool isActive) {
    if (folderCardListItem)
        folderCardListItem->setActive(isActive);
    isSelected = isActive;
}

void ListItemObjectVisibility::resetRect() {
    if (cloneObject)
        fillParent(*cloneObject);
}

} // namespace vendrel
