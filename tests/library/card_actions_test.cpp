// The edits of the selected-card actions, by card position.
#include <gtest/gtest.h>

#include "library/CardActions.h"

namespace vendrel {
namespace {

// Checks the position-based card edits on bare lists, with no app running. numbered() gives each
// card its starting position as its front and fronts() joins them, so one string shows both which
// cards are left and their order.
CardList numbered(int count) {
    CardList cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(std::make_shared<Card>(Card{.front = std::to_string(i)}));
    return cards;
}

std::string fronts(const CardList& cards) {
    std::string out;
    for (const CardPtr& card : cards)
        out += card->front;
    return out;
}

TEST(CardActions, CopiesInTickOrderAndRemovesEachOnce) {
    CardList cards = numbered(6);
    const std::vector<int> ticked{5, 1, 3, 3, 9, -1}; // repeats and strays are dropped
    const CardList copies = CardActions::copies(cards, ticked);
    EXPECT_EQ(fronts(copies), "513");
    EXPECT_NE(copies[0], cards[5]); // copies, not the same cards
    // From 0 to 5, the valid ticks 5, 1 and 3 go once each, which leaves 0, 2 and 4.
    CardActions::remove(cards, ticked);
    EXPECT_EQ(fronts(cards), "024");
}

TEST(CardActions, MoveAfterKeepsTheFormerOrderAfterTheTarget) {
    const struct {
        std::vector<int> ticked;
        int target;
        const char* expected;
        bool moved;
    } cases[] = {
        {{0, 2}, 4, "134025", true},
        {{2, 0}, 4, "134025", true},
        {{4, 5}, 0, "045123", true},
        {{1}, 5, "023451", true},
        {{2, 4}, 4, "012345", false}, // a ticked card is no target
        {{1}, 6, "012345", false},
    };
    // In the first case, taking out 0 and 2 leaves 1345, and putting them back after card 4 gives
    // 134025.
    for (const auto& c : cases) {
        CardList cards = numbered(6);
        EXPECT_EQ(CardActions::moveAfter(cards, c.ticked, c.target), c.moved);
        EXPECT_EQ(fronts(cards), c.expected);
    }
}

TEST(CardActions, CardsWithEqualTextsAreTwoCards) {
    CardList cards = numbered(4);
    // Cards 0 and 3 now read the same, so the move has to tell them apart by position.
    cards[3]->front = "0";
    ASSERT_TRUE(CardActions::moveAfter(cards, {3}, 1));
    EXPECT_EQ(fronts(cards), "0102");
    EXPECT_EQ(cards.size(), 4u);
}

} // namespace
} // namespace vendrel
