// MultiFolderCardMode: the multi-folder study panel: a folder picker over the whole tree and up to three small
// card viewers side by side, each on a folder of its own.
#pragma once
#include <string>
#include <vector>

#include "model/Folder.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace vendrel {

class MultiFolderCardMode : public plat::Component {
public:
    static constexpr int MAX_VIEWERS = 3;
    static constexpr float INDENT_PER_DEPTH = 40;

    // Scene values. Rows are named "folder <position>" in the picker's order. The row template makes "slider" with
    // "Text folder name", "Text folder number", "Text card count" and "Button view" under it, and binds the view button
    // to onFolderSelect with the row.
    plat::Template folderCloner;
    plat::Ref<plat::GameObject> folderRowParent; // where picker rows go
    plat::Template cardCloner;                   // makes one viewer object carrying a MultiFolderCardItem
    plat::Ref<plat::GameObject> cardParent;      // where viewers go
    plat::Ref<plat::GameObject> panelFolderList;
    plat::Ref<plat::GameObject> addFolderButton;
    float addFolderButtonRoom = 0; // how far the viewers keep below their parent's top while the button shows
    plat::Ref<plat::GameObject> emptyHint; // optional: shown while no viewer is open

    std::vector<plat::Ref<plat::GameObject>> folderList; // the picker rows, in tree order
    std::vector<plat::Ref<plat::GameObject>> cardList;   // the viewers, named "viewer <position>"

    // When the panel opens: every viewer redrawn from the library as it stands now.
    void refreshOnOpen();
    // Shows the picker.
    void addNewFolderToList();
    // A picker row's view button. The row's folder becomes the working folder and gets a viewer of its own.
    void onFolderSelect(plat::GameObject& row);
    void onFolderListCancel();
    // Closes a viewer of this panel; any other object is left alone.
    void removeFolderFromList(plat::GameObject& viewer);

    static void methods(plat::MethodTable<MultiFolderCardMode>& t) {
        t.add("refreshOnOpen", &MultiFolderCardMode::refreshOnOpen);
        t.add("addNewFolderToList", &MultiFolderCardMode::addNewFolderToList);
        t.add("onFolderListCancel", &MultiFolderCardMode::onFolderListCancel);
    }

protected:
    void start() override;

private:
    void displayFolderList();
    void addRows(const FolderList& folders, int depth);
    void clearFolderList();
    void updateAddButton();

    std::vector<std::string> folderIds_; // the run-time id of each picker row's folder
};

} // namespace vendrel
