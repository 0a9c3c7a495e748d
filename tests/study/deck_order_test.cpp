// Deck order: filtering, shuffle, alphabetical order, reversed order, the per-folder options and keep-or-replace.
#include <algorithm>

#include "tests/study/ViewerFixture.h"

namespace vendrel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Compares the whole message, so a line that merely contains the text does not count; the first
// half of the recorded pair is ignored.
bool logged(const plat::testing::LogRecorder& logs, const std::string& text) {
    return std::any_of(logs.lines.begin(), logs.lines.end(), [&](const auto& line) { return line.second == text; });
}

// Sorts a deck made of these texts and turns the returned indices back into fronts. Comparing
// texts instead of indices leaves equal cards free to come out in either order, while a lost or
// doubled card still shows.
std::vector<std::string> sortedFronts(const std::vector<std::string>& texts, bool backs = false) {
    CardList cards;
    // The indices handed to the sort, here 0 to n - 1, so the whole deck takes part.
    std::vector<int> taken;
    for (const std::string& text : texts) {
        taken.push_back(int(cards.size()));
        cards.push_back(std::make_shared<Card>(Card{.front = text, .back = "~" + text}));
    }
    std::vector<std::string> out;
    for (int i : CardGesture::alphabeticalOrder(cards, taken, backs))
        out.push_back(cards[std::size_t(i)]->front);
    return out;
}

TEST(AlphabeticalOrder, SortsByCultureAndKeepsEveryCard) {
    struct Case {
        std::vector<std::string> in, out;
    } cases[] = {
        {{"b", "\xC3\x81", "a", "c"}, {"a", "\xC3\x81", "b", "c"}}, // Á beside A, not after z as bytes would put it
        {{"apple", "b", "a", "apple"}, {"a", "apple", "apple", "b"}},
        // A suffixed repeat whose key equals another card's own text loses neither card.
        {{"a", "a", "a_1"}, {"a", "a", "a_1"}},
        {{"", "x", ""}, {"", "", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sortedFronts(c.in), c.out) << c.in.size();
}

TEST(AlphabeticalOrder, RepeatedKeyTakesItsPositionAsSuffix) {
    // Has to exist before the sort, or the lines it is to record would already be gone.
    plat::testing::LogRecorder logs;
    // Composed and decomposed é are one key once brought to NFC.
    sortedFronts({"apple", "x", "caf\xC3\xA9", "apple", "cafe\xCC\x81"});
    // The suffix is the zero-based position of the repeat in the input: the second "apple" stands
    // at 3 and the second "café" at 4. That one was typed in decomposed form but is logged
    // composed, so the key is normalised before the message is written.
    EXPECT_TRUE(logged(logs, "Added _3 to apple"));
    EXPECT_TRUE(logged(logs, "Added _4 to caf\xC3\xA9"));
}

TEST(AlphabeticalOrder, BacksFirstSortsByBacks) {
    CardList cards{std::make_shared<Card>(Card{.front = "a", .back = "z"}),
                   std::make_shared<Card>(Card{.front = "b", .back = "y"})};
    // Back "y" at index 1 comes before back "z" at index 0, giving 1, 0, while the fronts give 0,
    // 1. The two sides disagree, so sorting by the wrong one cannot go unnoticed.
    EXPECT_THAT(CardGesture::alphabeticalOrder(cards, {0, 1}, true), ElementsAre(1, 0));
    EXPECT_THAT(CardGesture::alphabeticalOrder(cards, {0, 1}, false), ElementsAre(0, 1));
}

TEST(DeckShuffle, GivesAFreshPermutationEachCall) {
    // With 50 entries, two fair shuffles agree once in 50! cases, so the inequality below does not
    // fail by chance.
    std::vector<int> base(50);
    for (int i = 0; i < 50; ++i)
        base[std::size_t(i)] = i;
    std::vector<int> first = base, second = base;
    CardGesture::Shuffle(first);
    CardGesture::Shuffle(second);
    EXPECT_NE(first, second);
    // Sorting undoes the shuffle: if the result equals the base again, no index was lost or
    // doubled.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, base);
}

TEST(DeckFilter, TakesBookmarkedAndChosenColours) {
    // Index 0 is bookmarked without a colour, 1 has only colour 3, 2 has a colour outside the
    // flags, and 3 is bookmarked and has colour 3.
    CardList cards{std::make_shared<Card>(Card{.bookmarked = true, .colorID = -1}),
                   std::make_shared<Card>(Card{.colorID = 3}), std::make_shared<Card>(Card{.colorID = 40}),
                   std::make_shared<Card>(Card{.bookmarked = true, .colorID = 3})};
    // One flag per colour number, with only 3 switched on. Passing a null pointer instead means no
    // colour filter at all, and then even -1 and 40 are taken.
    int flags[12] = {};
    flags[3] = 1;
    EXPECT_THAT(CardGesture::takeCards(cards, false, nullptr), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(CardGesture::takeCards(cards, true, nullptr), ElementsAre(0, 3));
    EXPECT_THAT(CardGesture::takeCards(cards, false, flags), ElementsAre(1, 3)); // -1 and 40 are left out
    // Both conditions must hold: 0 fails on colour, 1 on the bookmark and 2 on both, which leaves
    // 3.
    EXPECT_THAT(CardGesture::takeCards(cards, true, flags), ElementsAre(3));
}

using DeckOptions = ViewerFixture;

TEST_F(DeckOptions, ReadAndWrittenUnderTheFolderKey) {
    // Stored before the folder is opened, so that opening finds them. The keys are the folder's
    // own key, here "abc", followed by the name of the option.
    plat::Preferences::setInt("abc_shuffle", 1);
    plat::Preferences::setInt("abc_fliporder", 2); // only 1 is on
    useFolder(fronts({"a", "b"}));
    open();
    EXPECT_TRUE(gesture->shuffle());
    EXPECT_FALSE(gesture->orderFlipped());
    gesture->onBookmarkedOnly();
    // The default of -1 tells a value that was never written from a stored 0.
    EXPECT_EQ(plat::Preferences::getInt("abc_bookmarks", -1), 1);

    // Nothing is stored under "other", so its options are off; the ones of the first folder must
    // not carry over.
    useFolder(fronts({"a", "b"}), "other");
    open();
    EXPECT_FALSE(gesture->shuffle());
    EXPECT_FALSE(gesture->bookmarkedOnly());
}

TEST_F(DeckOptions, ReversedOrderStartsAtTheLastCard) {
    useFolder(fronts({"a", "b", "c"}));
    open();
    // The stored order a, b, c is turned round. The progress counts along the reversed deck, so
    // "c" is card 1 of 3.
    gesture->onFlipOrder();
    EXPECT_EQ(shownFront(), "c");
    EXPECT_EQ(progress->text(), "1/3");
}

TEST_F(DeckOptions, AlphabeticalExcludesShuffleAndReversedAndReturnsToStart) {
    useFolder(fronts({"c", "a", "b"}));
    open();
    gesture->onShuffle();
    // Moves away from the start, so the index 0 expected after sorting is a real return.
    gesture->setSwipeIndex(2);
    gesture->onAlphabeticalOrder();
    EXPECT_FALSE(gesture->shuffle());
    // The shuffle is switched off in the preferences as well; otherwise it would be back the next
    // time the folder opens.
    EXPECT_EQ(plat::Preferences::getInt("abc_shuffle", -1), 0);
    EXPECT_THAT(deckFronts(), ElementsAre("a", "b", "c"));
    EXPECT_EQ(gesture->swipeIndex(), 0);

    gesture->onBacksFirst(); // the backs are all empty, so their order is the stored one
    EXPECT_THAT(deckFronts(), ElementsAre("c", "a", "b"));
    // Turning the backs off sorts by the fronts again, which shows that the alphabetical order
    // stayed on in between.
    gesture->onBacksFirst();
    EXPECT_THAT(deckFronts(), ElementsAre("a", "b", "c"));
}

TEST_F(DeckOptions, ReversedAfterAlphabeticalRebuildsInStoredOrderNextTime) {
    useFolder(fronts({"c", "a", "b"}));
    open();
    gesture->onAlphabeticalOrder();
    // Turns the deck as it stands, a, b, c into c, b, a, and ends the alphabetical option at the
    // same time.
    gesture->onFlipOrder(); // the sorted deck, studied from its end
    EXPECT_FALSE(gesture->alphabeticalOrder());
    EXPECT_THAT(deckFronts(), ElementsAre("c", "b", "a"));
    // The rebuild starts from the stored order c, a, b and reverses it to b, a, c. An unchanged
    // set of cards normally keeps its order, so this case needs an exception.
    gesture->applySettings(); // same cards, yet the sorted order must not be kept
    EXPECT_THAT(deckFronts(), ElementsAre("b", "a", "c"));
}

TEST_F(DeckOptions, EditKeepsTheShuffledOrderAndADifferentSetReplacesIt) {
    std::vector<std::string> texts;
    for (int i = 0; i < 30; ++i)
        texts.push_back(std::to_string(i));
    Folder& folder = useFolder(fronts(texts));
    open();
    gesture->onShuffle();
    gesture->setSwipeIndex(5);
    const std::vector<int> order = gesture->shuffleIndices();
    (*folder.cards)[0]->front = "edited";
    // The order is a list of indices into the folder, so a changed text leaves it valid;
    // reshuffling here would throw the user to another card after every edit.
    gesture->refreshData();
    EXPECT_EQ(gesture->shuffleIndices(), order);
    EXPECT_EQ(gesture->swipeIndex(), 5);

    // Bookmarked only: one card swapped for another leaves the length but not the set.
    (*folder.cards)[1]->bookmarked = true;
    gesture->onBookmarkedOnly();
    EXPECT_THAT(gesture->shuffleIndices(), ElementsAre(1));
    (*folder.cards)[1]->bookmarked = false;
    (*folder.cards)[2]->bookmarked = true;
    // The deck goes from {1} to {2}. Both have one entry, so comparing lengths alone would keep
    // index 1, a card that no longer passes the filter.
    gesture->applySettings();
    EXPECT_THAT(gesture->shuffleIndices(), ElementsAre(2));
}

TEST_F(DeckOptions, ShuffleOffShowsStoredOrder) {
    std::vector<std::string> texts;
    for (int i = 0; i < 30; ++i)
        texts.push_back(std::to_string(i));
    useFolder(fronts(texts));
    open();
    gesture->onShuffle();
    const std::vector<int> first = gesture->shuffleIndices();
    // The second call switches the shuffle off and the third switches it on again, which must draw
    // a new order and not bring back the first.
    gesture->onShuffle();
    EXPECT_EQ(deckFronts(), texts);
    gesture->onShuffle();
    // Two fair shuffles of 30 cards agree once in 30! cases; the next check makes sure the new
    // order still holds every index once.
    EXPECT_NE(gesture->shuffleIndices(), first);
    EXPECT_THAT(gesture->shuffleIndices(), UnorderedElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                                                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                                                29));
}

} // namespace
} // namespace vendrel::testing
