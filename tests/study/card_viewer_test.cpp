// The card viewer: swipes, slides, progress, the empty deck, bookmarks, memo, tap flips and the colour filter.
#include "tests/study/ViewerFixture.h"

namespace vendrel::testing {
namespace {

using ::testing::ElementsAre;

// Drives the viewer with simulated pointer input, one step at a time, and records what it reports,
// so a test can look at the state between the press, the slide and the release.
class CardViewer : public ViewerFixture {
protected:
    // Presses in the middle of the screen and drags dx over `frames` frames, holding the pointer afterwards.
    void dragHeld(float dx, int frames = 4) {
        // The press gets a step of its own before any movement, so the viewer sees where the drag
        // began; dx is measured from this point.
        const plat::Vec2 from{540, 960};
        driver->input().press(from);
        driver->step();
        // The distance is split evenly: with dx = -100 and 4 frames the pointer passes x = 515,
        // 490, 465 and 440, with one step after each move.
        for (int i = 1; i <= frames; ++i) {
            driver->input().move({from.x + dx * float(i) / float(frames), from.y});
            driver->step();
        }
    }
    // Waits two steps longer than a slide lasts, so one started by the drag has ended before the
    // checks. When nothing slides, the wait is harmless.
    void releaseAndSettle() {
        driver->input().release();
        driver->step(CardGesture::cardMoveSpeed + 2);
    }
    std::vector<std::string> swipeStarts;
    int swipeEnds = 0;
    // To be called once in a test: a second call would add a second pair of listeners and every
    // swipe would be recorded twice.
    void listen() {
        // The view is copied into a string, so the record does not depend on how long the event's
        // own text lives.
        gesture->ON_SWIPE_START.subscribe([this](std::string_view d) { swipeStarts.emplace_back(d); });
        gesture->ON_SWIPE_END.subscribe([this](std::string_view) { ++swipeEnds; });
    }
};

TEST_F(CardViewer, SwipeFiresAtTheThresholdWhileHeldAndMovesOneCard) {
    useFolder(fronts({"a", "b", "c"}));
    open();
    listen();
    // One unit short of the threshold: 99 fires nothing even after the release, while the 100 of
    // the next drag fires with the pointer still down.
    dragHeld(-99);
    EXPECT_TRUE(swipeStarts.empty());
    releaseAndSettle();

    dragHeld(-100);
    EXPECT_THAT(swipeStarts, ElementsAre("left"));
    EXPECT_EQ(progress->text(), "2/3"); // shown as soon as the slide starts
    EXPECT_TRUE(gesture->isAnimating);
    // Lets the slide run out without releasing, so the move that follows tests the used-up press
    // and not merely the running animation. That move goes from x = 440 to 100, another 340 units
    // and more than three thresholds.
    driver->step(CardGesture::cardMoveSpeed + 2);
    driver->input().move({100, 960}); // dragging on moves no second card
    driver->step(2);
    EXPECT_EQ(swipeStarts.size(), 1u);
    releaseAndSettle();
    EXPECT_FALSE(gesture->isAnimating);
    EXPECT_FALSE(gesture->cardB->activeSelf());
    EXPECT_EQ(shownFront(), "b");
    EXPECT_EQ(swipeEnds, 1);

    // A positive dx goes back one card, from "b" to "a", and is reported as "right".
    dragHeld(150);
    releaseAndSettle();
    EXPECT_THAT(swipeStarts, ElementsAre("left", "right"));
    EXPECT_EQ(shownFront(), "a");
}

TEST_F(CardViewer, EndsOfTheDeckUseUpThePress) {
    useFolder(fronts({"a", "b"}));
    open();
    listen();
    dragHeld(120); // previous at the first card
    // Checked before the release: the refused swipe has already ended the press, so dragging on
    // cannot start another one.
    EXPECT_FALSE(gesture->isDown);
    releaseAndSettle();
    // Puts the viewer on index 1, the last of two cards, so the drag to the left has no next card
    // to reach.
    gesture->setSwipeIndex(1);
    gesture->setData(1);
    dragHeld(-120);
    releaseAndSettle();
    EXPECT_TRUE(swipeStarts.empty());
    EXPECT_EQ(shownFront(), "b");
}

TEST_F(CardViewer, PhoneFullScreenSwipesVertically) {
    useFolder(fronts({"a", "b"}));
    open();
    listen();
    gesture->setFullScreenMode(true);
    // Twice the distance that fires a swipe outside full screen, so only the direction can be the
    // reason for the silence.
    dragHeld(-200); // sideways: nothing
    releaseAndSettle();
    EXPECT_TRUE(swipeStarts.empty());
    driver->input().press({540, 900});
    driver->step();
    // y grows upward, so this is 110 units up in one step. The event keeps the name "left", the
    // same as for a sideways swipe to the next card, so listeners need not know the direction of
    // travel.
    driver->input().move({540, 1010}); // upward: next card
    driver->step();
    EXPECT_THAT(swipeStarts, ElementsAre("left"));
}

TEST_F(CardViewer, PositionIsClampedIntoTheDeck) {
    Folder& folder = useFolder(fronts({"a", "b", "c"}));
    open();
    gesture->setSwipeIndex(7); // e.g. a folder position while a filter shortens the deck
    gesture->setData(7);
    // In a deck of three, 7 is pulled back to 2, the last index; the progress counts from one and
    // therefore reads 3/3.
    EXPECT_EQ(gesture->swipeIndex(), 2);
    EXPECT_EQ(progress->text(), "3/3");
    gesture->setSwipeIndex(9);
    // A refresh brings a position past the end back too: 9 shows "c", the last card.
    gesture->refreshCurrent();
    EXPECT_EQ(shownFront(), "c");

    (*folder.cards)[0]->bookmarked = true;
    // The deck is built while card 0 is bookmarked, and the mark is then removed directly in the
    // model. No card passes the filter any more when the next index is looked for, and the search
    // must still end, at 0.
    gesture->onBookmarkedOnly();
    (*folder.cards)[0]->bookmarked = false;
    gesture->setSwipeIndex(0);
    gesture->assignNextAvailableSwipeIndex(); // every card filtered out
    EXPECT_EQ(gesture->swipeIndex(), 0);
}

TEST_F(CardViewer, OneCardLiftsTheLowerButtons) {
    useFolder(fronts({"a"}));
    open();
    EXPECT_EQ(plat::RectTransform::of(*gesture->gameObject().find("container/lower container")).anchoredPosition().y,
              40);
}

TEST_F(CardViewer, EmptyDeckShowsTheWarningAndHasNoShownCard) {
    Folder& folder = useFolder({Card{.front = "a", .colorID = 1}});
    open();
    filter->onColourPress(colourButton("5")); // no card has colour 5
    EXPECT_EQ(progress->text(), "0/0");
    EXPECT_FALSE(gesture->gameObject().find("container")->activeSelf());
    EXPECT_TRUE(gesture->noCardsWarning->activeSelf());
    // A filter that leaves nothing dims the upper group to 0.3 and blocks its input. The end of
    // this test shows the other case: an empty folder without a filter gives alpha 0.
    EXPECT_FLOAT_EQ(upper->alpha, 0.3f);
    EXPECT_FALSE(upper->interactable);
    EXPECT_EQ(gesture->shownCard(), nullptr);

    // The folder still holds a card, but the filtered deck does not, and it is the deck that
    // decides: the toggle must not mark a card the user cannot see.
    gesture->toggleBookmark();
    EXPECT_FALSE((*folder.cards)[0]->bookmarked);
    gesture->onEdit();
    EXPECT_EQ(editorCard, 1); // a new card

    useFolder({});
    open();
    EXPECT_FLOAT_EQ(upper->alpha, 0.3f); // the colour flag still counts as a filter
    // resetAll raises no change event, so the viewer is redrawn here by calling setData.
    filter->resetAll();
    gesture->setData(0);
    EXPECT_FLOAT_EQ(upper->alpha, 0);
}

TEST_F(CardViewer, ColourOutsideThePaletteShowsEntryZero) {
    Folder& folder = useFolder({Card{.front = "a", .colorID = -1}, Card{.front = "b", .colorID = 40},
                                Card{.front = "c", .colorID = 7}});
    open();
    gesture->setData(0);
    gesture->setSwipeIndex(1);
    gesture->setData(1);
    gesture->setSwipeIndex(2);
    gesture->setData(2);
    // Four entries for three cards: colour -1 gives 0 twice, once on opening and once from
    // setData(0), then 40 gives 0 and 7 gives 7.
    EXPECT_THAT(filled, ElementsAre(0, 0, 0, 7)); // opening showed the first card once more
    EXPECT_EQ((*folder.cards)[0]->colorID, 0);  // the -1 record is rewritten
    EXPECT_EQ((*folder.cards)[1]->colorID, 40); // any other stays as stored
}

TEST_F(CardViewer, BookmarkAndMemo) {
    Folder& folder = useFolder({Card{.front = "a", .memo = "note"}, Card{.front = "b"}});
    open();
    gesture->toggleBookmark();
    EXPECT_TRUE((*folder.cards)[0]->bookmarked);

    std::vector<std::string> toggles;
    gesture->ON_TOGGLE_COMMENT.subscribe([&](std::string_view v) { toggles.emplace_back(v); });
    gesture->toggleComment();
    gesture->toggleComment();
    // The event carries the new state as text, "1" for an opened memo and "0" for a closed one.
    EXPECT_THAT(toggles, ElementsAre("1", "0"));
    EXPECT_EQ(gesture->gameObject().find("container/card A/comment/Text memo")->get<plat::Label>()->text(), "note");
}

TEST_F(CardViewer, TapFlipSubscribesOnceAndRefusedTapsStillReport) {
    useFolder(fronts({"a"}));
    open();
    std::vector<CardFlip::State> flips;
    gesture->ON_FLIP.subscribe([&](CardFlip::State s) { flips.push_back(s); });
    CardFlip& flip = *gesture->cardA->get<CardFlip>();

    gesture->toggleFlipState(*gesture->cardA);
    gesture->toggleFlipState(*gesture->cardA); // refused: a flip runs
    EXPECT_TRUE(flip.ON_COMPLETE.hasListeners());
    // Two halves of the flip and four spare steps, so the completion handler has run.
    driver->step(2 * CardFlip::halfSteps + 4);
    EXPECT_FALSE(flip.ON_COMPLETE.hasListeners()); // the handler removed itself, and there was only one

    gesture->toggleComment(); // the memo overlay refuses the flip
    gesture->toggleFlipState(*gesture->cardA);
    EXPECT_FALSE(flip.ON_COMPLETE.hasListeners());
    // Three calls give three reports although two were refused. The one accepted flip led to Back
    // and nothing turned the card again, so the refused calls name Back as well.
    EXPECT_THAT(flips, ElementsAre(CardFlip::State::Back, CardFlip::State::Back, CardFlip::State::Back));
}

TEST_F(CardViewer, ColourFilterTogglesAndIgnoresStrayButtons) {
    useFolder({Card{.front = "a", .colorID = 3}, Card{.front = "b", .colorID = 1}, Card{.front = "c", .colorID = 3}});
    open();
    // Starts away from the first card, so the 0 expected below has to come from the colour press.
    gesture->setSwipeIndex(1);
    int changes = 0;
    filter->ON_CHANGE.subscribe([&] { ++changes; });

    filter->onColourPress(colourButton("3"));
    EXPECT_EQ(filter->settings[3], 1);
    EXPECT_FLOAT_EQ(colourButton("3").get<plat::Image>()->color.a, 1);
    EXPECT_THAT(deckFronts(), ElementsAre("a", "c"));
    EXPECT_EQ(gesture->swipeIndex(), 0);

    // Neither "x" nor "12" names a colour the filter accepts, so both presses leave the count of
    // changes at 1.
    filter->onColourPress(colourButton("x"));
    filter->onColourPress(colourButton("12"));
    EXPECT_EQ(changes, 1);

    // A second press on a colour clears its flag. With no flag left the filter lets all cards
    // through instead of none.
    filter->onColourPress(colourButton("3"));
    EXPECT_TRUE(filter->shouldShowAll());
    EXPECT_THAT(deckFronts(), ElementsAre("a", "b", "c"));

    filter->onColourPress(colourButton("1"));
    filter->resetAll();
    // The three changes are colour 3 on, colour 3 off and colour 1 on.
    EXPECT_EQ(changes, 3); // the reset raises nothing
    EXPECT_TRUE(filter->shouldShowAll());
    EXPECT_EQ(colourButton("1").get<plat::Image>()->color, (plat::Color{1, 1, 1, 0.01f}));

    filter->onColourPress(colourButton("1"));
    useFolder(fronts({"z"}), "other"); // another folder keeps the chosen colours
    open();
    EXPECT_TRUE(filter->isSet());
    // "z" does not have the chosen colour 1, so an empty deck proves that the filter still works
    // on the new folder and is not just remembered.
    EXPECT_TRUE(deckFronts().empty());
}

} // namespace
} // namespace vendrel::testing
