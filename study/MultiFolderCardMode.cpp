// MultiFolderCardMode: the folder picker and the list of viewers of the multi-folder study panel.
#include "study/MultiFolderCardMode.h"

#include <algorithm>
#include <string>

#include "model/SaveData.h"
#include "platform/gui/Button.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "study/CardFaceView.h"
#include "study/MultiFolderCardItem.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {
namespace {

// Lists the folder tree as picker rows and opens a card viewer for a picked folder. Opening the
// picker rebuilds folderList and folderIds_ side by side, so a row's position in one gives its
// folder's id in the other. A pick looks that id up in SaveData, creates a viewer and hands it the
// folder together with this panel, through which the viewer can later close itself. Opening and
// closing viewers both end in updateAddButton, which brings names, button, layout and hint in line
// with cardList.
constexpr plat::Color emptyCountColour{1, 0, 0, 1};

plat::Label* labelAt(plat::GameObject& slider, std::string_view path) {
    plat::GameObject* object = slider.find(path);
    return object ? object->get<plat::Label>() : nullptr;
}

} // namespace

void MultiFolderCardMode::start() {
    updateAddButton();
}

void MultiFolderCardMode::refreshOnOpen() {
    // A redraw may close a viewer whose folder is gone, so the list is walked over a copy.
    const std::vector<plat::Ref<plat::GameObject>> viewers = cardList;
    // Viewers that are not active in the scene are skipped, so the panel has to be active before
    // this is called.
    for (const plat::Ref<plat::GameObject>& viewer : viewers)
        if (viewer && viewer->activeInHierarchy())
            if (MultiFolderCardItem* item = viewer->get<MultiFolderCardItem>())
                item->refreshData();
    updateAddButton();
}

void MultiFolderCardMode::addNewFolderToList() {
    displayFolderList();
}

void MultiFolderCardMode::displayFolderList() {
    if (panelFolderList)
        panelFolderList->setActive(true);
    // Cleared before filling, so opening the picker twice does not double its rows.
    clearFolderList();
    if (SaveData::instance && folderRowParent)
        addRows(SaveData::instance->folders, 0);
}

void MultiFolderCardMode::addRows(const FolderList& folders, int depth) {
    for (std::size_t i = 0; i < folders.size(); ++i) {
        Folder& folder = *folders[i];
        if (!folder.cards)
            folder.cards = std::make_shared<CardList>();
        plat::GameObject& row = gameObject().scene().instantiate(folderCloner, folderRowParent.get());
        // Named before the row is added, so the list's size is the row's own position. For A with
        // a child B, followed by C, the names end in 0, 1, 2, while the numbers shown read 1., 1.,
        // 2. because they restart among siblings.
        row.setName("folder " + std::to_string(folderList.size()));
        plat::RectTransform::of(row).setLocalScale({1, 1, 1});
        row.setActive(true);
        if (plat::GameObject* slider = row.find("slider")) {
            // A folder two levels down is indented by 2 * 40 = 80.
            plat::RectTransform::of(*slider).setOffsetMin({float(depth) * INDENT_PER_DEPTH, 0});
            CardFaceView::setLabelText(labelAt(*slider, "Text folder name"),
                                       folder.name.empty() ? LocalisationData::get("newFolder") : folder.name, true);
            if (plat::Label* number = labelAt(*slider, "Text folder number"))
                number->setText(std::to_string(i + 1) + ".");
            const bool empty = folder.cards->empty();
            if (plat::Label* count = labelAt(*slider, "Text card count")) {
                count->setText(std::to_string(folder.cards->size()));
                if (empty)
                    count->color = emptyCountColour;
            }
            // An empty folder has nothing to study, so it cannot be picked.
            if (plat::GameObject* view = slider->find("Button view"))
                if (plat::Button* button = view->get<plat::Button>())
                    button->interactable = !empty;
        }
        // Both lists grow for every row, even one without a slider; skipping either would shift
        // the ids of later rows. Adding the row before its subfolders keeps parents ahead of
        // children.
        folderList.emplace_back(&row);
        folderIds_.push_back(folder.id);
        if (folder.subfolders)
            addRows(*folder.subfolders, depth + 1);
    }
}

void MultiFolderCardMode::clearFolderList() {
    for (const plat::Ref<plat::GameObject>& row : folderList)
        if (row)
            row->destroy();
    folderList.clear();
    folderIds_.clear();
}

void MultiFolderCardMode::onFolderSelect(plat::GameObject& row) {
    const auto found = std::find(folderList.begin(), folderList.end(), &row);
    if (found == folderList.end())
        return;
    // A copy, not a reference: clearFolderList empties folderIds_ and destroys the row, so neither
    // may be used after it.
    const std::string id = folderIds_[std::size_t(found - folderList.begin())];
    clearFolderList();
    if (panelFolderList)
        panelFolderList->setActive(false);
    // Tested after the picker has closed, so a pick made with 3 viewers open still dismisses it
    // but adds nothing.
    if (!SaveData::instance || !cardParent || int(cardList.size()) >= MAX_VIEWERS)
        return;
    // The lookup leaves its result in SaveData's currentFolder, which is read straight after.
    SaveData::instance->getFolderByGUID(id);
    const FolderPtr folder = SaveData::instance->currentFolder;
    if (!folder)
        return; // the row outlived its folder
    plat::GameObject& viewer = gameObject().scene().instantiate(cardCloner, cardParent.get());
    plat::RectTransform::of(viewer).setLocalScale({1, 1, 1});
    viewer.setActive(true);
    cardList.emplace_back(&viewer);
    // The viewers share the width, so the new one is given its size before it draws its position bar.
    if (auto* layout = cardParent->get<plat::LayoutGroup>())
        layout->rebuildNow();
    if (MultiFolderCardItem* item = viewer.get<MultiFolderCardItem>())
        item->setup(folder, this);
    updateAddButton();
}

void MultiFolderCardMode::onFolderListCancel() {
    clearFolderList();
    if (panelFolderList)
        panelFolderList->setActive(false);
}

void MultiFolderCardMode::removeFolderFromList(plat::GameObject& viewer) {
    const auto found = std::find(cardList.begin(), cardList.end(), &viewer);
    if (found == cardList.end())
        return;
    // Taken out of the list before it is destroyed, so the count and names below no longer include
    // it. A viewer's own close request arrives here as well.
    cardList.erase(found);
    viewer.destroy();
    updateAddButton();
}

void MultiFolderCardMode::updateAddButton() {
    // References to viewers destroyed elsewhere go first; otherwise they would use up room and the
    // loop below would dereference them. After viewer 0 of 3 closes, the other two become 0 and 1.
    std::erase_if(cardList, [](const plat::Ref<plat::GameObject>& viewer) { return !viewer; });
    // Named by position, so a scenario can reach each one.
    for (std::size_t i = 0; i < cardList.size(); ++i)
        cardList[i]->setName("viewer " + std::to_string(i));
    const bool room = int(cardList.size()) < MAX_VIEWERS;
    if (addFolderButton)
        addFolderButton->setActive(room);
    // Once no viewer can be added, the viewers take the button's band too.
    if (cardParent) {
        plat::RectTransform& rect = plat::RectTransform::of(*cardParent);
        // The top edge is an offset from the parent's, so a negative value leaves the button's
        // band free and 0 fills it. The right edge keeps its value.
        rect.setOffsetMax({rect.offsetMax().x, room ? -addFolderButtonRoom : 0});
    }
    if (emptyHint)
        emptyHint->setActive(cardList.empty());
}

} // namespace vendrel
