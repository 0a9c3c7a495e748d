// FolderCardListItem: the pad's states.
#include "library/FolderCardListItem.h"

#include "library/FolderCardList.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"

namespace vendrel {

void FolderCardListItem::onItemMoveEnabled() {
    if (iconContainer)
        iconContainer->setActive(true);
    if (tickIcon)
        tickIcon->setActive(false);
    if (button)
        button->interactable = true;
    if (image)
        image->raycastTarget = true;
}

void FolderCardListItem::onItemMoveDisabled() {
    if (iconContainer)
        iconContainer->setActive(false);
    if (tickIcon)
        tickIcon->setActive(false);
    isSelected = false;
    if (button)
        button->interactable = false;
    if (image)
        image->raycastTarget = false;
}

// The tick icon's own state decides: a hidden tick becomes shown and selected, a shown one the
// reverse.
void FolderCardListItem::onItemActiveToggle() {
    const bool ticked = tickIcon && !tickIcon->activeSelf();
    if (tickIcon)
        tickIcon->setActive(ticked);
    isSelected = ticked;
    // Listeners hear of the change before the list looks for ticked rows, because
    // checkSelectionIsMade reads the rows' flags and not this one.
    ON_CHANGE.raise(*this);
    if (FolderCardList::instance)
        FolderCardList::instance->checkSelectionIsMade();
}

// Raises the event like a tap but skips checkSelectionIsMade, so the caller settles the confirm
// button, as select all and select none do.
void FolderCardListItem::setActive(bool isActive) {
    if (tickIcon)
        tickIcon->setActive(isActive);
    isSelected = isActive;
    ON_CHANGE.raise(*this);
}

} // namespace vendrel
