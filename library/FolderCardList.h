// FolderCardList: the card list that slides over the card viewer: one light row per deck position, content attached
// near the viewport, a tap opens the card, and a selection mode hands ticked cards to the action menu.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Template.h"
#include "ui/orientation/OrientationEvent.h"

namespace plat {
class Label;
class ScrollRect;
} // namespace plat

namespace vendrel {

class GenericPool;
class ListItemObjectVisibility;
class MultiCardActionMenu;
class Popup;
class ScrollViewItemDragCardListView;

class FolderCardList : public plat::Component {
public:
    enum class Mode { Normal = 0, Select = 1 };
    static constexpr float rowHeight = 200;
    static constexpr int minimumWindow = 10;
    static constexpr std::size_t keepRowsBelow = 100; // larger lists are destroyed on close
    static constexpr std::size_t rowsPerFrame = 1000;  // rows made per frame before a build
    static constexpr std::string_view SHOW_BACKS_KEY = "showListBacks";

    static inline FolderCardList* instance = nullptr;

    // Scene values.
    plat::Template cloner; // the light placeholder row
    plat::Ref<plat::GameObject> scrollView; // "Scroll View" with its scroll component and card drag
    plat::Ref<plat::GameObject> content;    // "Scroll View/Viewport/Content"
    plat::Ref<plat::Label> viewingLabel;
    std::vector<plat::Ref<plat::GameObject>> colorSettingsIcons, filterSettingsIcons;
    plat::Ref<plat::GameObject> loadingScreen, startMoveButton, confirmMoveButton, cancelMoveButton, selectAllNoneUI;
    plat::Ref<plat::GameObject> showBacksControl; // the backs switch, hidden while cards are ticked
    plat::Ref<MultiCardActionMenu> multiCardActionMenu;
    plat::Ref<Popup> actionPopup;
    plat::Ref<plat::GameObject> commentViewer, commentViewerContainer;
    plat::Ref<plat::Label> commentViewerLabel;
    plat::Ref<GenericPool> sliderObjectPool;

    // Run-time state.
    std::vector<plat::Ref<plat::GameObject>> list;
    std::vector<plat::Ref<ListItemObjectVisibility>> listVisibles;
    std::optional<std::string> folderGuid; // the folder the rows were built for; none forces a build at open
    std::size_t listLength = 0;
    bool showListBacks = true;
    bool indexRefreshRequired = false;
    float time = 0;
    Mode mode = Mode::Normal;
    plat::Ref<plat::GameObject> currentCommentFocus;

    void openInitial();
    void close();
    void refresh();
    void clearList();
    void resetFolderGuid() { folderGuid.reset(); }
    void moveToSpecificCardIndex(int selectedCardIndex);
    void createList();
    void updateListPosition();
    // Places the rows one under another in sibling order (after a build or a drag).
    void layoutRows();
    void onSaveComplete();
    void onOrientationChange(OrientationEvent::Mode mode);
    void updateCommentViewSize();
    void onListItemSelection();
    void onListItemBackSelection();
    void onToggleBookmark(plat::GameObject& row);
    void onViewComment(plat::GameObject* row);
    void onDrag();
    void onRelease();

    void onMoveMultipleCards();
    void onMoveMultipleCardsCancel();
    void onMoveMultipleCardsSelectAll();
    void onMoveMultipleCardsSelectNone();
    void onMoveMultipleCardsConfirm();
    void showActionConfirmation();
    void closeActionConfirmation();
    void checkSelectionIsMade();
    bool isOpen() const;

    static void methods(plat::MethodTable<FolderCardList>& t) {
        t.add("openInitial", &FolderCardList::openInitial);
        t.add("close", &FolderCardList::close);
        t.add("createList", &FolderCardList::createList);
        t.add("updateListPosition", &FolderCardList::updateListPosition);
        t.add("updateCommentViewSize", &FolderCardList::updateCommentViewSize);
    }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    plat::ScrollRect* scroll() const;
    void destroyListItems();
    void checkViewport();
    bool loading() const;
    void selectRow(int deckPosition, bool back);
    void setSelectButtonsShown(bool selecting);

    plat::Routine prepareRows(std::size_t count);

    plat::RoutineHandle preparing_;
    std::vector<int> withContent_; // rows holding content, tested every check so none keeps it out of sight
    plat::Ref<OrientationEvent> orientation_;
};

} // namespace vendrel
