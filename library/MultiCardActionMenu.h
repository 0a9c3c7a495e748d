// MultiCardActionMenu: the actions on the cards ticked in the card list: move or copy them into a folder, move them
// after another card, or delete them.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace plat {
class Label;
}

namespace vendrel {

struct Folder;
class PanelFade;
class Popup;

class MultiCardActionMenu : public plat::Component {
public:
    enum class Mode { None = 0, Move = 1, Duplicate = 2, Delete = 3, MoveAfter = 4 };
    static constexpr float indentPerDepth = 40;

    // Scene values.
    plat::Ref<PanelFade> moveFolderSelectionMenu; // the target list panel
    plat::Ref<plat::Label> titleLabel;            // its "Text title message"
    plat::Template moveFolderItemCloner;          // a target row: "slider" with its name, number, button and icon
    plat::Ref<plat::GameObject> rowParent;
    plat::Ref<Popup> filterActiveWarning; // its panel holds "container/icons/icon shuffle" and its siblings

    std::vector<plat::Ref<plat::GameObject>> moveFolderItemList;
    std::vector<std::string> moveTargets; // beside each row: a card index or a folder's run-time id
    std::vector<int> moveIndices; // card indices of the ticked cards, in list order
    std::string selectedFolderGuid;
    Mode mode = Mode::None;

    void onMoveSelect();
    void onDuplicateSelect();
    void onMoveAfterSelect();
    void onDeleteSelect();
    void onApplyActionToFolderSelect(); // the tapped target row is the selected object's grandparent
    void applyToTarget(const std::string& target);
    void openMoveMenu();
    void closeMoveFolderList();

    static void methods(plat::MethodTable<MultiCardActionMenu>& t) {
        t.add("onMoveSelect", &MultiCardActionMenu::onMoveSelect);
        t.add("onDuplicateSelect", &MultiCardActionMenu::onDuplicateSelect);
        t.add("onMoveAfterSelect", &MultiCardActionMenu::onMoveAfterSelect);
        t.add("onDeleteSelect", &MultiCardActionMenu::onDeleteSelect);
        t.add("closeMoveFolderList", &MultiCardActionMenu::closeMoveFolderList);
    }

private:
    void copyCards(bool removeOriginals);
    void moveAfter(int target);
    void deleteCards();
    void afterEdit(bool refreshViewer);
    void addFolderRows(const std::vector<std::shared_ptr<Folder>>& folders, int depth);
    // A row of the target list; `target` is what a tap on it hands to applyToTarget.
    plat::GameObject& addRow(std::string name, std::string target, const std::string& text, std::string number,
                             bool enabled);
};

} // namespace vendrel
