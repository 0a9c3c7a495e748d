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
    std::vector<plat::Ref<plat::GameObject>> children;       // rows of the direct sub-folders, in order
    std::vector<plat::Ref<plat::GameObject>> totalHierarchy; // every descendant row in pre-order, gathered at start
    int totalChildCount = 0;
    bool isOpen = false;                         // the row's own expand state
    plat::Ref<plat::GameObject> drillDownButton; // scene value; shown only when there are children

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
    // Sub-folder rows start hidden, so each gathers its descendants only when it is first shown.
    void start() override;

private:
    void gather(const FolderChildList& from);

    bool isDisplayed_ = false;
    bool gathered_ = false;
};

} // namespace vendrel
