// FolderChildList: the rows of one folder row's sub-folders and whether they are shown.
#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class FolderChildList : public plat::Component {
public:
    // Rows of the direct sub-folders, in order; the folder list makes them only while the row is open, so a closed
    // row may have none yet.
    std::vector<plat::Ref<plat::GameObject>> children;
    std::vector<plat::Ref<plat::GameObject>> totalHierarchy; // every descendant row in pre-order, gathered at start
    int totalChildCount = 0;
    bool isOpen = false; // the row's own expand state
    // Scene value, optional; shown only when there are children. The folder list leaves it unset and shows its
    // rows' arrows by their folders, as a closed row's children are made when it opens.
    plat::Ref<plat::GameObject> drillDownButton;

    bool isDisplayed() const { return isDisplayed_; }
    // Shows or hides the sub-folder rows at once (and, below them, those of open children).
    void setDisplayed(bool displayed);
    void showChildren() { setDisplayed(true); }
    void hideChildren() { setDisplayed(false); }
    void addChild(plat::GameObject& row) { children.emplace_back(&row); }
    void removeChild(plat::GameObject& row);
    // Gathers the descendants again when they were gathered before (the rows below were rebuilt).
    void refreshHierarchy();
    void updateView();

    static void methods(plat::MethodTable<FolderChildList>& t) {
        t.add("showChildren", &FolderChildList::showChildren);
        t.add("hideChildren", &FolderChildList::hideChildren);
    }

protected:
    // A row gathers its descendants when it is first shown; rows made below it later are gathered again
    // (refreshHierarchy).
    void start() override;

private:
    void gather(const FolderChildList& from);

    bool isDisplayed_ = false;
    bool gathered_ = false;
};

} // namespace vendrel
