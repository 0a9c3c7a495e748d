// FolderList: the folders panel's list of the folder tree, one row per folder that can show: every top-level folder
// and, below an open folder, its sub-folders. Rows of a closed folder's sub-folders are made when it opens, so a
// build costs what the open part of the tree shows, whatever lies closed below it. A rebuild makes only the rows
// whose folder shows something new. A row is a bare placeholder; what it shows is attached while it lies near the
// viewport and handed on to another row when it leaves, so a rebuild costs little more than the walk of its rows.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Template.h"

namespace plat {
class ScrollRect;
}

namespace vendrel {

struct Folder;
class FolderChildList;
class ListItemInfo;
class SwitchToggle;
class Tween;

// Its own namespace, because the model already names the list of folders FolderList.
namespace library {

class FolderList : public plat::Component {
public:
    static constexpr std::string_view DATE_PREFERENCE_KEY = "displayFolderCreationDate";
    static constexpr float indentPerDepth = 40;
    static constexpr float leafNameOffset = 80; // a row without an arrow starts its name where the arrow would be
    static constexpr float leafCreatedX = 210;
    static constexpr int scrollSteps = 40;

    static inline FolderList* instance = nullptr;

    plat::Ref<plat::GameObject> scrollRect;        // scene value: the scroll view of the rows
    plat::Ref<plat::GameObject> noFoldersMessage;  // scene value, optional: shown instead of rows for an empty library
    plat::Template cloner; // scene value: makes one row's content ("slider") with the children named below
    float rowHeight = 168; // scene value
    plat::Ref<plat::GameObject> rowParent;         // scene value: where rows go (the list's content)
    std::vector<plat::Ref<plat::GameObject>> list; // every row of the current build, in pre-order
    plat::Ref<Tween> scrollTween;
    plat::Ref<plat::ScrollRect> scrollRectScript;                  // found by the first scroll to the top
    plat::Ref<SwitchToggle> switchToggleDisplayFolderCreationDate; // scene value
    plat::Ref<SwitchToggle> minchoFontToggle;                      // scene value, optional
    std::string leaveOpenTargetGuid; // a folder whose row the next build shows expanded (set by the folder drag)

    // Brings the rows in line with the library: rows whose folder shows the same are kept (renumbered and moved
    // into tree order), the others are made again, and rows of folders that are gone are destroyed.
    void createList();
    void refreshList() { createList(); }
    void toggleDisplayCardCreationDate(SwitchToggle& s);
    void toggleMincho(SwitchToggle& s);
    // Expands or collapses the row and remembers that in its folder (which becomes the working folder); a first
    // expand since the build makes the rows of the folder's sub-folders.
    void toggleDrillDown(plat::GameObject& row);
    // Opens the row's folder in the card viewer on its first card.
    void onSelect(const ListItemInfo& listItemInfo);
    // A new folder first in the tree, then the list rebuilt and scrolled to the top.
    void onAdd(const std::string& foldername);

    // A stored UTC creation text as local "yyyy-MM-dd HH:mm"; empty for a text that does not read.
    static std::string createdText(std::string_view created);

    static void methods(plat::MethodTable<FolderList>& t) {
        t.add("createList", &FolderList::createList);
        t.add("refreshList", &FolderList::refreshList);
        t.add("onAdd", &FolderList::onAdd);
    }

    // Attaches content to the shown rows near the viewport and takes it from the others (each frame, and at once
    // for a caller that needs a row's content now).
    void cullRows();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // What a row shows of its folder, apart from its position in the list.
    struct RowLook {
        std::string name, created;
        std::size_t cards = 0, subfolders = 0;
        int depth = 0;
        bool showDates = false, shared = false;
        // Whether a row made with this look shows the folder as it stands now.
        bool shows(const Folder& folder, int depth, bool showDates) const;
    };
    // A row and the parts a rebuild touches, so a kept row needs no lookups.
    struct BuiltRow {
        const Folder* folder = nullptr;
        std::weak_ptr<const Folder> alive; // tells the folder from a later one made at the same address
        plat::Ref<plat::GameObject> row;
        plat::Ref<ListItemInfo> info;
        plat::Ref<FolderChildList> childList;
        plat::Ref<plat::GameObject> content; // while the row lies near the viewport
        RowLook look;
        int index = -1;
        // Where the last build listed the row: its parent row (none for a top-level row) and its place among that
        // row's children; and how many children this row listed.
        plat::Object::Id parent;
        std::size_t position = 0, childRows = 0;
        bool open = false;
        bool changed = false; // in this build
        // Whether the row was made for this very folder; owners are compared, so no memory of theirs is read.
        bool isOf(const std::shared_ptr<Folder>& folder) const {
            return !alive.owner_before(folder) && !folder.owner_before(alive);
        }
    };
    using BuiltRows = std::vector<BuiltRow>;
    // The rows of the last build that the next may keep, found by folder. Folders mostly come in the order of the
    // last build, so the one after the last found is tried first, and the index is made only when one is not.
    struct Previous {
        BuiltRows& rows;
        std::vector<std::pair<const Folder*, std::size_t>>& byFolder; // positions in rows, sorted by folder
        std::size_t next = 0;
        bool indexed = false;
        BuiltRow* find(const Folder& folder);
    };

    // Where a row was placed in this build, and whether it is the one that stood there in the last.
    struct PlacedRow {
        plat::Ref<plat::GameObject> row;
        bool asBefore = false;
    };
    // The place of a row in its parent row's list of children.
    struct Place {
        plat::Object::Id parent;
        std::size_t position = 0;
    };

    static RowLook lookOf(const Folder& folder, int depth, bool showDates);
    // Keeps or makes the row of the folder and, while it is open, of its sub-folders; `changed` is set when any of
    // them was made, dropped, opened or closed, so their shown state is brought up to date.
    PlacedRow placeRow(const std::shared_ptr<Folder>& folder, int index, int depth, Place place, bool showDates,
                       Previous& previous, bool& changed);
    BuiltRow buildRow(const std::shared_ptr<Folder>& folder, RowLook look);
    void attachContent(BuiltRow& row);
    void detachContent(BuiltRow& row);
    static void showOpenState(plat::GameObject& content, bool open);
    // Content taken back from rows, kept inactive for the next; destroyed when the font changes.
    void dropSpareContent();
    void destroyRows(BuiltRows& rows);
    void orderRows();
    void saveOpenFolder(const std::string& guid, bool open);
    plat::Routine forceScrollDown();

    BuiltRows built_;        // the rows of the last build, in tree order
    BuiltRows previousRows_; // during a build, the rows of the one before; empty, with its room kept, after it
    std::vector<std::pair<const Folder*, std::size_t>> byFolder_; // Previous's index, its room kept
    // The rows of the build under way as objects, in tree order: checked alive as they are placed, read only
    // before the build returns.
    std::vector<plat::GameObject*> order_;
    std::vector<plat::Ref<plat::GameObject>> spareContent_;
    plat::Ref<plat::GameObject> spareParent_; // where spare content waits, inactive
    std::uint64_t laidOutVersion_ = 0;        // the rows' list as the last cull saw it laid out
    // The template's own placement of the name and the date, which leaf rows move.
    std::optional<std::pair<float, float>> branchOffsets_;
};

} // namespace library
} // namespace vendrel
