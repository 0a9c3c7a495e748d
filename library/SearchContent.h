// SearchContent: the search panel: finds cards whose front, back or memo holds the typed term, in the whole library
// (its folders each switchable) or in the working folder, and opens the viewer on a picked result.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace plat {
class InputField;
class Label;
} // namespace plat

namespace vendrel {

struct Card;
struct Folder;
class LibrarySnapshot;
class ListItemInfo;
class SnapshotSearch;
class SwitchToggle;
class TextMatcher;

class SearchContent : public plat::Component {
public:
    enum class SearchMode { All = 0, Front = 1, Back = 2, Comment = 3 };
    enum class SearchType { Front = 0, Back = 1, Comment = 2 };
    enum class SearchAccessMode { General = 0, Specific = 1 };
    static constexpr std::size_t maxListItemAmount = 100;
    static constexpr double searchDelay = 0.5;
    static constexpr std::string_view SEARCH_KEY_SUFFIX = "_search";
    static constexpr std::string_view CASE_SENSITIVE_KEY = "caseSensitiveSearch";
    // How long a frame spends scanning; a longer search goes on over the next frames, its rows made when it ends.
    static constexpr double scanSliceSeconds = 0.004;
    // A library of at least this many cards is searched over the snapshot of its last save on a thread of its own,
    // beside the frames; a smaller one within the call that asks.
    static constexpr std::size_t workerFromCards = 20000;
    // How long a frame spends copying the records for that thread, when no save's snapshot can be used.
    static constexpr double copySliceSeconds = 0.002;

    SearchContent();
    ~SearchContent() override;

    struct SearchResult {
        std::string stringContent; // the matched side as shown (right-to-left fixed)
        bool isBookmarked = false, hasMemo = false, hasPhoto = false;
        int index = 0; // the card's index in its folder
        std::string folderGuid, folderName;
        int colorID = 0;
        SearchType type = SearchType::Front;
    };

    // Scene values.
    plat::Ref<plat::InputField> input;
    plat::Template cloner; // a result row: "slider" with "Text content", "Text folder name", "Button view", icons
    plat::Ref<plat::GameObject> rowParent;
    plat::Ref<plat::Label> modeLabel;
    plat::Ref<plat::GameObject> noMatchNote; // says that a search found nothing
    plat::Ref<plat::GameObject> dropdownMenu, filtersButton;
    std::vector<plat::Ref<plat::GameObject>> buttonObjects; // by SearchMode, each with a child "Text"
    plat::Ref<SwitchToggle> caseSensitiveSwitch;
    plat::Template folderSearchFilterCloner; // "Text" and "Button switch"
    plat::Ref<plat::GameObject> folderSearchFilterParent;

    // Run-time state.
    std::vector<plat::Ref<plat::GameObject>> list, folderSearchFilterList;
    std::vector<SearchResult> cards;
    std::string searchTerm;
    bool didSelectSearchResult = false;
    SearchMode searchMode = SearchMode::All;
    SearchAccessMode searchAccessMode = SearchAccessMode::General;
    double scanSlice = scanSliceSeconds;
    std::size_t workerFrom = workerFromCards;

    void open();
    void openSpecificSearch();
    void close();
    void onSearchTermChange();
    void onModeChange(int mode);
    void toggleDropDownMenu();
    void onListItemSelection(); // the tapped row is the selected object's grandparent
    void pick(const ListItemInfo& info);
    void onSwitchChange(SwitchToggle& s);
    void searchInvoke();
    void searchSpecificInvoke();
    // Whether a search is still scanning; finishSearch() ends it at once (waiting for its thread) and makes its rows.
    bool searching() const { return scan_ || copy_ || worker_; }
    void finishSearch();

    // Whether the folder's own cards take part in the search of the whole library (by the folder's lasting id).
    static bool isSearched(const Folder& folder);
    static bool isSearched(std::string_view staticID);
    // The term as searched: NFC, without zero-width spaces, trimmed.
    static std::string normalisedTerm(std::string_view typed);

    static void methods(plat::MethodTable<SearchContent>& t) {
        t.add("open", &SearchContent::open);
        t.add("openSpecificSearch", &SearchContent::openSpecificSearch);
        t.add("close", &SearchContent::close);
        t.add("searchInvoke", &SearchContent::searchInvoke);
        t.add("searchSpecificInvoke", &SearchContent::searchSpecificInvoke);
        t.add("toggleDropDownMenu", &SearchContent::toggleDropDownMenu);
    }

protected:
    void start() override;
    void update() override; // goes on with a search still scanning
    void onDestroy() override;

private:
    struct Scan;
    void initialise();
    bool beginSearch(); // false for an empty term, after clearing the rows and dropping a scan under way
    // `wholeTree`: the folders' sub-folders are searched too, and switched-off folders' own cards are left out.
    void startScan(std::vector<std::shared_ptr<Folder>> folders, bool wholeTree);
    // Scans for up to `seconds` (all of it when negative); makes the rows when the search ends.
    void scanFor(double seconds);
    void matchCard(const Folder& folder, std::size_t index, const TextMatcher& matcher);
    void addResult(const Folder& folder, const Card& card, std::size_t index, SearchType type);
    // Starts the search of a large library: on a thread over its last save's snapshot, or over a copy of the records
    // made first over the frames when there is none to trust; false for a small library.
    bool startLargeSearch();
    void startWorker(std::shared_ptr<const LibrarySnapshot> snapshot);
    // When a save came after the search began, starts it anew on the newer records; true when it did.
    bool restartIfSaved();
    // Goes on copying the records for up to `seconds` (all when negative); then starts the thread on the copy.
    void copyFor(double seconds);
    // Takes the thread's results, as rows of the live records; when those changed since the snapshot was made,
    // the records are searched again on this thread instead.
    void takeWorkerResults();
    void createList();
    void destroyRows();
    void addFilterRows(const std::vector<std::shared_ptr<Folder>>& folders);
    void closeFilterMenu();

    std::unique_ptr<Scan> scan_; // the search under way on this thread; a new search replaces it
    struct Copy {
        std::shared_ptr<LibrarySnapshot> snapshot;
        std::size_t nextRoot = 0;
    };
    std::optional<Copy> copy_;               // or the records being copied for a thread
    std::unique_ptr<SnapshotSearch> worker_; // or on its own thread
    std::shared_ptr<const LibrarySnapshot> basis_; // the last save's snapshot when the search began; a newer one
                                                   // starts it anew
};

} // namespace vendrel
