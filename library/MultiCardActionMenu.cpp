// MultiCardActionMenu: every action edits the working folder in place, saves, and rebuilds the card list.
#include "library/MultiCardActionMenu.h"

#include "library/CardActions.h"
#include "library/FolderCardList.h"
#include "model/SaveData.h"
#include "platform/gui/Button.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "study/CardGesture.h"
#include "ui/analytics/KPI.h"
#include "ui/localisation/FontManager.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/Popup.h"
#include "ui/panels/PanelFade.h"
#include "ui/theme/DarkModeInstantiatable.h"
#include "ui/messages/UIMessagePool.h"

namespace vendrel {
namespace {

// Turns a choice in the action menu into one edit of the working folder's cards. Move, duplicate
// and move-after first record a mode and open a list of target rows; a tap on a row leads through
// applyToTarget to the edit, while delete goes straight to it. The edits read the ticked cards
// from moveIndices, and a successful one ends in afterEdit, which saves, clears the target rows
// and refreshes the card list. Rows and their targets sit in two parallel vectors that must be
// filled and cleared together.
constexpr plat::Color unavailableText{0.7490196f, 0.7490196f, 0.7490196f, 1};

// Null when there is no save data or no folder is open, so callers test one pointer for both
// cases.
Folder* workingFolder() {
    return SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
}

// The folder with that run-time id, leaving the working folder as it was.
FolderPtr folderById(const std::string& id) {
    // The lookup delivers its result by replacing currentFolder, so the working folder and its
    // parent are held here and put back afterwards. Without that, the edit that follows would run
    // on the target instead of the folder whose cards are ticked. The caller must know that
    // SaveData::instance exists.
    SaveData& data = *SaveData::instance;
    const FolderPtr working = data.currentFolder, parent = data.currentFolderParent;
    data.getFolderByGUID(id);
    FolderPtr found = data.currentFolder;
    data.currentFolder = working;
    data.currentFolderParent = parent;
    return found;
}

void setLabel(const plat::GameObject& row, std::string_view path, const std::string& text) {
    if (const plat::GameObject* object = row.find(path))
        if (auto* label = object->get<plat::Label>()) {
            label->setText(text);
            if (FontManager::instance)
                FontManager::instance->setFont(*label);
        }
}

} // namespace

void MultiCardActionMenu::onMoveSelect() {
    mode = Mode::Move;
    if (FolderCardList::instance)
        FolderCardList::instance->closeActionConfirmation();
    openMoveMenu();
}

void MultiCardActionMenu::onDuplicateSelect() {
    mode = Mode::Duplicate;
    if (FolderCardList::instance)
        FolderCardList::instance->closeActionConfirmation();
    openMoveMenu();
}

void MultiCardActionMenu::onMoveAfterSelect() {
    const CardGesture* viewer = CardGesture::instance;
    // Any single one of these settings is enough to refuse the move, and the return below leaves
    // mode and the target list untouched.
    if (viewer && (viewer->shuffle() || !viewer->showAllColours || viewer->bookmarkedOnly() ||
                   viewer->orderFlipped() || viewer->alphabeticalOrder())) {
        // Positions in a reordered or filtered deck are not positions in the folder.
        if (filterActiveWarning) {
            // Every icon gets its state set, on or off, so icons left from an earlier warning do
            // not stay lit. The colour icon is inverted: it shows when some colours are hidden.
            const std::pair<const char*, bool> icons[] = {
                {"container/icons/icon shuffle", viewer->shuffle()},
                {"container/icons/icon bookmarkedOnly", viewer->bookmarkedOnly()},
                {"container/icons/icon flip", viewer->orderFlipped()},
                {"container/icons/icon alphabetical order", viewer->alphabeticalOrder()},
                {"container/icons/icon colors", !viewer->showAllColours}};
            const plat::GameObject* root =
                filterActiveWarning->panel ? filterActiveWarning->panel.get() : &filterActiveWarning->gameObject();
            for (const auto& [path, on] : icons)
                if (plat::GameObject* icon = root->find(path))
                    icon->setActive(on);
            filterActiveWarning->show();
        }
        return;
    }
    mode = Mode::MoveAfter;
    if (FolderCardList::instance)
        FolderCardList::instance->closeActionConfirmation();
    openMoveMenu();
}

void MultiCardActionMenu::onDeleteSelect() {
    if (FolderCardList::instance)
        FolderCardList::instance->closeActionConfirmation();
    deleteCards();
}

// Relies on openMoveMenu having checked rowParent and the cloner. A disabled row is still added to
// both vectors, so row positions and target positions keep matching.
plat::GameObject& MultiCardActionMenu::addRow(std::string name, std::string target, const std::string& text,
                                              std::string number, bool enabled) {
    plat::GameObject& row = gameObject().scene().instantiate(moveFolderItemCloner, rowParent.get());
    plat::RectTransform::of(row).setLocalScale({1, 1, 1});
    row.setName(std::move(name));
    setLabel(row, "slider/Text folder name", text);
    setLabel(row, "slider/Text folder number", number);
    if (!enabled) {
        if (plat::GameObject* view = row.find("slider/Button view"))
            if (auto* button = view->get<plat::Button>())
                button->interactable = false;
        if (plat::GameObject* label = row.find("slider/Text folder name"))
            if (auto* text = label->get<plat::Label>())
                text->color = unavailableText;
        // The grey holds in either look.
        if (auto* look = row.get<DarkModeInstantiatable>())
            look->labels.clear();
    }
    moveFolderItemList.emplace_back(&row);
    moveTargets.push_back(std::move(target));
    return row;
}

// Old rows go first, in case the menu is opened again without being closed. If the folder, its
// card list or the scene values are missing, the panel is not opened and the list stays empty.
void MultiCardActionMenu::openMoveMenu() {
    for (const auto& row : moveFolderItemList)
        if (row)
            row->destroy();
    moveFolderItemList.clear();
    moveTargets.clear();
    const Folder* folder = workingFolder();
    if (!folder || !folder->cards || !rowParent || !moveFolderItemCloner.build)
        return;
    if (mode == Mode::MoveAfter) {
        if (titleLabel)
            titleLabel->setText(LocalisationData::get("selectMoveAfterCard"));
        const CardList& cards = *folder->cards;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // A ticked card cannot be the card to move after, so its row is shown but disabled.
            // With cards 1 and 3 ticked out of five, rows 0, 2 and 4 can be tapped. The target is
            // the zero-based index, while the number shown starts at one.
            const bool ticked = std::find(moveIndices.begin(), moveIndices.end(), int(i)) != moveIndices.end();
            addRow(std::to_string(i), std::to_string(i), cards[i]->front, std::to_string(i + 1), !ticked);
        }
    } else {
        if (titleLabel)
            titleLabel->setText(LocalisationData::get(mode == Mode::Duplicate ? "selectDuplicateFolder"
                                                                               : "selectMoveFolder"));
        addFolderRows(SaveData::instance->folders, 0);
    }
    if (moveFolderSelectionMenu)
        moveFolderSelectionMenu->open();
}

// Adds each folder directly before its sub-folders, so the flat row list reads like the tree. Row
// names count through the whole list, but the numbers shown restart at each level: A with child B,
// followed by C, gives names 0, 1, 2 and numbers 1, 1, 2.
void MultiCardActionMenu::addFolderRows(const std::vector<std::shared_ptr<Folder>>& folders, int depth) {
    const Folder* working = workingFolder();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const Folder& folder = *folders[i];
        // Only a move rules out the working folder; duplicating into it is allowed, and its
        // sub-folders stay available in both modes.
        const bool enabled = !(mode == Mode::Move && &folder == working);
        // Named by position so a scenario can pick one; the id goes beside it.
        plat::GameObject& row = addRow("folder " + std::to_string(moveFolderItemList.size()), folder.id,
                                       folder.name.empty() ? LocalisationData::get("newFolder") : folder.name,
                                       std::to_string(i + 1) + ".", enabled);
        // The left edge moves in by 40 per level, so a folder two levels down starts at 80.
        if (plat::GameObject* slider = row.find("slider"))
            plat::RectTransform::of(*slider).setOffsetMin({float(depth) * indentPerDepth, 0});
        if (folder.subfolders)
            addFolderRows(*folder.subfolders, depth + 1);
    }
}

void MultiCardActionMenu::closeMoveFolderList() {
    if (moveFolderSelectionMenu)
        moveFolderSelectionMenu->close();
    for (const auto& row : moveFolderItemList)
        if (row)
            row->destroy();
    moveFolderItemList.clear();
    moveTargets.clear();
}

void MultiCardActionMenu::onApplyActionToFolderSelect() {
    plat::EventSystem* events = plat::EventSystem::current();
    const plat::GameObject* tapped = events ? events->currentSelected() : nullptr;
    const plat::GameObject* row = tapped && tapped->parent() ? tapped->parent()->parent() : nullptr;
    const auto found = std::find(moveFolderItemList.begin(), moveFolderItemList.end(), row);
    // The row is tested as well as the search result, because a null row could compare equal to an
    // emptied reference in the list. The position found in one vector picks the target in the
    // other.
    if (row && found != moveFolderItemList.end())
        applyToTarget(moveTargets[std::size_t(found - moveFolderItemList.begin())]);
}

void MultiCardActionMenu::applyToTarget(const std::string& target) {
    // The id is copied before any edit runs: target may refer into moveTargets, which afterEdit
    // clears through closeMoveFolderList.
    selectedFolderGuid = target;
    if (mode == Mode::MoveAfter) {
        if (const auto index = plat::Numbers::parseInt(target))
            moveAfter(*index);
    } else if (mode == Mode::Duplicate || mode == Mode::Move) {
        copyCards(mode == Mode::Move);
    }
    // With the mode cleared, a further call does nothing until an action is chosen again.
    mode = Mode::None;
}

void MultiCardActionMenu::copyCards(bool removeOriginals) {
    Folder* folder = workingFolder();
    if (!folder || !folder->cards)
        return;
    // The target is found first: without one nothing changes, so a move never loses a card it did not copy.
    const FolderPtr target = folderById(selectedFolderGuid);
    if (!target || (removeOriginals && target.get() == folder))
        return;
    // Copies are taken into a list of their own while moveIndices still fit the folder. This also
    // keeps duplicating into the working folder sound, since the list being extended is then not
    // the one being read.
    CardList made = CardActions::copies(*folder->cards, moveIndices);
    if (!target->cards)
        target->cards = std::make_shared<CardList>();
    target->cards->insert(target->cards->end(), made.begin(), made.end());
    SaveData::instance->changed(target);
    // Removal comes after the copies are in the target, and uses the same indices, which hold
    // because a move never has the working folder as target.
    if (removeOriginals)
        CardActions::remove(*folder->cards, moveIndices);
    KPI::log(removeOriginals ? "card_moved" : "card_duplicated");
    afterEdit(true);
    if (removeOriginals && UIMessagePool::instance)
        UIMessagePool::instance->show(
            LocalisationData::get("ui_movedToFolder",
                                  {{"<count>", std::to_string(made.size())},
                                   {"<name>", target->name.empty() ? LocalisationData::get("newFolder") : target->name}}),
            plat::Color{1, 1, 1, 1}, 2.5f);
}

void MultiCardActionMenu::moveAfter(int target) {
    Folder* folder = workingFolder();
    // When CardActions reports no change, nothing is saved and the target list stays open.
    if (!folder || !folder->cards || !CardActions::moveAfter(*folder->cards, moveIndices, target))
        return;
    afterEdit(false);
}

void MultiCardActionMenu::deleteCards() {
    Folder* folder = workingFolder();
    if (!folder || !folder->cards)
        return;
    CardActions::remove(*folder->cards, moveIndices);
    afterEdit(true);
    KPI::log("card_deleted");
}

// Common end of the edits; it expects the card list to be changed already, and SaveData::instance
// to exist. The viewer's index is reassigned before the save, and the target rows are dropped
// because their indices may no longer fit the folder.
void MultiCardActionMenu::afterEdit(bool refreshViewer) {
    const Folder* folder = workingFolder();
    // Read after the edit, so deleting or moving the last card counts as empty: the viewer is then
    // not refreshed, and the card list closes instead of showing no rows.
    const bool hasCards = folder && folder->cards && !folder->cards->empty();
    if (CardGesture* viewer = CardGesture::instance) {
        viewer->assignNextAvailableSwipeIndex();
        if (refreshViewer && hasCards)
            viewer->refreshData();
    }
    SaveData::instance->saveWorkingFolder();
    closeMoveFolderList();
    if (FolderCardList* list = FolderCardList::instance) {
        list->refresh();
        list->onMoveMultipleCardsCancel();
        if (!hasCards)
            list->close();
    }
}

} // namespace vendrel
