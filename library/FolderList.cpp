// FolderList: building the folder tree's rows, expanding and collapsing them, opening and adding folders.
#include "library/FolderList.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "library/FolderChildList.h"
#include "library/ListItemInfo.h"
#include "library/ScrollBand.h"
#include "model/SaveData.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/Preferences.h"
#include "platform/text/Dates.h"
#include "ui/analytics/KPI.h"
#include "ui/animation/Tween.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/panels/PanelManager.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel::library {
namespace {

constexpr plat::Color sharedPublicColour{55 / 255.f, 217 / 255.f, 71 / 255.f, 225 / 255.f};
constexpr plat::Color notPublicColour{120 / 255.f, 201 / 255.f, 225 / 255.f, 1};

// "dddd-dd-dd dd?dd" with `separator` in place of the '?'.
bool matchesMinutes(std::string_view s, char separator) {
    static constexpr std::string_view shape = "0000-00-00 00?00";
    if (s.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Only the shape is tested, not the ranges, so month 19 passes here and is left to the
        // date parser. The cast is needed because isdigit is undefined for negative char values.
        const bool ok = shape[i] == '0' ? std::isdigit(static_cast<unsigned char>(s[i])) != 0
                                        : s[i] == (shape[i] == '?' ? separator : shape[i]);
        if (!ok)
            return false;
    }
    return true;
}

// Null both when the path leads nowhere and when the object there lacks the component, so template
// rows may leave parts out.
template <class T> T* childComponent(const plat::GameObject& row, std::string_view path) {
    const plat::GameObject* object = row.find(path);
    return object ? object->get<T>() : nullptr;
}

const Folder* findFolder(const vendrel::FolderList& folders, std::string_view id) {
    for (const FolderPtr& folder : folders) {
        if (!folder)
            continue;
        if (folder->id == id)
            return folder.get();
        if (folder->subfolders)
            if (const Folder* found = findFolder(*folder->subfolders, id))
                return found;
    }
    return nullptr;
}

void setLabel(const plat::GameObject& row, std::string_view path, std::string text) {
    if (auto* label = childComponent<plat::Label>(row, path))
        label->setText(std::move(text));
}

} // namespace

// Turns a stored UTC time into local time for display. With a clock nine hours ahead, 2024-03-05
// 14.07.59 is cut to 2024-03-05 14.07, gets its colon at position 13 and :00 at the end, and comes
// out as 2024-03-05 23:07. Text of another shape, an empty one included, gives an empty label.
std::string FolderList::createdText(std::string_view created) {
    // Only date, hour and minute are shown, so the seconds (of either time separator) are read as 00.
    std::string minutes(created.substr(0, 16));
    if (matchesMinutes(minutes, '.'))
        minutes[13] = ':';
    else if (!matchesMinutes(minutes, ':'))
        return {};
    const auto utc = plat::Dates::parse(plat::DateForm::Created, minutes + ":00");
    if (!utc)
        return {};
    const plat::CivilTime local = plat::Clock::current().toLocalCivil(plat::Clock::fromCivil(*utc));
    return plat::Dates::format(plat::DateForm::Created, local).substr(0, 16);
}

void FolderList::awake() {
    instance = this;
    plat::GameObject& spares = gameObject().scene().create("Row content spares", &gameObject());
    spares.setActive(false);
    spareParent_ = &spares;
}

void FolderList::start() {
    if (switchToggleDisplayFolderCreationDate)
        switchToggleDisplayFolderCreationDate->ON_SWITCH.subscribe(this, &FolderList::toggleDisplayCardCreationDate);
    if (minchoFontToggle)
        minchoFontToggle->ON_SWITCH.subscribe(this, &FolderList::toggleMincho);
    invoke("createList", 0.1);
}

void FolderList::onDestroy() {
    if (switchToggleDisplayFolderCreationDate)
        switchToggleDisplayFolderCreationDate->ON_SWITCH.unsubscribe(this, &FolderList::toggleDisplayCardCreationDate);
    if (minchoFontToggle)
        minchoFontToggle->ON_SWITCH.unsubscribe(this, &FolderList::toggleMincho);
    if (instance == this)
        instance = nullptr;
}

void FolderList::update() {
    if (scrollTween && !scrollTween->ended && scrollRectScript)
        scrollRectScript->setVerticalNormalizedPosition(scrollTween->value);
    cullRows();
}

void FolderList::cullRows() {
    if (!scrollRect || !rowParent)
        return;
    // Rows shown, hidden, made or moved since the last layout stand where the layout has yet to put them.
    if (rowParent->childrenVersion() != laidOutVersion_) {
        plat::Canvas::forceUpdateCanvases();
        laidOutVersion_ = rowParent->childrenVersion();
    }
    const plat::RectTransform& band = plat::RectTransform::of(*scrollRect);
    for (BuiltRow& built : built_) {
        const plat::GameObject* row = built.row.get();
        // A row's height of margin, so a row scrolled in has its content before it shows.
        const bool near =
            row && row->activeInHierarchy() && nearScrollBand(band, plat::RectTransform::of(*row), rowHeight);
        if (near && !built.content)
            attachContent(built);
        else if (!near && built.content)
            detachContent(built);
    }
}

void FolderList::toggleDisplayCardCreationDate(SwitchToggle&) {
    // A plain rebuild is enough: whether dates show is part of a row's look, so no row built under
    // the other setting is kept.
    createList();
}

void FolderList::toggleMincho(SwitchToggle& s) {
    if (minchoFontToggle != &s)
        return;
    destroyRows(built_); // every row's content takes the new font as it is made
    dropSpareContent();
    createList();
}

void FolderList::createList() {
    // The two lists of rows trade places, so neither is allocated again for a library of the same size.
    previousRows_.swap(built_);
    built_.clear();
    built_.reserve(previousRows_.size() + 1);
    Previous previous{previousRows_, byFolder_};
    list.clear();
    list.reserve(previous.rows.size() + 1);
    order_.reserve(previous.rows.size() + 1);
    const vendrel::FolderList* folders = SaveData::instance ? &SaveData::instance->folders : nullptr;
    if (folders && noFoldersMessage)
        noFoldersMessage->setActive(folders->empty());
    if (folders && !folders->empty() && (!rowParent || !cloner.build)) {
        plat::Log::warning("FolderList: no row template or no place for the rows");
        folders = nullptr;
    }
    if (folders) {
        const bool showDates = plat::Preferences::getInt(DATE_PREFERENCE_KEY, 0) == 1;
        for (std::size_t i = 0; i < folders->size(); ++i)
            if ((*folders)[i]) {
                bool changed = false;
                placeRow((*folders)[i], int(i), 0, {}, showDates, previous, changed);
            }
    }
    // A target below a closed folder has no row in this build; it opens all the same. One already open, as at its
    // row, is left for a later build.
    const Folder* target =
        folders && !leaveOpenTargetGuid.empty() ? findFolder(*folders, leaveOpenTargetGuid) : nullptr;
    if (target && !target->isOpen) {
        saveOpenFolder(leaveOpenTargetGuid, true);
        leaveOpenTargetGuid.clear();
    }
    destroyRows(previousRows_);
    orderRows();
    order_.clear();
    // Top-level rows show; below them a row shows while every folder above it is open. Kept rows under a kept
    // top-level row already show as they should.
    for (const BuiltRow& built : built_)
        if (built.look.depth == 0 && built.changed)
            built.childList->setDisplayed(built.childList->isOpen);
}

// Collects what a row displays, so a later build can tell whether it still fits. Anything added
// here has to be compared in RowLook::shows too, or kept rows will go on showing the old value.
FolderList::RowLook FolderList::lookOf(const Folder& folder, int depth, bool showDates) {
    RowLook look;
    look.name = folder.name.empty() ? LocalisationData::get("newFolder") : folder.name;
    look.created = showDates ? folder.created : std::string();
    look.cards = folder.cards ? folder.cards->size() : 0;
    look.subfolders = folder.subfolders ? folder.subfolders->size() : 0;
    look.depth = depth;
    look.showDates = showDates;
    // Having a share code is not enough; the folder must be public as well.
    look.shared = !folder.shareCode.empty() && folder.isPublic != 0;
    return look;
}

// Compares field by field with the folder and makes no RowLook of its own, which spares the string
// copies for each unchanged row. The creation date counts only while dates are shown, as lookOf
// leaves it empty otherwise.
bool FolderList::RowLook::shows(const Folder& folder, int atDepth, bool withDates) const {
    return depth == atDepth && showDates == withDates && cards == (folder.cards ? folder.cards->size() : 0) &&
           subfolders == (folder.subfolders ? folder.subfolders->size() : 0) &&
           shared == (!folder.shareCode.empty() && folder.isPublic != 0) && (!showDates || created == folder.created) &&
           (folder.name.empty() ? name == LocalisationData::get("newFolder") : name == folder.name);
}

// Finds the last build's row for a folder. An unchanged tree is met in the same order, so the next
// row usually fits without a search. If B is gone from A, B, C, D, then C misses, is looked up in
// the sorted index at position 2, and D fits directly again.
FolderList::BuiltRow* FolderList::Previous::find(const Folder& folder) {
    if (next < rows.size() && rows[next].folder == &folder)
        return &rows[next++];
    // Sorted by folder, then by position, so the first of a folder listed twice is found.
    const auto before = [](const std::pair<const Folder*, std::size_t>& a,
                           const std::pair<const Folder*, std::size_t>& b) {
        // std::less gives a total order even for pointers to unrelated objects, which the plain
        // operator does not promise.
        return a.first != b.first ? std::less<const Folder*>()(a.first, b.first) : a.second < b.second;
    };
    // The index is sorted at most once a build, on the first miss, so a build without misses never
    // pays for it.
    if (!indexed) {
        byFolder.clear();
        for (std::size_t i = 0; i < rows.size(); ++i)
            byFolder.emplace_back(rows[i].folder, i);
        std::sort(byFolder.begin(), byFolder.end(), before);
        indexed = true;
    }
    const auto found = std::lower_bound(byFolder.begin(), byFolder.end(), std::pair(&folder, std::size_t(0)), before);
    if (found == byFolder.end() || found->first != &folder)
        return nullptr;
    next = found->second + 1;
    return &rows[found->second];
}

FolderList::PlacedRow FolderList::placeRow(const FolderPtr& folderPtr, int index, int depth, Place place,
                                           bool showDates, Previous& previous, bool& changed) {
    const Folder& folder = *folderPtr;
    // A kept row is touched only where something changed, so an unchanged library costs little more than its walk.
    const std::size_t slot = built_.size();
    built_.emplace_back(); // in tree order, filled once the rows below are placed
    BuiltRow row;
    plat::GameObject* object = nullptr;
    // The row's own components end only with the row, so a live row is whole.
    if (BuiltRow* kept = previous.find(folder);
        kept && (object = kept->row.get()) && kept->isOf(folderPtr) && kept->look.shows(folder, depth, showDates)) {
        row = std::move(*kept);
        row.changed = false;
        kept->row = nullptr;
        kept->content = nullptr;
    } else {
        row = buildRow(folderPtr, lookOf(folder, depth, showDates));
        row.changed = true;
        object = row.row.get();
    }
    if (row.index != index) {
        row.index = index;
        object->setName("folder " + std::to_string(index) + "," + std::to_string(depth));
        row.info->index = index;
    }
    list.push_back(row.row);
    order_.push_back(object);

    const bool asBefore = !row.changed && row.parent == place.parent && row.position == place.position;
    row.parent = place.parent;
    row.position = place.position;

    bool open = folder.isOpen;
    if (!open && !leaveOpenTargetGuid.empty() && leaveOpenTargetGuid == folder.id) {
        open = true;
        saveOpenFolder(folder.id, true);
        leaveOpenTargetGuid.clear(); // serves one row of one build
    }
    // Rows are placed only below open rows, so this one shows: its sub-folders' rows are made while it is open, and
    // dropped once it is closed at a build; a folder that opens later has its rows made then (toggleDrillDown).
    const bool listsChildren = open && row.look.subfolders > 0;
    FolderChildList* childList = nullptr;
    std::size_t placed = 0;
    if (listsChildren) {
        // Only this list writes the rows' lists of children, so a list whose rows all stand where they stood is
        // left as it is, unread; from the first row that does not, it is written anew.
        const vendrel::FolderList& subfolders = *folder.subfolders;
        for (std::size_t j = 0; j < subfolders.size(); ++j) {
            if (!subfolders[j])
                continue;
            PlacedRow child = placeRow(subfolders[j], int(j), depth + 1, {row.row.handleId(), placed}, showDates,
                                       previous, row.changed);
            if (!childList && !child.asBefore) {
                childList = row.childList.get();
                childList->children.resize(placed);
            }
            if (childList)
                childList->children.push_back(std::move(child.row));
            ++placed;
        }
    }
    if (!childList && placed != row.childRows) {
        childList = row.childList.get();
        childList->children.resize(placed);
        row.changed = true; // rows below were dropped
    }
    row.childRows = placed;
    if (row.changed) // a row below was made again or dropped
        row.childList->refreshHierarchy();

    if (row.changed || row.open != open) {
        row.childList->isOpen = open;
        if (row.content)
            showOpenState(*row.content, open);
        row.open = open;
        row.changed = true;
    }
    changed = changed || row.changed;
    PlacedRow result{row.row, asBefore};
    built_[slot] = std::move(row);
    return result;
}

FolderList::BuiltRow FolderList::buildRow(const FolderPtr& folder, RowLook look) {
    plat::GameObject& row = gameObject().scene().create("folder", rowParent.get());
    // The list lays rows out by their own height. Rows are made only below open rows, so each shows once made.
    plat::RectTransform::of(row).setSizeDelta({0, rowHeight});
    BuiltRow built;
    built.folder = folder.get();
    built.alive = folder;
    built.row = &row;
    built.info = &row.add<ListItemInfo>();
    built.info->guid = folder->id;
    built.childList = &row.add<FolderChildList>();
    built.look = std::move(look);
    return built;
}

void FolderList::attachContent(BuiltRow& built) {
    plat::GameObject* content = nullptr;
    while (!content && !spareContent_.empty()) {
        content = spareContent_.back().get();
        spareContent_.pop_back();
    }
    if (content)
        content->setParent(built.row.get());
    else
        content = &gameObject().scene().instantiate(cloner, built.row.get());
    built.content = content;

    const RowLook& look = built.look;
    plat::RectTransform& rect = plat::RectTransform::of(*content);
    rect.setLocalScale({1, 1, 1});
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setOffsetMin({float(look.depth) * indentPerDepth, 0});
    rect.setOffsetMax({0, 0});
    // The label shows its text through the right-to-left fix itself, so it takes the name as stored.
    setLabel(*content, "InputField folder name/Placeholder", look.name);
    setLabel(*content, "Text card amount", std::to_string(look.cards));
    setLabel(*content, "Text folder amount", std::to_string(look.subfolders));
    setLabel(*content, "Text created", look.showDates ? createdText(look.created) : std::string());
    plat::GameObject* name = content->find("InputField folder name");
    plat::GameObject* created = content->find("Text created");
    if (name && created) {
        plat::RectTransform& nameRect = plat::RectTransform::of(*name);
        plat::RectTransform& createdRect = plat::RectTransform::of(*created);
        if (!branchOffsets_)
            branchOffsets_.emplace(nameRect.offsetMin().x, createdRect.anchoredPosition().x);
        const bool leaf = look.subfolders == 0;
        nameRect.setOffsetMin({leaf ? leafNameOffset : branchOffsets_->first, nameRect.offsetMin().y});
        createdRect.setAnchoredPosition(
            {leaf ? leafCreatedX : branchOffsets_->second, createdRect.anchoredPosition().y});
    }
    if (auto* share = childComponent<plat::Image>(*content, "Button folder share"))
        share->color = look.shared ? sharedPublicColour : notPublicColour;
    // Shown by the folder, as a closed row has no rows of its sub-folders yet.
    if (plat::GameObject* arrow = content->find("Button drilldown arrow"))
        arrow->setActive(look.subfolders > 0);
    showOpenState(*content, built.childList->isOpen);
}

void FolderList::detachContent(BuiltRow& built) {
    plat::GameObject* content = built.content.get();
    built.content = nullptr;
    if (!content || !spareParent_)
        return;
    content->setParent(spareParent_.get());
    spareContent_.emplace_back(content);
}

void FolderList::showOpenState(plat::GameObject& content, bool open) {
    if (plat::GameObject* arrow = content.find("Button drilldown arrow/Image"))
        plat::RectTransform::of(*arrow).setLocalEulerAngles({0, 0, open ? -90.f : 0.f});
}

void FolderList::dropSpareContent() {
    for (const auto& content : spareContent_)
        if (content)
            content->destroy();
    spareContent_.clear();
}

void FolderList::destroyRows(BuiltRows& rows) {
    for (BuiltRow& built : rows) {
        if (built.content)
            detachContent(built); // for the rows made next
        if (built.row)
            built.row->destroy();
    }
    rows.clear();
}

void FolderList::orderRows() {
    if (!rowParent)
        return;
    // Rows are the last children of their parent, in tree order; new rows were made at the end. The parent's list
    // is read in order, so only a row out of place is touched.
    const int first = rowParent->childCount() - int(order_.size());
    // Going upwards matters: moving a row into place i shifts only those after it, so the places
    // already dealt with stay right.
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (&rowParent->child(first + int(i)) != order_[i])
            order_[i]->setSiblingIndex(first + int(i));
}

void FolderList::toggleDrillDown(plat::GameObject& row) {
    auto* childList = row.get<FolderChildList>();
    const auto* info = row.get<ListItemInfo>();
    plat::GameObject* arrow = row.find("slider/Button drilldown arrow/Image");
    if (!childList || !info || !arrow)
        return;
    plat::RectTransform& rect = plat::RectTransform::of(*arrow);
    const bool expand = rect.localEulerAngles().z == 0;
    rect.setLocalEulerAngles({0, 0, expand ? -90.f : 0.f});
    childList->isOpen = expand;
    childList->setDisplayed(expand);
    saveOpenFolder(info->guid, expand);
    // A row first opened since the build has no rows below it yet; the build makes them and keeps the rest.
    const Folder* folder = SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
    if (expand && childList->children.empty() && folder && folder->subfolders && !folder->subfolders->empty())
        createList();
    cullRows(); // the rows shown now have their content in this frame
}

void FolderList::saveOpenFolder(const std::string& guid, bool open) {
    if (!SaveData::instance)
        return;
    SaveData::instance->getFolderByGUID(guid);
    if (SaveData::instance->currentFolder)
        SaveData::instance->currentFolder->isOpen = open;
}

void FolderList::onSelect(const ListItemInfo& listItemInfo) {
    if (!SaveData::instance)
        return;
    SaveData::instance->getFolderByGUID(listItemInfo.guid);
    // The card view opens only if there is a current folder after the lookup.
    if (SaveData::instance->currentFolder && PanelManager::instance)
        PanelManager::instance->openCardView(0);
}

void FolderList::onAdd(const std::string& foldername) {
    if (!SaveData::instance)
        return;
    SaveData::instance->addFolder(foldername);
    createList();
    // A routine needs an active object, so the scroll is skipped while the panel is hidden; the
    // folder and its row are made regardless.
    if (gameObject().activeInHierarchy())
        startRoutine(forceScrollDown());
    KPI::log("folder_created");
}

plat::Routine FolderList::forceScrollDown() {
    // Waits until the frame is over and then updates the canvases, so the scroll position is read
    // with the new row laid out.
    co_await plat::endOfFrame();
    plat::Canvas::forceUpdateCanvases();
    scrollRectScript = scrollRect ? scrollRect->get<plat::ScrollRect>() : nullptr;
    plat::Canvas::forceUpdateCanvases();
    // A tween left from an earlier add is removed first, or two would be running on this object at
    // once.
    Tween::removeExisting(gameObject());
    Tween& tween = gameObject().add<Tween>();
    scrollTween = &tween;
    // Starts from wherever the list stands now, so it does not jump when the tween begins; update
    // carries the values to the scroll component.
    const float from = scrollRectScript ? scrollRectScript->verticalNormalizedPosition() : 1;
    tween.tween(scrollSteps, from, 1, Tween::EXPO, Tween::NONE, Tween::NO_REVERSE);
}

} // namespace vendrel::library
