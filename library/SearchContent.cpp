// SearchContent: matching runs over the stored texts; rows show them as displayed.
#include "library/SearchContent.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#include "library/FolderCardList.h"
#include "library/ListItemInfo.h"
#include "library/SnapshotSearch.h"
#include "library/TextMatcher.h"
#include "model/CardColourSettings.h"
#include "model/SaveData.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/Preferences.h"
#include "platform/text/Unicode.h"
#include "study/CardFlip.h"
#include "study/CardGesture.h"
#include "study/SettingsDisplayByColour.h"
#include "ui/analytics/KPI.h"
#include "ui/localisation/FontManager.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/UIMessagePool.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"
#include "ui/theme/ReadableInk.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

// Searches card texts for a typed term and turns the matches into tappable result rows. A small
// library or a single folder is read by a scan on the live tree, spread over frames; a large
// library is searched by a worker on a snapshot, which is first copied slice by slice when no
// usable one exists. All routes collect into cards and end in createList. update drives whichever
// of copy_, worker_ and scan_ is set, and beginSearch drops all three before a new search. A
// tapped row goes through pick, which opens its card in the viewer and closes the search.
constexpr plat::Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
constexpr plat::Color memoColour{168 / 255.f, 163 / 255.f, 144 / 255.f, 1};

plat::Label* labelAt(const plat::GameObject& row, std::string_view path) {
    const plat::GameObject* object = row.find(path);
    return object ? object->get<plat::Label>() : nullptr;
}

void setLabel(const plat::GameObject& row, std::string_view path, const std::string& text, plat::Color colour) {
    if (plat::Label* label = labelAt(row, path)) {
        label->setText(text);
        label->color = colour;
        if (FontManager::instance)
            FontManager::instance->setFont(*label);
    }
}

void setShown(const plat::GameObject& row, std::string_view path, bool shown) {
    if (plat::GameObject* object = row.find(path))
        object->setActive(shown);
}

} // namespace

// A walk of the tree in display order, a folder's own cards before its sub-folders. Each list and folder on the way
// is held, so an edit or delete between frames leaves the walk on records that live; positions are checked anew.
struct SearchContent::Scan {
    // One list on the path from the root to the current folder, with the position of the entry to
    // visit next. The stack of levels takes the place of recursion, so the walk can stop at the
    // end of a frame and go on later.
    struct Level {
        std::shared_ptr<const FolderList> list;
        std::size_t next = 0;
    };
    std::vector<Level> levels;
    bool wholeTree;
    TextMatcher matcher;
    FolderPtr folder; // whose cards are being read
    std::size_t card = 0;

    Scan(FolderList roots, bool wholeTree, std::string_view term, bool caseSensitive)
        : levels{{std::make_shared<const FolderList>(std::move(roots))}}, wholeTree(wholeTree),
          matcher(term, caseSensitive) {}

    // Moves to the next folder whose cards are searched; false at the end of the tree.
    bool nextFolder() {
        // Returning true with no folder set is normal: it happens for an empty entry or a folder
        // switched off in the filter, and the caller simply asks again. This keeps each call
        // short, so scanFor can watch its time.
        folder.reset();
        card = 0;
        while (!levels.empty() && levels.back().next >= levels.back().list->size())
            levels.pop_back();
        if (levels.empty())
            return false;
        // The position is advanced before a new level is pushed, since pushing may move the levels
        // in memory. When the walk returns to this level it continues with the next sibling.
        const FolderPtr next = (*levels.back().list)[levels.back().next++];
        if (!next)
            return true;
        // Sub-folders are queued even when the folder itself is filtered out, because each has its
        // own switch. Their cards still come after the folder's own, as the next call is made only
        // once those are read.
        if (wholeTree && next->subfolders)
            levels.push_back({next->subfolders});
        // A search within one folder ignores the filter, so the open folder is read even if it is
        // switched off for the general search.
        if (!wholeTree || isSearched(*next))
            folder = next;
        return true;
    }
};

SearchContent::SearchContent() = default;
SearchContent::~SearchContent() = default;

void SearchContent::start() {
    if (caseSensitiveSwitch)
        caseSensitiveSwitch->ON_SWITCH.subscribe(this, &SearchContent::onSwitchChange);
}

void SearchContent::onDestroy() {
    if (caseSensitiveSwitch)
        caseSensitiveSwitch->ON_SWITCH.unsubscribe(this, &SearchContent::onSwitchChange);
    // At exit the component is not freed: a search thread is stopped here, before the preferences it reads go.
    worker_.reset();
}

bool SearchContent::isSearched(const Folder& folder) {
    return isSearched(folder.staticID);
}

bool SearchContent::isSearched(std::string_view staticID) {
    const std::string key = std::string(staticID) + std::string(SEARCH_KEY_SUFFIX);
    // A folder without a stored choice is searched, so new folders take part by default; a stored
    // value other than 1 leaves the folder out.
    return !plat::Preferences::hasKey(key) || plat::Preferences::getInt(key) == 1;
}

// Composed form makes an e followed by a combining accent equal to the single accented letter.
// Trimming comes last, so that a space hidden behind a zero-width space at the start is removed
// too. A term of nothing but spaces ends up empty, which beginSearch treats as no search.
std::string SearchContent::normalisedTerm(std::string_view typed) {
    std::string term = plat::Unicode::nfc(typed);
    static constexpr std::string_view zeroWidthSpace = "\u200B";
    for (std::size_t at; (at = term.find(zeroWidthSpace)) != std::string::npos;)
        term.erase(at, zeroWidthSpace.size());
    return std::string(plat::Unicode::trim(term));
}

void SearchContent::open() {
    searchAccessMode = SearchAccessMode::General;
    if (filtersButton)
        filtersButton->setActive(true);
    initialise();
}

void SearchContent::openSpecificSearch() {
    // Results from another search are removed at once, so they are not on show while the delayed
    // search for this folder is still waiting.
    destroyRows();
    searchAccessMode = SearchAccessMode::Specific;
    if (filtersButton)
        filtersButton->setActive(false);
    initialise();
}

void SearchContent::initialise() {
    if (modeLabel)
        modeLabel->setText(LocalisationData::get("searchAll"));
    if (auto* fade = gameObject().get<PanelFade>())
        fade->open();
    didSelectSearchResult = false;
    KPI::log("show_search_view");
    onModeChange(0); // which also searches the term still in the input again
}

void SearchContent::close() {
    // A delayed search still waiting would otherwise start after the panel has closed. The running
    // jobs are dropped for the same reason, before the rows go.
    cancelInvoke();
    scan_.reset();
    copy_.reset();
    worker_.reset();
    if (auto* fade = gameObject().get<PanelFade>())
        fade->close();
    destroyRows();
    closeFilterMenu();
}

void SearchContent::onSearchTermChange() {
    // Each change cancels the waiting call, so a search starts only once typing has paused for
    // searchDelay.
    cancelInvoke();
    invoke(searchAccessMode == SearchAccessMode::General ? "searchInvoke" : "searchSpecificInvoke", searchDelay);
}

// Serves the case switch and the folder filter switches alike. A switch is a single deliberate
// tap, so the search runs without the typing delay.
void SearchContent::onSwitchChange(SwitchToggle&) {
    cancelInvoke();
    if (searchAccessMode == SearchAccessMode::General)
        searchInvoke();
    else
        searchSpecificInvoke();
}

// Drops any unfinished search and its results, and returns whether there is a term to look for.
// Rows of the previous search stay visible until createList replaces them, except for an empty
// term, which has no later step to remove them and so clears them here.
bool SearchContent::beginSearch() {
    scan_.reset();
    copy_.reset();
    worker_.reset();
    searchTerm = normalisedTerm(input ? input->text() : std::string());
    cards.clear();
    if (searchTerm.empty()) {
        destroyRows();
        if (noMatchNote)
            noMatchNote->setActive(false);
    }
    return !searchTerm.empty();
}

void SearchContent::searchInvoke() {
    if (beginSearch() && SaveData::instance && !startLargeSearch())
        startScan(SaveData::instance->folders, true);
}

// Returns false for a library small enough to scan directly, leaving the start to the caller.
// SaveData::instance must exist.
bool SearchContent::startLargeSearch() {
    const SaveData& data = *SaveData::instance;
    // Remembered so that restartIfSaved can tell whether a save has happened since the search
    // began.
    basis_ = data.latestSnapshot();
    if (data.getTotalCards() < workerFrom)
        return false;
    // A save that failed may have left records its snapshot does not hold.
    if (basis_ && data.lastSaveFailure == SaveData::SaveFailure::None)
        startWorker(basis_);
    else
        copy_ = Copy{std::make_shared<LibrarySnapshot>(), 0};
    return true;
}

void SearchContent::startWorker(std::shared_ptr<const LibrarySnapshot> snapshot) {
    // The flags are in the order front, back, comment, the same order takeWorkerResults uses to
    // read a hit's side.
    const auto compared = [this](SearchMode side) { return searchMode == SearchMode::All || searchMode == side; };
    worker_ = std::make_unique<SnapshotSearch>(
        std::move(snapshot), searchTerm, plat::Preferences::getInt(CASE_SENSITIVE_KEY, 0) == 1,
        std::array<bool, 3>{compared(SearchMode::Front), compared(SearchMode::Back), compared(SearchMode::Comment)},
        maxListItemAmount);
}

// Copies root folders until the time is up; a negative time means no limit. The clock is read
// after a folder is copied, so each call makes progress even when one folder takes longer than the
// slice. Once all roots are in, the copy is handed to a worker.
void SearchContent::copyFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const FolderList& roots = SaveData::instance->folders;
    try {
        // A root folder at a time, so a slice ends close to its time; copying on more threads only made the frames
        // wait for them on a busy machine.
        for (FolderList root(1); copy_->nextRoot < roots.size();) {
            root[0] = roots[copy_->nextRoot++];
            copy_->snapshot->addFolders(root);
            if (seconds >= 0 && Clock::now() >= until)
                return;
        }
    } catch (const std::bad_alloc&) {
        // A full copy may need more memory than there is. The partial one is released first, and
        // the search goes on as a scan of the live tree, which needs no copy.
        copy_.reset();
        startScan(roots, true);
        return;
    }
    std::shared_ptr<const LibrarySnapshot> copy = std::move(copy_->snapshot);
    copy_.reset();
    startWorker(std::move(copy));
}

void SearchContent::takeWorkerResults() {
    // Taken out of the member first, so that no finished worker is left for the next update,
    // whichever way this ends.
    const std::unique_ptr<SnapshotSearch> worker = std::move(worker_);
    const std::optional<std::vector<SnapshotSearch::Hit>> hits = worker->take();
    // Each hit is found again in the live tree by its place, and must still hold the text that matched.
    const auto addLive = [this](const SnapshotSearch::Hit& hit) {
        const FolderList* list = &SaveData::instance->folders;
        const Folder* folder = nullptr;
        // The path holds one index per level: 2 then 0 means the first sub-folder of the third
        // root folder. Each index is checked against the live list, which may have become shorter
        // since the snapshot.
        for (const std::uint32_t index : hit.path) {
            if (!list || index >= list->size() || !(*list)[index])
                return false;
            folder = (*list)[index].get();
            list = folder->subfolders.get();
        }
        if (!folder || !folder->cards || hit.card >= folder->cards->size() || !(*folder->cards)[hit.card])
            return false;
        const Card& card = *(*folder->cards)[hit.card];
        const std::string* sides[] = {&card.front, &card.back, &card.memo};
        // An edit can leave another card at the same place, or the same card with other text, so
        // the place alone proves nothing.
        if (*sides[hit.side] != hit.text)
            return false;
        addResult(*folder, card, hit.card, SearchType(hit.side));
        return true;
    };
    // One stale hit rejects the whole set, because the snapshot then no longer matches the tree
    // and may also lack cards that would match now.
    if (hits && SaveData::instance && std::all_of(hits->begin(), hits->end(), addLive)) {
        createList();
        return;
    }
    // Hits accepted before the stale one are already in cards and would appear twice after the new
    // scan.
    cards.clear();
    if (SaveData::instance)
        startScan(SaveData::instance->folders, true);
}

void SearchContent::searchSpecificInvoke() {
    if (!beginSearch())
        return;
    FolderList searched;
    if (SaveData::instance && SaveData::instance->currentFolder)
        searched.push_back(SaveData::instance->currentFolder);
    // With no folder open the list is empty, and the scan ends at once with no results.
    startScan(std::move(searched), false);
}

void SearchContent::startScan(FolderList folders, bool wholeTree) {
    scan_ = std::make_unique<Scan>(std::move(folders), wholeTree, searchTerm,
                                   plat::Preferences::getInt(CASE_SENSITIVE_KEY, 0) == 1);
    // A small library is searched within this call; a large one from the next frame on, so the frame that asked
    // (maybe with a slice of its own already) takes no more.
    if (!wholeTree || !SaveData::instance || SaveData::instance->getTotalCards() < workerFrom)
        scanFor(scanSlice);
}

bool SearchContent::restartIfSaved() {
    const SaveData* data = SaveData::instance;
    // Compares the snapshot objects themselves, so any newer snapshot restarts the search. A plain
    // scan is never restarted here, since it reads the live records anyway.
    if (!(copy_ || worker_) || (data && data->latestSnapshot() == basis_))
        return false;
    copy_.reset();
    worker_.reset();
    // The save may have brought the library below the worker's threshold, in which case a scan
    // takes over. Without save data the search is simply dropped, which also means copyFor can
    // rely on the instance.
    if (data && !startLargeSearch())
        startScan(data->folders, true);
    return true;
}

// Does one piece of work per frame. A copy that completes leaves a worker for later frames, and a
// worker whose hits no longer fit leaves a scan.
void SearchContent::update() {
    if (restartIfSaved())
        return;
    if (copy_)
        copyFor(copySliceSeconds);
    else if (worker_ && worker_->done())
        takeWorkerResults();
    else if (scan_)
        scanFor(scanSlice);
}

// Runs the search to its end within this call. The steps are separate tests, not alternatives,
// because each may set up the next: the copy starts a worker or a scan, and the worker's results
// may call for a scan.
void SearchContent::finishSearch() {
    restartIfSaved();
    if (copy_)
        copyFor(-1);
    if (worker_)
        takeWorkerResults();
    if (scan_)
        scanFor(-1);
}

void SearchContent::scanFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    constexpr std::size_t stepsBetweenClockReads = 256; // a card, or a move to the next folder
    Scan& scan = *scan_;
    for (std::size_t step = 0; cards.size() < maxListItemAmount; ++step) {
        // Reading the clock for each card would add cost, so it is read at steps 255, 511 and so
        // on. A slice that is cut short leaves scan_ in place, and the next one continues from the
        // same card.
        if (seconds >= 0 && step % stepsBetweenClockReads == stepsBetweenClockReads - 1 && Clock::now() >= until)
            return;
        // The card count is read again at each step, since cards may have been removed between
        // frames.
        if (scan.folder && scan.folder->cards && scan.card < scan.folder->cards->size())
            matchCard(*scan.folder, scan.card++, scan.matcher);
        else if (!scan.nextFolder())
            break;
    }
    // Reached at the end of the tree or when the result limit is met. The local reference is dead
    // from here on.
    scan_.reset();
    createList();
}

// A card can give up to three results, one for each text that matches, so the limit is tested for
// each side and not once per card.
void SearchContent::matchCard(const Folder& folder, std::size_t index, const TextMatcher& matcher) {
    const Card& card = *(*folder.cards)[index];
    const std::pair<const std::string*, SearchType> sides[] = {
        {&card.front, SearchType::Front}, {&card.back, SearchType::Back}, {&card.memo, SearchType::Comment}};
    for (const auto& [text, type] : sides) {
        if (cards.size() >= maxListItemAmount)
            break;
        // The modes are the result types shifted by one, as 0 stands for all sides: mode 2, the
        // back, accepts type 1.
        if (searchMode != SearchMode::All && int(searchMode) != int(type) + 1)
            continue;
        if (matcher.matches(*text))
            addResult(folder, card, index, type);
    }
}

void SearchContent::addResult(const Folder& folder, const Card& card, std::size_t index, SearchType type) {
    const std::string& text = type == SearchType::Front ? card.front : type == SearchType::Back ? card.back : card.memo;
    // The result holds copies of what a row shows, together with the folder's id and the card's
    // index in that folder, not in a shuffled or filtered deck.
    cards.push_back({RtlText::runRTLSupport(text), card.bookmarked, !card.memo.empty(),
                     !card.imageUriF.empty() || !card.imageUriB.empty(), int(index), folder.id, folder.name,
                     card.colorID, type});
}

void SearchContent::destroyRows() {
    for (const auto& row : list)
        if (row)
            row->destroy();
    list.clear();
}

void SearchContent::createList() {
    destroyRows();
    // The note needs a term as well as an empty result, so it does not appear before anything has
    // been typed.
    if (noMatchNote)
        noMatchNote->setActive(cards.empty() && !searchTerm.empty());
    if (cards.empty() || !cloner.build || !rowParent)
        return;
    plat::Scene& scene = gameObject().scene();
    for (std::size_t n = 0; n < cards.size(); ++n) {
        const SearchResult& result = cards[n];
        plat::GameObject& row = scene.instantiate(cloner, rowParent.get());
        plat::RectTransform::of(row).setLocalScale({1, 1, 1});
        row.setName("item " + std::to_string(n + 1));
        const ColorSet* colours =
            CardColourSettings::instance ? &CardColourSettings::instance->colorSetFor(result.colorID) : nullptr;
        // Comment results have a fixed colour of their own. Front and back take the card's colour
        // set, or white when no colour settings are loaded, and the text colour is then chosen to
        // suit the background.
        plat::Color background = memoColour;
        if (result.type != SearchType::Comment)
            background = colours ? (result.type == SearchType::Front ? colours->front : colours->back) : white;
        const plat::Color text = readableInk(background);
        if (const plat::GameObject* view = row.find("slider/Button view"))
            if (auto* image = view->get<plat::Image>())
                image->color = background;
        setLabel(row, "slider/Text content", result.stringContent, text);
        setLabel(row, "slider/Text folder name",
                 result.folderName.empty() ? LocalisationData::get("newFolder") : result.folderName, text);
        setShown(row, "slider/icons/Image bookmarked", result.isBookmarked);
        // A comment result already shows the comment as its text, so the icon is kept for matches
        // on the other sides.
        setShown(row, "slider/icons/Image comment", result.type != SearchType::Comment && result.hasMemo);
        setShown(row, "slider/icons/Image photo", result.hasPhoto);
        ListItemInfo* info = row.get<ListItemInfo>();
        if (!info)
            info = &row.add<ListItemInfo>();
        // These three values are all that pick needs to find the card again. A front match has an
        // empty param.
        info->index = result.index;
        info->guid = result.folderGuid;
        info->param = result.type == SearchType::Back ? "back" : result.type == SearchType::Comment ? "comment" : "";
        list.emplace_back(&row);
    }
}

void SearchContent::onModeChange(int mode) {
    static constexpr std::string_view keys[] = {"searchAll", "searchFront", "searchBack", "searchComment"};
    // A value out of range keeps the current mode, but the buttons are still painted and a search
    // is still scheduled.
    if (mode >= 0 && mode < 4) {
        searchMode = SearchMode(mode);
        if (modeLabel)
            modeLabel->setText(LocalisationData::get(keys[mode]));
    }
    const bool dark = plat::Preferences::hasKey("darkMode") && plat::Preferences::getInt("darkMode") == 1;
    for (std::size_t i = 0; i < buttonObjects.size(); ++i) {
        if (!buttonObjects[i])
            continue;
        // Buttons are matched to modes by position, so buttonObjects must be in the order all,
        // front, back, comment.
        const bool chosen = int(i) == int(searchMode);
        const plat::Color image = dark ? (chosen ? plat::Color{0, 0.7f, 0.6f, 1} : plat::Color{0.3f, 0.3f, 0.3f, 1})
                                       : (chosen ? white : plat::Color{0.6509804f, 0.6745098f, 0.69803923f, 1});
        const plat::Color text = readableInk(image);
        if (auto* graphic = buttonObjects[i]->get<plat::Image>())
            graphic->color = image;
        if (plat::Label* label = labelAt(*buttonObjects[i], "Text"))
            label->color = text;
    }
    onSearchTermChange();
}

void SearchContent::toggleDropDownMenu() {
    if (!dropdownMenu)
        return;
    if (dropdownMenu->activeSelf()) {
        closeFilterMenu();
        return;
    }
    dropdownMenu->setActive(true);
    // The rows are built anew at each opening, so they reflect folders added, renamed or removed
    // in the meantime.
    if (SaveData::instance)
        addFilterRows(SaveData::instance->folders);
}

// Adds a row for each folder, followed by the rows of its sub-folders. Names count within one
// level, so rows at different levels can share a name.
void SearchContent::addFilterRows(const std::vector<std::shared_ptr<Folder>>& folders) {
    if (!folderSearchFilterCloner.build || !folderSearchFilterParent)
        return;
    for (std::size_t j = 0; j < folders.size(); ++j) {
        const Folder& folder = *folders[j];
        // Made inactive, so the switch starts knowing its key and shows the stored state.
        plat::GameObject& row = gameObject().scene().instantiate(folderSearchFilterCloner, folderSearchFilterParent.get());
        row.setActive(false);
        row.setName("item " + std::to_string(j + 1));
        folderSearchFilterList.emplace_back(&row);
        // setLabel always sets a colour, so the label's present one is passed back to keep it.
        setLabel(row, "Text", folder.name.empty() ? LocalisationData::get("newFolder") : folder.name,
                 labelAt(row, "Text") ? labelAt(row, "Text")->color : black);
        if (plat::GameObject* button = row.find("Button switch"))
            if (auto* toggle = button->get<SwitchToggle>()) {
                // The same key that isSearched reads, so a flipped switch takes effect in the
                // search that onSwitchChange starts.
                toggle->preferenceKey = folder.staticID + std::string(SEARCH_KEY_SUFFIX);
                toggle->ON_SWITCH.subscribe(this, &SearchContent::onSwitchChange);
            }
        if (folder.subfolders)
            addFilterRows(*folder.subfolders);
        row.setActive(true);
    }
}

void SearchContent::closeFilterMenu() {
    for (const auto& row : folderSearchFilterList)
        if (row)
            row->destroy(); // the switch's subscription ends with it
    folderSearchFilterList.clear();
    if (dropdownMenu)
        dropdownMenu->setActive(false);
}

void SearchContent::onListItemSelection() {
    plat::EventSystem* events = plat::EventSystem::current();
    const plat::GameObject* tapped = events ? events->currentSelected() : nullptr;
    const plat::GameObject* row = tapped && tapped->parent() ? tapped->parent()->parent() : nullptr;
    if (const ListItemInfo* info = row ? row->get<ListItemInfo>() : nullptr)
        pick(*info);
}

// Opens the result's card in the viewer: the folder is made current, its saved options are
// applied, and the card's index is translated into a position in the resulting deck.
void SearchContent::pick(const ListItemInfo& info) {
    // Copies: the row goes with the list.
    const struct {
        int index;
        std::string guid, param;
    } picked{info.index, info.guid, info.param};
    if (FolderCardList::instance)
        FolderCardList::instance->close();
    // What hid the picked card is lifted, and the user is told, so the viewer never shows another card instead.
    std::string lifted;
    if (SettingsDisplayByColour::instance && !SettingsDisplayByColour::instance->shouldShowAll()) {
        SettingsDisplayByColour::instance->resetAll();
        lifted = "ui_searchLiftedColourFilter";
    }
    CardGesture* viewer = CardGesture::instance;
    if (viewer && SaveData::instance) {
        // Sets currentFolder as its result; if the id is no longer found, the return below leaves
        // the search panel open.
        SaveData::instance->getFolderByGUID(picked.guid);
        if (!SaveData::instance->currentFolder)
            return; // the folder went away since the search
        // The result's folder's own options, without shuffle; then the card is looked up in that deck.
        viewer->loadFilters();
        viewer->turnOffShuffle();
        viewer->applySettings();
        // The deck lists card indices in viewing order: in a deck of 4, 0, 2 the card with index 2
        // is at position 2, and index 3 gives -1. The deck is fetched at each call, so the result
        // is current after applySettings.
        const auto position = [viewer](int index) {
            const std::vector<int>& deck = viewer->deckInUse();
            const auto found = std::find(deck.begin(), deck.end(), index);
            return found == deck.end() ? -1 : int(found - deck.begin());
        };
        // The filter is lifted only if it is on and the card is missing, so a bookmarked result
        // leaves the setting alone.
        if (position(picked.index) < 0 && viewer->bookmarkedOnly()) {
            viewer->setBookmarkedOnly(false);
            viewer->applySettings();
            lifted = "ui_searchLiftedBookmarkedOnly";
        }
        const int k = std::max(0, position(picked.index));
        if (PanelManager::instance) {
            PanelManager::instance->openCardView(k);
        } else {
            viewer->setSwipeIndex(k);
            viewer->setData(k);
        }
        // The viewer would otherwise start on its usual side and not show the text that matched.
        // Both card views are turned.
        if (picked.param == "back") {
            for (const auto& view : {viewer->cardA, viewer->cardB})
                if (view)
                    if (auto* flip = view->get<CardFlip>())
                        flip->setStateImmediate(CardFlip::State::Back);
            if (viewer->hooks.forcedLanguageUpdate)
                viewer->hooks.forcedLanguageUpdate();
        }
        if (viewer->comment)
            if (auto* group = viewer->comment->get<plat::CanvasGroup>()) {
                const bool memo = picked.param == "comment";
                // Set in both directions, so a comment left open from an earlier card is hidden
                // when the match was on the front or back.
                group->alpha = memo ? 1.f : 0.f;
                group->blocksRaycasts = group->interactable = memo;
            }
        if (searchAccessMode == SearchAccessMode::Specific && FolderCardList::instance)
            FolderCardList::instance->moveToSpecificCardIndex(k);
    }
    if (!lifted.empty() && UIMessagePool::instance)
        UIMessagePool::instance->show(RtlText::runRTLSupport(LocalisationData::get(lifted)), plat::Color{1, 1, 1, 1},
                                      2.5f);
    // Set only when the pick went through; initialise clears it at the next opening.
    didSelectSearchResult = true;
    close();
}

} // namespace vendrel
