// Where dragged card and folder rows land, by the pointer's place in rows.
#include <gtest/gtest.h>

#include "library/DropRules.h"
#include "library/ImageVisibilityInScrollView.h"

namespace vendrel {
namespace {

// Row k - 1 (from 0) has its reference point at r = k.
TEST(CardDrop, FollowsTheRowThirdsAndTheCardsLeavingItsPlace) {
    constexpr int rows = 10;
    const struct {
        float r;
        int former;
        MovePosition position;
        int drop;
    } cases[] = {
        {6.1f, 2, MovePosition::BELOW, 5},  // lower part of row 5: after it, one less as card 2 leaves first
        {5.6f, 2, MovePosition::ABOVE, 4},  // top 30 % of row 5: just before it
        {5.79f, 2, MovePosition::ABOVE, 4}, // just above the 30 % line
        {5.8f, 2, MovePosition::BELOW, 5},  // on the line
        {3.0f, 5, MovePosition::BELOW, 3},  // lower part of row 2: right after card 2
        {0.2f, 4, MovePosition::ABOVE, 0},  // above the first row
        {3.0f, 2, MovePosition::NONE, 2},   // over its own row
    };
    for (const auto& c : cases) {
        const auto drop = DropRules::cardDrop(c.r, c.former, rows);
        EXPECT_TRUE(drop.changes) << c.r;
        EXPECT_EQ(drop.position, c.position) << c.r;
        EXPECT_EQ(drop.dropIndex, c.drop) << c.r;
    }
    EXPECT_FALSE(DropRules::cardDrop(11.4f, 2, rows).changes); // past the last row
}

TEST(FolderDrop, ThresholdsBelowAReferencePoint) {
    constexpr int rows = 6;
    const struct {
        float r;
        bool subFolders;
        MovePosition previous, expected;
    } cases[] = {
        {3.2f, true, MovePosition::NONE, MovePosition::IN},
        {3.2f, false, MovePosition::BELOW, MovePosition::BELOW}, // no drop into: the last result stands
        {3.4f, true, MovePosition::NONE, MovePosition::BELOW},
        {3.3f, true, MovePosition::NONE, MovePosition::IN},
        {3.31f, true, MovePosition::NONE, MovePosition::BELOW},
        {2.6f, true, MovePosition::NONE, MovePosition::ABOVE},  // the half row above row 3
        {3.0f, true, MovePosition::IN, MovePosition::ABOVE},    // on the point itself
        {3.005f, true, MovePosition::BELOW, MovePosition::BELOW}, // within 1 %: unchanged
        {3.01f, true, MovePosition::ABOVE, MovePosition::ABOVE},
        {0.2f, true, MovePosition::NONE, MovePosition::ABOVE}, // above the first row
    };
    for (const auto& c : cases) {
        const auto drop = DropRules::folderDrop(c.r, rows, c.previous, c.subFolders);
        EXPECT_TRUE(drop.changes) << c.r;
        EXPECT_EQ(drop.position, c.expected) << c.r;
    }
    EXPECT_EQ(DropRules::folderDrop(0.2f, rows, MovePosition::NONE, true).hoveredRow, 0);
    EXPECT_FALSE(DropRules::folderDrop(7.2f, rows, MovePosition::NONE, true).changes);
}

// Corners bottom-left, top-left, top-right, bottom-right of a box.
std::array<plat::Vec3, 4> box(float x, float y, float w, float h) {
    return {plat::Vec3{x, y, 0}, plat::Vec3{x, y + h, 0}, plat::Vec3{x + w, y + h, 0}, plat::Vec3{x + w, y, 0}};
}

TEST(ImageVisibility, NeedsACornerInsideTheViewport) {
    const auto viewport = box(0, 0, 100, 100);
    EXPECT_TRUE(ImageVisibilityInScrollView::overlaps(box(10, 10, 20, 20), viewport));
    EXPECT_TRUE(ImageVisibilityInScrollView::overlaps(box(90, -10, 20, 20), viewport)); // one corner in
    EXPECT_TRUE(ImageVisibilityInScrollView::overlaps(box(0, 80, 20, 20), viewport));   // left edge is inside
    EXPECT_FALSE(ImageVisibilityInScrollView::overlaps(box(10, 100, 20, 20), viewport)); // on the top edge only
    EXPECT_FALSE(ImageVisibilityInScrollView::overlaps(box(100, 10, 20, 20), viewport)); // on the right edge only
}

} // namespace
} // namespace vendrel
