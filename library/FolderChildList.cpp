// FolderChildList: showing and hiding a folder row's sub-folder rows, and gathering its descendants.
#include "library/FolderChildList.h"

#include <algorithm>

namespace vendrel {

void FolderChildList::setDisplayed(bool displayed) {
    isDisplayed_ = displayed;
    updateView();
}

void FolderChildList::removeChild(plat::GameObject& row) {
    const auto found = std::find(children.begin(), children.end(), &row);
    if (found != children.end())
        children.erase(found);
}

void FolderChildList::updateView() {
    for (const auto& row : children) {
        if (!row)
            continue;
        row->setActive(isDisplayed_);
        // A child shows its own children only while it is open itself, so it keeps its state under a collapse.
        if (auto* childList = row->get<FolderChildList>())
            childList->setDisplayed(isDisplayed_ && childList->isOpen);
    }
}

void FolderChildList::start() {
    gathered_ = true;
    gather(*this);
    if (drillDownButton)
        drillDownButton->setActive(!children.empty());
}

void FolderChildList::refreshHierarchy() {
    if (!gathered_)
        return;
    totalHierarchy.clear();
    totalChildCount = 0;
    gather(*this);
    if (drillDownButton)
        drillDownButton->setActive(!children.empty());
}

void FolderChildList::gather(const FolderChildList& from) {
    totalChildCount += int(from.children.size());
    for (const auto& row : from.children) {
        if (!row)
            continue;
        totalHierarchy.push_back(row);
        if (const auto* childList = row->get<FolderChildList>(); childList && !childList->children.empty())
            gather(*childList);
    }
}

} // namespace vendrel
