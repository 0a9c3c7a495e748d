// CardGesture's deck: which cards the study options and the colour filter take, in what order, and the option
// buttons that change them.
#include "study/CardGesture.h"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_set>

#include "model/Folder.h"
#include "platform/gui/Image.h"
#include "platform/scene/Log.h"
#include "platform/store/Preferences.h"
#include "platform/text/Unicode.h"
#include "study/SettingsDisplayByColour.h"
#include "ui/analytics/KPI.h"
#include "ui/widgets/ButtonActiveColour.h"

namespace vendrel {

namespace {

const char* boolText(bool value) {
    return value ? "True" : "False";
}

} // namespace

// The option changes even without a working folder, but is then not saved. The key joins the
// folder's staticID and the suffix, so each folder keeps its own settings.
void CardGesture::store(bool& option, std::string_view suffix, bool on) {
    option = on;
    if (Folder* folder = workingFolder())
        plat::Preferences::setInt(folder->staticID + std::string(suffix), on ? 1 : 0);
}

// A missing folder, a missing key and a stored value other than 1 all read as off.
bool CardGesture::readOption(std::string_view suffix) const {
    Folder* folder = workingFolder();
    const std::string key = folder ? folder->staticID + std::string(suffix) : std::string();
    return folder && plat::Preferences::hasKey(key) && plat::Preferences::getInt(key) == 1;
}

void CardGesture::setButton(const plat::Ref<ButtonActiveColour>& button, bool on) {
    if (button)
        button->setStateByBoolean(on);
}

// Returns indices into the card list, in list order, not cards: with bookmarks on cards 1 and 4,
// the bookmark filter gives {1, 4}. Null colourFlags switches the colour test off; otherwise a
// colorID outside the palette is rejected before it can index the flags.
std::vector<int> CardGesture::takeCards(const CardList& cards, bool bookmarkedOnly, const int* colourFlags) {
    std::vector<int> taken;
    taken.reserve(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card& card = *cards[i];
        const bool colourOk =
            !colourFlags || (card.colorID >= 0 && card.colorID < PALETTE_SIZE && colourFlags[card.colorID] == 1);
        if ((!bookmarkedOnly || card.bookmarked) && colourOk)
            taken.push_back(int(i));
    }
    return taken;
}

// A Fisher-Yates shuffle: each pass swaps a random item among the first n into the last of those
// places, then shrinks the range. An item may be swapped with itself. Stopping at n > 1 leaves
// empty and one-item lists alone and keeps n - 1 from wrapping.
void CardGesture::Shuffle(std::vector<int>& list) {
    std::mt19937 rng(std::random_device{}());
    for (std::size_t n = list.size(); n > 1;) {
        const std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
        --n;
        std::swap(list[k], list[n]);
    }
}

std::vector<int> CardGesture::alphabeticalOrder(const CardList& cards, const std::vector<int>& taken, bool backs) {
    // The C locale means no culture was chosen: compare as the invariant (root) culture does, not by code point.
    const icu::Locale& current = icu::Locale::getDefault();
    const bool posix = std::string_view(current.getVariant()) == "POSIX";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(posix ? icu::Locale::getRoot() : current, status));
    // Without a collator the UTF-8 bytes of the text serve as the sort key, so sorting still
    // works, but by code point.
    if (U_FAILURE(status))
        collator.reset();

    // Sort keys go into one buffer and the sort moves only small records, so 100k cards sort in a few frames.
    struct Entry {
        // Offsets rather than pointers, because the shared buffer may move in memory while later
        // keys are appended.
        std::size_t offset, length;
        int cardIndex;
    };
    std::vector<Entry> entries;
    entries.reserve(taken.size());
    std::string keys;
    std::unordered_set<std::string> seen;
    seen.reserve(taken.size());
    icu::UnicodeString text;
    std::vector<uint8_t> sortKey(256);
    for (std::size_t p = 0; p < taken.size(); ++p) {
        const Card& card = *cards[std::size_t(taken[p])];
        const std::string& raw = backs ? card.back : card.front;
        // Composed and decomposed spellings of the same text must become one string here, or the
        // duplicate check below would miss them.
        std::string key = raw.empty() || plat::Unicode::isNfc(raw) ? raw : plat::Unicode::nfc(raw);
        // A repeated text gets its position in the taken list as a suffix, for sorting alone:
        // "cat" at positions 0 and 3 gives the keys "cat" and "cat_3". The card's own text is
        // untouched.
        if (!seen.insert(key).second) {
            plat::Log::info("Added _" + std::to_string(p) + " to " + key);
            key += "_" + std::to_string(p);
        }
        const std::size_t offset = keys.size();
        if (collator) {
            text = icu::UnicodeString::fromUTF8(key);
            int32_t size = collator->getSortKey(text, sortKey.data(), int32_t(sortKey.size()));
            // getSortKey returns the size it needs even when the buffer is too small, so a
            // 300-byte key grows the 256-byte buffer and is fetched again. The larger buffer then
            // serves the cards after it.
            if (size > int32_t(sortKey.size())) {
                sortKey.resize(std::size_t(size));
                size = collator->getSortKey(text, sortKey.data(), size);
            }
            keys.append(reinterpret_cast<const char*>(sortKey.data()), std::size_t(size));
        } else {
            keys += key;
        }
        entries.push_back({offset, keys.size() - offset, taken[p]});
    }
    // Stable: cards whose keys still compare equal keep their list order, and none is lost or repeated.
    const std::string_view all = keys;
    std::stable_sort(entries.begin(), entries.end(), [all](const Entry& a, const Entry& b) {
        // Views of char compare bytes as unsigned, which is the order ICU sort keys are made for.
        return all.substr(a.offset, a.length) < all.substr(b.offset, b.length);
    });
    std::vector<int> order;
    order.reserve(entries.size());
    for (const Entry& e : entries)
        order.push_back(e.cardIndex);
    return order;
}

// Rebuilds the deck in a fixed sequence: filter, shuffle, then sort or hand over to
// assignShuffleIndices. Callers must set the options first, and those that need a new position set
// it themselves, since swipeIndex_ is not touched here.
void CardGesture::applySettings() {
    Folder* folder = workingFolder();
    if (!folder)
        return;
    const SettingsDisplayByColour* filter = SettingsDisplayByColour::instance;
    // A missing filter counts as showing all colours, which also keeps the settings below from
    // being read through a null pointer.
    showAllColours = !filter || filter->shouldShowAll();
    const CardList none;
    const CardList& cards = folder->cards ? *folder->cards : none;
    std::vector<int> taken = takeCards(cards, bookmarkedOnly_, showAllColours ? nullptr : filter->settings.data());
    if (shuffle_)
        Shuffle(taken);
    // Sorting replaces the deck outright, without the same-cards check, and leaves
    // forceAssignIndicies as it was. A flag set while sorting is on therefore lasts until the
    // first unsorted build.
    if (alphabeticalOrder_) {
        shuffleIndices_ = alphabeticalOrder(cards, taken, backsFirst_);
        deckFolderId_ = folder->id;
    } else {
        assignShuffleIndices(std::move(taken));
    }
    // The flipped order is the same deck read backwards: {4, 1, 7} gives {7, 1, 4}. It must be
    // refreshed whenever shuffleIndices_ changes.
    postFlipShuffleIndices.assign(shuffleIndices_.rbegin(), shuffleIndices_.rend());
}

void CardGesture::assignShuffleIndices(std::vector<int> list) {
    Folder* folder = workingFolder();
    const std::string folderId = folder ? folder->id : std::string();
    // The flag works once. It lets an option button replace the order even though the set of cards
    // is unchanged.
    if (forceAssignIndicies) {
        forceAssignIndicies = false;
    } else if (!shuffleIndices_.empty() && deckFolderId_ == folderId && shuffleIndices_.size() == list.size()) {
        // Sorted copies compare membership without regard to order: a deck {2, 0, 1} and a new
        // list {0, 1, 2} match, so {2, 0, 1} stays. Indices are compared, not card contents.
        std::vector<int> oldSet = shuffleIndices_, newSet = list;
        std::sort(oldSet.begin(), oldSet.end());
        std::sort(newSet.begin(), newSet.end());
        if (oldSet == newSet) {
            // Same cards: keep the order so an edit does not reshuffle the deck.
            postFlipShuffleIndices.assign(shuffleIndices_.rbegin(), shuffleIndices_.rend());
            refreshCurrent();
            return;
        }
    }
    shuffleIndices_ = std::move(list);
    deckFolderId_ = folderId;
}

// Assigns the fields directly instead of going through store, so loading writes nothing back. The
// working folder must already be chosen, or every option reads as off.
void CardGesture::loadFilters() {
    shuffle_ = readOption("_shuffle");
    bookmarkedOnly_ = readOption("_bookmarks");
    backsFirst_ = readOption("_backsfirst");
    orderFlipped_ = readOption("_fliporder");
    alphabeticalOrder_ = readOption("_alphabetical");
    setButton(shuffleActiveColour, shuffle_);
    setButton(bookmarkedOnlyActiveColour, bookmarkedOnly_);
    setButton(backsFirstActiveColour, backsFirst_);
    setButton(flipOrderActiveColour, orderFlipped_);
    setButton(alphabeticalOrderActiveColour, alphabeticalOrder_);
}

void CardGesture::redisplayAtStart() {
    swipeIndex_ = 0;
    setData(swipeIndex_);
}

void CardGesture::optionChanged() {
    if (settingsNote)
        settingsNote->setActive(false);
    onFiltersUpdate();
}

void CardGesture::onShuffle() {
    setShuffle(!shuffle_);
    setButton(shuffleActiveColour, shuffle_);
    // applySettings sorts after it shuffles, so leaving the alphabetical option on would undo the
    // shuffle.
    setAlphabeticalOrder(false);
    if (alphabeticalOrderActiveColour)
        alphabeticalOrderActiveColour->setState(ButtonActiveColour::State::Inactive);
    // Shuffling leaves the set of cards the same, so without this assignShuffleIndices would keep
    // the old order, both when turning shuffle on and when turning it off.
    forceAssignIndicies = true;
    applySettings();
    redisplayAtStart();
    optionChanged();
    resetWordListGuid();
    KPI::log(std::string("shuffle ") + boolText(shuffle_));
}

void CardGesture::onBookmarkedOnly() {
    setBookmarkedOnly(!bookmarkedOnly_);
    setButton(bookmarkedOnlyActiveColour, bookmarkedOnly_);
    // No forced order here: a changed set of cards replaces the deck anyway, and if every card is
    // bookmarked the present order is kept.
    applySettings();
    redisplayAtStart();
    optionChanged();
    resetWordListGuid();
    KPI::log(std::string("display_bookmarked:") + boolText(bookmarkedOnly_));
}

void CardGesture::onBacksFirst() {
    setBacksFirst(!backsFirst_);
    setButton(backsFirstActiveColour, backsFirst_);
    updateBacksFirst();
    // The side shown first decides which text is sorted, so a sorted deck must be rebuilt; other
    // orders do not depend on it.
    if (alphabeticalOrder_) {
        applySettings();
        redisplayAtStart();
    }
    onFiltersUpdate();
    resetWordListGuid();
    KPI::log("display_backsFirst");
}

void CardGesture::onFlipOrder() {
    // The sorted deck stays until the next build; that build must not keep it.
    if (alphabeticalOrder_)
        forceAssignIndicies = true;
    setOrderFlipped(!orderFlipped_);
    setButton(flipOrderActiveColour, orderFlipped_);
    setAlphabeticalOrder(false);
    if (alphabeticalOrderActiveColour)
        alphabeticalOrderActiveColour->setState(ButtonActiveColour::State::Inactive);
    optionChanged();
    // Redraws at the same position instead of going back to the start, as the other order buttons
    // do.
    setData(swipeIndex_);
    resetWordListGuid();
}

void CardGesture::onAlphabeticalOrder() {
    setAlphabeticalOrder(!alphabeticalOrder_);
    setButton(alphabeticalOrderActiveColour, alphabeticalOrder_);
    setShuffle(false);
    if (shuffleActiveColour)
        shuffleActiveColour->setState(ButtonActiveColour::State::Inactive);
    setOrderFlipped(false);
    if (flipOrderActiveColour)
        flipOrderActiveColour->setState(ButtonActiveColour::State::Inactive);
    // Needed when sorting is switched off: a sorted deck {2, 0, 1} holds the same cards as the
    // list {0, 1, 2} and would otherwise be kept.
    forceAssignIndicies = true;
    applySettings();
    redisplayAtStart();
    optionChanged();
    resetWordListGuid();
    KPI::log(std::string("alphabetically ") + boolText(alphabeticalOrder_));
}

void CardGesture::turnOffShuffle() {
    // onShuffle is a toggle, so the check keeps this call from turning shuffle on. Going through
    // it also returns the viewer to the first position.
    if (shuffle_)
        onShuffle();
}

void CardGesture::onCardColourUpdated() {
    resetWordListGuid();
    // A new colour can move a card into or out of the colour filter, so the deck is rebuilt.
    applySettings();
}

void CardGesture::onDisplayByColourSettingsChange() {
    showAllColours = !SettingsDisplayByColour::instance || SettingsDisplayByColour::instance->shouldShowAll();
    applySettings();
    redisplayAtStart();
    optionChanged();
    KPI::log("filter_by_colour");
}

bool CardGesture::isFilterSet() const {
    return shuffle_ || bookmarkedOnly_ || backsFirst_ || orderFlipped_ || alphabeticalOrder_ ||
           (SettingsDisplayByColour::instance && SettingsDisplayByColour::instance->isSet());
}

void CardGesture::onFiltersUpdate() {
    if (filtersMenuButtons) {
        const bool set = isFilterSet();
        if (plat::GameObject* icon = filtersMenuButtons->find("Image icon"))
            if (ButtonActiveColour* colour = icon->get<ButtonActiveColour>())
                colour->setState(set ? ButtonActiveColour::State::Active : ButtonActiveColour::State::Inactive);
        if (plat::GameObject* tick = filtersMenuButtons->find("Image tick"))
            if (plat::Image* image = tick->get<plat::Image>())
                image->setEnabled(set);
    }
    // Runs even when there is no filter menu to update.
    run(hooks.forcedLanguageUpdate);
}

} // namespace vendrel
