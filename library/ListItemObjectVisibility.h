// ListItemObjectVisibility: attaches pooled content to a card list row while the row is near the viewport, fills it
// from the row's card snapshot, and hands it back when the row leaves.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace plat {
class ScrollRect;
}

namespace vendrel {

class FolderCardListItem;
class GenericPool;

class ListItemObjectVisibility : public plat::Component {
public:
    static constexpr float DistanceMarginForLoad = 0.1f;

    // The card as it was at the build; the texts as stored, fixed for display when content is attached.
    int index = 0; // the card's index in its folder
    int i = 0;     // the row's deck position
    std::string front, back;
    bool backsfirst = false, showListBacks = true;
    bool hasPhoto = false, hasMemo = false;
    int colorID = 0;
    bool bookmarked = false;
    plat::Ref<GenericPool> sliderObjectPool;

    plat::Ref<plat::GameObject> cloneObject, dragHandleObject;
    plat::Ref<plat::GameObject> iconComment, iconPicture, iconBookmark;
    plat::Ref<FolderCardListItem> folderCardListItem;
    bool isSelected = false; // outlives the content, so a ticked row is ticked again when it comes back

    void checkVisibility();
    // Whether the row lies within the scroll view's band, with the margin.
    bool isInBand() const;
    void executeEnable();
    void executeDisable();
    void setCardSelectedInList(bool isActive);
    // Makes the content fill the row again (after a drag moved it).
    void resetRect();
    bool hasContent() const { return bool(cloneObject); }

protected:
    void awake() override;

private:
    void onFolderCardListItemChange(FolderCardListItem& item);
    void fill(plat::GameObject& content);

    plat::Ref<plat::ScrollRect> scrollRect;
};

} // namespace vendrel
