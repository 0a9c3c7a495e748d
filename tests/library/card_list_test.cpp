// The card list over the viewer: rows by deck, content near the viewport, taps, selection, the selected-card
// actions and the card drag.
#include <gtest/gtest.h>

#include <string>

#include "library/FolderCardList.h"
#include "library/ListItemObjectVisibility.h"
#include "library/MultiCardActionMenu.h"
#include "model/CardColourSettings.h"
#include "model/SaveData.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/store/Preferences.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"
#include "ui/panels/PanelManager.h"
#include "ui/pools/GenericPool.h"

namespace vendrel {
namespace {

// Builds a whole app from a generated library text, works it with taps, drags and frame steps, and
// reads the outcome from the object tree, the app's static instances and the stored data. Tests
// share a base fixture whose open() goes from the folder list through the viewer to the card list;
// derived fixtures change the deck size or screen height, or add the steps for acting on ticked
// cards. Settings that must apply when the rows are built are made before open(). Rows are
// addressed by their position in the list, and a card's front is its original index, so a string
// of fronts shows the deck's order at a glance.
const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string list = viewer + "Card list/";
const std::string rows = list + "Content/Scroll View/Viewport/Content/";
// Steps to let pass after an action that opens, closes or rebuilds something, before its result is
// read.
constexpr int settle = 40;

// Folder "A" (static id "a") of `count` cards "0", "1", ... with backs "b0", "b1", ...; folder "B" is empty.
std::string library(int count, const std::string& extra = "") {
    std::string cards;
    for (int i = 0; i < count; ++i)
        cards += std::string(i ? "," : "") + R"({"front":")" + std::to_string(i) + R"(","back":"b)" +
                 std::to_string(i) + R"(","colorID":")" + std::to_string(i % 12) + R"("})";
    // The extra text goes inside folder A's card array right after the last generated card, so it
    // must bring its own leading comma when count is above zero.
    return R"({"folders":[{"name":"A","staticID":"a","cards":[)" + cards + extra +
           R"(]},{"name":"B","staticID":"b","cards":[]}]})";
}

class CardListPanel : public ::testing::Test {
protected:
    // The app is built in the initialiser list, so the deck and the screen height are fixed before
    // a test body runs; derived fixtures choose them through this constructor.
    explicit CardListPanel(int cards = 8, int height = 1920, const std::string& extra = "")
        : app({.libraryText = library(cards, extra), .screenHeight = height}) {}

    // The list is reached by way of the viewer, so folder 0 is opened first and given time to
    // settle before the list button is tapped.
    void open() {
        app.step(10);
        app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider");
        app.step(settle);
        app.tap(viewer + "Title bar/Button card list");
        app.step(settle);
    }
    FolderCardList& cardList() { return *FolderCardList::instance; }
    const CardList& cards() { return *SaveData::instance->folders.at(0)->cards; }
    // Joins the fronts without a separator. This is clear for decks of up to ten cards, whose
    // fronts are single digits; from card 10 on, two cards could read as one.
    std::string fronts() {
        std::string out;
        for (const CardPtr& card : cards())
            out += card->front;
        return out;
    }
    void tick(int row) { app.tap(rows + std::to_string(row) + "/slider/selection pad"); }

    testing::Harness app;
};

TEST_F(CardListPanel, RowsFollowTheDeckAndTheCountNamesTheFilter) {
    // The key starts with folder A's static id. Both the filter and the bookmark are set before
    // open(), so the list is built filtered: one card of eight.
    plat::Preferences::setInt("a_bookmarks", 1);
    SaveData::instance->folders.at(0)->cards->at(3)->bookmarked = true;
    open();
    ASSERT_EQ(cardList().list.size(), 1u);
    EXPECT_EQ(app.text(list + "Content/Header/Text viewing"), "Viewing: 1/8");
    // Row 0 shows card 3, since rows are numbered by their place in the filtered deck and not by
    // the card's index in the folder.
    EXPECT_EQ(app.text(rows + "0/slider/card content/Image bg front/Text content front"), "3");
    EXPECT_TRUE(app.isVisible(list + "Content/Header/Options/ui_bookmarkedOnly"));
    EXPECT_FALSE(app.isVisible(rows + "0/slider/Button drag handle")); // a filtered deck cannot be reordered
}

TEST_F(CardListPanel, AColourOutsideThePaletteShowsEntryZero) {
    // One value below the palette and one above it, set before the rows take their colours. Row 2
    // keeps its valid id and shows that the fallback does not touch other rows.
    SaveData::instance->folders.at(0)->cards->at(0)->colorID = -1;
    SaveData::instance->folders.at(0)->cards->at(1)->colorID = 99;
    open();
    const plat::Color first = CardColourSettings::instance->colorSets[0].front;
    for (const char* row : {"0", "1"})
        EXPECT_EQ(app.find(rows + row + "/slider/Button view").get<plat::Image>()->color, first) << row;
    EXPECT_EQ(app.find(rows + "2/slider/Button view").get<plat::Image>()->color,
              CardColourSettings::instance->colorSets[2].front);
}

TEST_F(CardListPanel, ARowTapOpensItsCardAndABackTapShowsItsBack) {
    open();
    // The row's front half: the back half is the back text's own tap target.
    app.tapAt(app.screenCentre(rows + "4/slider/card content/Image bg front"));
    app.step(settle);
    EXPECT_EQ(CardGesture::instance->shownCard()->front, "4");
    EXPECT_TRUE(CardGesture::instance->canSwipe());
    EXPECT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Front);

    app.tap(viewer + "Title bar/Button card list");
    app.step(settle);
    // Tapping the back half of a row opens the same card turned over, where the front half above
    // opened it face up.
    app.tap(rows + "2/slider/card content/Image bg back");
    app.step(settle);
    EXPECT_EQ(CardGesture::instance->shownCard()->front, "2");
    EXPECT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Back);
}

TEST_F(CardListPanel, ClosingBeforeTheBuildCancelsIt) {
    app.step(10);
    app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider");
    app.step(settle);
    // No step lies between opening and closing, so the rows are still to be built when the list
    // closes. The list must stay empty even after the frames in which the build would have run.
    cardList().openInitial();
    cardList().close();
    app.step(settle);
    EXPECT_TRUE(cardList().list.empty());
    cardList().openInitial(); // and the next opening builds
    app.step(settle);
    EXPECT_EQ(cardList().list.size(), 8u);
}

TEST_F(CardListPanel, ReopeningAShortListKeepsItsRowsAndAnEmptyPoolIsTriedAgain) {
    open();
    // The row object's address tells a kept row from a rebuilt one, whose text would be the same.
    const plat::GameObject* firstRow = cardList().list.at(0).get();
    cardList().close();
    app.step(settle);
    app.tap(viewer + "Title bar/Button card list");
    app.step(2);
    EXPECT_EQ(cardList().list.at(0).get(), firstRow); // no rebuild for fewer than 100 cards
    app.step(settle);

    // A pool at its cap hands out nothing: rows stay without content until it can again.
    auto& pool = *app.find(list + "word list generic pool").get<GenericPool>();
    cardList().close();
    app.step(settle);
    // With a cap of two, two of the eight rows get content and the others stay empty without
    // failing. Once the cap is lifted with -1, a row that went without gets its content within a
    // few steps, with no reopening.
    pool.maxCreatable = 2;
    app.tap(viewer + "Title bar/Button card list");
    app.step(settle);
    int withContent = 0;
    for (const auto& row : cardList().listVisibles)
        withContent += row->hasContent();
    EXPECT_EQ(withContent, 2);
    pool.maxCreatable = -1;
    app.step(5);
    EXPECT_TRUE(cardList().listVisibles[5]->hasContent());
}

TEST_F(CardListPanel, TheBookmarkIconSavesAndShowsAtOnce) {
    open();
    const std::string mark = rows + "3/slider/icons/icon has bookmark";
    app.tap(mark);
    EXPECT_TRUE(cards()[3]->bookmarked);
    // The whole run of fields is searched for, so the test also holds the saved field order and
    // the bookmark's form as the text "True".
    EXPECT_NE(SaveData::instance->getSaveDataString().find(R"("front":"3","back":"b3","memo":"","bookmarked":"True")"),
              std::string::npos);
    EXPECT_EQ(app.find(mark + "/Image bookmarked/Image bookmark").get<plat::Image>()->color.b, 0.3160377f);
}

class ShortCardList : public CardListPanel {
protected:
    ShortCardList() : CardListPanel(3) {}
};

TEST_F(ShortCardList, HasNowhereToScroll) {
    open();
    cardList().moveToSpecificCardIndex(2);
    app.step();
    // rows ends in a slash for building child paths; cutting that last character gives the path of
    // the scrolled content itself. Three rows fit the screen, so asking for card 2 must leave the
    // content at 0.
    EXPECT_EQ(plat::RectTransform::of(app.find(rows.substr(0, rows.size() - 1))).anchoredPosition().y, 0.f);
}

// The backs switch: a first start stores "show backs"; switched off, rows show fronts alone; a stored 0, or no
// stored value when the list is built, means fronts alone; it hides while cards are ticked.
TEST_F(CardListPanel, TheBacksSwitchDecidesWhetherRowsShowTheBacks) {
    const std::string back = rows + "0/slider/card content/Image bg back";
    const std::string backs = list + "Content/Header/Show backs";
    open();
    // The fallback of -1 tells a missing value from a stored 0, which a fallback of 0 would hide.
    EXPECT_EQ(plat::Preferences::getInt(FolderCardList::SHOW_BACKS_KEY, -1), 1);
    EXPECT_TRUE(app.isVisible(back));
    app.tap(backs + "/Switch");
    app.step(settle);
    EXPECT_EQ(plat::Preferences::getInt(FolderCardList::SHOW_BACKS_KEY, -1), 0);
    EXPECT_FALSE(app.isVisible(back));
    EXPECT_TRUE(app.isVisible(rows + "0/slider/card content/Image bg front"));

    plat::Preferences::deleteKey(FolderCardList::SHOW_BACKS_KEY);
    // Rebuilds the list directly, without going through an opening, so the missing value is met by
    // the build itself.
    cardList().createList();
    app.step(settle);
    EXPECT_FALSE(app.isVisible(back));

    app.tap(list + "Content/Header/Button select");
    EXPECT_FALSE(app.isVisible(backs));
    app.tap(list + "Content/Header/Button cancel");
    EXPECT_TRUE(app.isVisible(backs));
}

TEST_F(CardListPanel, SelectionShowsConfirmOnlyWhileACardIsTicked) {
    open();
    const std::string confirm = list + "Content/Header/Button confirm";
    app.tap(list + "Content/Header/Button select");
    EXPECT_FALSE(app.isVisible(confirm));
    tick(2);
    EXPECT_TRUE(app.isVisible(confirm));
    app.tap(list + "Content/Header/Select all none/Button select none");
    EXPECT_FALSE(app.isVisible(confirm));
    app.tap(list + "Content/Header/Select all none/Button select all");
    EXPECT_TRUE(app.isVisible(confirm));
    app.tap(list + "Content/Header/Button cancel");
    EXPECT_EQ(cardList().mode, FolderCardList::Mode::Normal);
    // Leaving by cancel must clear the ticks as well as the mode, or the next selection would
    // begin with cards already chosen.
    EXPECT_FALSE(cardList().listVisibles[2]->isSelected);
}

// Tall enough for forty rows of content at once.
class TallCardList : public CardListPanel {
protected:
    TallCardList() : CardListPanel(60, 9000) {}
};

class LongCardList : public CardListPanel {
protected:
    // Sixty rows on the default screen height are more than fit, so there is something to scroll.
    LongCardList() : CardListPanel(60) {}
};

TEST_F(LongCardList, ADragRestingOnTheBottomZoneScrollsTheList) {
    open();
    auto* scroll = app.find(list + "Content/Scroll View").get<plat::ScrollRect>();
    // Both points are taken before the press, while the list is at rest, since they are screen
    // positions and the rows move once the list scrolls.
    const plat::Vec2 handle = app.screenCentre(rows + "1/slider/Button drag handle");
    const plat::Vec2 zone = app.screenCentre(list + "Content/Scroll View/Button scroll down card list");
    app.driver().input().press(handle);
    app.step();
    // The pointer travels in ten equal steps, one a frame, so the app sees a drag and not a single
    // jump; the last step lands exactly on the zone.
    for (int i = 1; i <= 10; ++i) {
        app.driver().input().move(handle + (zone - handle) * (float(i) / 10));
        app.step();
    }
    // Read once the pointer has arrived. The 30 steps that follow bring no movement, so a lower
    // value (1 is the top, 0 the bottom) comes from resting on the zone alone.
    const float before = scroll->verticalNormalizedPosition();
    app.step(30);
    EXPECT_LT(scroll->verticalNormalizedPosition(), before);
    app.driver().input().release(zone);
    app.step(2);
    // After the drag the zone must stop catching the pointer, or it would take the taps meant for
    // the rows beneath it.
    EXPECT_FALSE(app.find(list + "Content/Scroll View/Button scroll down card list").get<plat::Image>()->raycastTarget);
}

TEST_F(TallCardList, EveryRowInTheViewportHasContent) {
    open();
    app.step(10);
    const auto& view = plat::RectTransform::of(app.find(list + "Content/Scroll View"));
    const plat::Rect band = view.rect();
    int shown = 0;
    for (const auto& row : cardList().listVisibles) {
        // World corners run bottom-left, top-left, top-right, bottom-right, so 0 and 1 give a
        // row's lower and upper edge. Both are turned into the scroll view's own space to be
        // compared with its rectangle; a row that is partly inside counts as shown.
        const auto corners = plat::RectTransform::of(row->gameObject()).getWorldCorners();
        const auto bottom = view.inverseTransformPoint(corners[0]), top = view.inverseTransformPoint(corners[1]);
        if (top->y > band.yMin() && bottom->y < band.yMax()) {
            EXPECT_TRUE(row->hasContent()) << row->gameObject().name();
            ++shown;
        }
    }
    // Keeps the loop from passing with no row, or just a few, found in the viewport.
    EXPECT_GT(shown, 20);
}

TEST_F(TallCardList, ATickedRowScrolledAwayAndBackIsStillTicked) {
    open();
    app.tap(list + "Content/Header/Button select");
    tick(1);
    auto* scroll = app.find(list + "Content/Scroll View").get<plat::ScrollRect>();
    scroll->setVerticalNormalizedPosition(0);
    app.step(10);
    // Confirms that the row really gave its content up; otherwise the tick seen later would prove
    // nothing about restoring it.
    EXPECT_FALSE(cardList().listVisibles[1]->hasContent());
    scroll->setVerticalNormalizedPosition(1);
    app.step(10);
    ASSERT_TRUE(cardList().listVisibles[1]->hasContent());
    EXPECT_TRUE(app.isVisible(rows + "1/slider/selection pad/icon container/tick"));
    // Content is handed from row to row, so a neighbour that was not ticked must not show a tick
    // left over from another row.
    EXPECT_FALSE(app.isVisible(rows + "2/slider/selection pad/icon container/tick"));
}

class CardActionsMenu : public CardListPanel {
protected:
    void chooseTicked(std::initializer_list<int> ticked, const char* action) {
        open();
        choose(ticked, action);
    }
    // Works on a list that is already open, for tests that change something between opening and
    // choosing. It goes from select mode through the ticks and the confirm button to the named
    // action.
    void choose(std::initializer_list<int> ticked, const char* action) {
        app.tap(list + "Content/Header/Button select");
        for (const int row : ticked)
            tick(row);
        app.tap(list + "Content/Header/Button confirm");
        app.step(settle);
        app.tap(list + "Popup actions/panel/container/" + action);
        app.step(settle);
    }
    MultiCardActionMenu& menu() { return *app.find(list + "Panel move target").get<MultiCardActionMenu>(); }
    const Folder& folderB() { return *SaveData::instance->folders.at(1); }
};

TEST_F(CardActionsMenu, MoveCopiesInTickOrderAndRemovesFromTheSource) {
    chooseTicked({5, 1, 3}, "Button move");
    // Ticks are gathered in row order.
    EXPECT_EQ(menu().moveIndices, (std::vector<int>{1, 3, 5}));
    // Replaces the gathered order with an unsorted one, to show that the move follows the list of
    // indices: B receives "513", while the source loses the right three cards and keeps "02467",
    // whatever order they are removed in.
    menu().moveIndices = {5, 1, 3};
    // Rows are named by position, so a scenario can pick one: B is the second.
    app.tap(list + "Panel move target/Content/Scroll View/Viewport/Content/folder 1/slider/Button view");
    app.step(settle);
    EXPECT_EQ(app.floatingMessages(), std::vector<std::string>{"3 cards moved to “B”."});
    EXPECT_EQ(fronts(), "02467");
    ASSERT_EQ(folderB().cards->size(), 3u);
    EXPECT_EQ(folderB().cards->at(0)->front + folderB().cards->at(1)->front + folderB().cards->at(2)->front, "513");
    EXPECT_EQ(cardList().list.size(), 5u);
    EXPECT_EQ(cardList().mode, FolderCardList::Mode::Normal);
}

TEST_F(CardActionsMenu, AMoveWithoutItsTargetChangesNothing) {
    chooseTicked({1, 2}, "Button move");
    menu().applyToTarget("no such folder");
    EXPECT_EQ(fronts(), "01234567");
    // The mode is set by hand so that the second call is a move again and is refused because of
    // its target.
    menu().mode = MultiCardActionMenu::Mode::Move;
    menu().applyToTarget(SaveData::instance->folders.at(0)->id); // nor into its own folder
    EXPECT_EQ(fronts(), "01234567");
}

TEST_F(CardActionsMenu, DuplicatingIntoTheWorkingFolderAppendsCopies) {
    chooseTicked({0, 6}, "Button copy");
    menu().applyToTarget(SaveData::instance->folders.at(0)->id);
    app.step(settle);
    // The copies of cards 0 and 6 go to the end, at indices 8 and 9, and the originals stay in
    // place. The next line compares the pointers: a copy must be a card of its own, not a second
    // entry for the same one.
    EXPECT_EQ(fronts(), "0123456706");
    EXPECT_NE(cards()[8], cards()[0]);
}

TEST_F(CardActionsMenu, MoveAfterPutsTheTickedCardsAfterTheTarget) {
    chooseTicked({0, 2}, "Button move after");
    app.tap(list + "Panel move target/Content/Scroll View/Viewport/Content/4/slider/Button view");
    app.step(settle);
    // Without 0 and 2 the deck is 134567; the two go in after card 4, in their old order, which
    // gives 134, 02, 567.
    EXPECT_EQ(fronts(), "13402567");
}

TEST_F(CardActionsMenu, MoveAfterIsRefusedWhileAColourFilterIsOn) {
    open();
    // Set after the list is open, so its rows are all there to tick and the refusal comes from the
    // action itself. The popup then shows the icon of the filter that is on and not that of
    // shuffle.
    CardGesture::instance->showAllColours = false;
    choose({0}, "Button move after");
    EXPECT_TRUE(app.isVisible(list + "Popup filter active/panel/container/icons/icon colors"));
    EXPECT_FALSE(app.isVisible(list + "Popup filter active/panel/container/icons/icon shuffle"));
    EXPECT_EQ(menu().mode, MultiCardActionMenu::Mode::None);
    EXPECT_EQ(cardList().mode, FolderCardList::Mode::Select); // selection stays as it was
}

TEST_F(CardActionsMenu, DeletingTheLastCardsReturnsToTheFolders) {
    open();
    app.tap(list + "Content/Header/Button select");
    app.tap(list + "Content/Header/Select all none/Button select all");
    app.tap(list + "Content/Header/Button confirm");
    app.step(settle);
    app.tap(list + "Popup actions/panel/container/Button delete");
    app.step(settle);
    EXPECT_TRUE(cards().empty());
    // With no card left there is nothing to view, so the app goes back to the folders and takes
    // the card list off the screen.
    EXPECT_EQ(PanelManager::instance->mode, PanelManager::Mode::FoldersView);
    EXPECT_FALSE(app.isVisible(list + "Title bar"));
}

TEST_F(CardListPanel, DraggingARowMovesItsCardAndTheViewerFollows) {
    open();
    app.tap(rows + "2/slider/Button view"); // the viewer shows card 2
    app.step(settle);
    app.tap(viewer + "Title bar/Button card list");
    app.step(settle);
    // Down three rows and a little: the lower part of row 5, so card 2 goes after the card at 5.
    app.drag(rows + "2/slider/Button drag handle", 0, -FolderCardList::rowHeight * 3.1f, 10);
    app.step(settle);
    // Card 2 leaves first, which gives 0134567, and then goes in at index 5, behind card 5. The
    // viewer keeps to the card and not to the position, so its index goes from 2 to 5.
    EXPECT_EQ(fronts(), "01345267");
    EXPECT_EQ(CardGesture::instance->cardIndex(), 5);
    EXPECT_EQ(CardGesture::instance->shownCard()->front, "2");
    EXPECT_EQ(app.text(rows + "5/slider/card content/Image bg front/Text content front"), "2");
}

TEST_F(CardListPanel, ADragBackOntoItsOwnRowMovesNothing) {
    open();
    const std::string saved = SaveData::instance->getSaveDataString();
    // A twentieth of a row keeps the pointer over the row it started from, so the drag begins and
    // ends without a change of order.
    app.drag(rows + "1/slider/Button drag handle", 0, -FolderCardList::rowHeight * 0.05f, 4);
    app.step(settle);
    EXPECT_EQ(fronts(), "01234567");
}

} // namespace
} // namespace vendrel
