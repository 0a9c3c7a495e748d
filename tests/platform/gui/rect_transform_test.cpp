// Anchoring, world corners, screen-to-local conversion and the layout cache following changes up the tree.
#include <cmath>

#include "GuiTestSupport.h"

namespace guitest {
namespace {

// Checks how a RectTransform turns anchors, pivot, anchored position and size into corners in the
// world, and how screen points map back into the rectangle. The table runs one set of assertions
// over several layouts; the tests after it cover offsets, changes higher in the tree, setting a
// world position, and rectangles that cannot be hit. Computed positions are compared within this
// tolerance, because rotation and scaling leave small float errors.
constexpr float eps = 1e-3f;

// Takes a corner as Vec3 but compares only x and y, so depth never decides a result.
void expectNear(Vec3 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
}

// The table fills these fields by position, so their order matters. The size is added to the part
// of the parent the anchors span, and the position moves the pivot from the anchors' reference
// point. For "stretched with insets" the parent's 400 by 300 becomes 360 by 240, centred at (300 -
// 10, 350 - 10), which gives (110, 220) to (470, 460).
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec3 scale{1, 1, 1};
    float rotation = 0; // about z, degrees
    // These are the rectangle's own corners, not the extremes on screen: after the quarter turn
    // the bottom-left one has the larger x, 325 against 275.
    Vec2 worldBottomLeft, worldTopRight;
};

// The parent covers (100, 200) to (500, 500) on the screen.
// clang-format off
const AnchorCase anchorCases[] = {
    {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1, 1}, 0, {250, 325}, {350, 375}},
    {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1, 1, 1}, 0, {100, 200}, {500, 500}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {1, 1, 1}, 0, {110, 220}, {470, 460}},
    {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 60}, {1, 1, 1}, 0, {110, 430}, {490, 490}},
    {"bottom-right corner", {1, 0}, {1, 0}, {0, 0}, {5, 5}, {20, 10}, {1, 1, 1}, 0, {505, 205}, {525, 215}},
    {"scaled", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {2, 0.5f, 1}, 0, {200, 337.5f}, {400, 362.5f}},
    // A quarter turn anticlockwise: the local bottom-left corner lands at the lower right.
    {"turned", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1, 1}, 90, {325, 300}, {275, 400}},
};
// clang-format on

class AnchorTest : public GuiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, WorldCornersAndScreenPoints) {
    const AnchorCase& c = GetParam();
    GameObject& parent = box("parent", *canvas, {100, 200, 400, 300});
    RectTransform& rect = RectTransform::of(scene.create("child", &parent));
    rect.setAnchorMin(c.anchorMin);
    rect.setAnchorMax(c.anchorMax);
    rect.setPivot(c.pivot);
    rect.setAnchoredPosition(c.position);
    rect.setSizeDelta(c.size);
    rect.setLocalScale(c.scale);
    rect.setLocalEulerAngles({0, 0, c.rotation});

    const auto corners = rect.getWorldCorners();
    expectNear(corners[0], c.worldBottomLeft, "bottom-left");
    expectNear(corners[2], c.worldTopRight, "top-right");

    // A screen point maps back into the rectangle, and points just outside it are outside.
    const Rect local = rect.rect();
    const Vec2 screen = rect.localToScreen(local.center());
    const std::optional<Vec2> back = rect.screenToLocal(screen);
    // Stops the test here when the point has no mapping, since the lines below dereference the
    // optional.
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, local.center().x, eps);
    EXPECT_NEAR(back->y, local.center().y, eps);
    EXPECT_TRUE(rect.containsScreenPoint(screen));
    // The step outside is one unit in the rectangle's own space, so the check also works when it
    // is turned. In the "scaled" case it is two units on the screen here, and half a unit in the
    // check below.
    EXPECT_FALSE(rect.containsScreenPoint(rect.localToScreen({local.xMax() + 1, local.center().y})));
    EXPECT_FALSE(rect.containsScreenPoint(rect.localToScreen({local.center().x, local.yMin() - 1})));
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorTest, ::testing::ValuesIn(anchorCases), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest wants letters, digits and underscores in these names, so "bottom-right corner"
    // becomes "bottom_right_corner". Two cases that differ only in punctuation would clash. The
    // cast is needed because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

using RectTransformTest = GuiTest;

TEST_F(RectTransformTest, OffsetsMoveOneEdgeEach) {
    GameObject& parent = box("parent", *canvas, {100, 200, 400, 300});
    RectTransform& rect = RectTransform::of(scene.create("child", &parent));
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setSizeDelta({0, 0});
    rect.setOffsetMin({10, 20});
    // Only the top-right corner may move, to (500 - 30, 500 - 40); the bottom-left stays at (110,
    // 220) from the call before.
    rect.setOffsetMax({-30, -40});
    expectNear(rect.getWorldCorners()[0], {110, 220}, "bottom-left");
    expectNear(rect.getWorldCorners()[2], {470, 460}, "top-right");
    EXPECT_EQ(rect.offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rect.offsetMax(), (Vec2{-30, -40}));

    // The anchors still span the parent's full height of 300, so reaching 100 takes a size delta
    // of -200, not 100.
    rect.setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_FLOAT_EQ(rect.rect().height, 100);
}

TEST_F(RectTransformTest, DerivedValuesFollowChangesAboveAndMovesInTheTree) {
    GameObject& left = box("left", *canvas, {0, 0, 200, 200});
    GameObject& right = box("right", *canvas, {600, 0, 400, 400});
    RectTransform& child = RectTransform::of(scene.create("child", &left));
    child.setAnchorMin({0, 0});
    child.setAnchorMax({1, 1});
    child.setSizeDelta({0, 0});
    // Reading the corners before the first change gives any cached value a chance to go stale in
    // the checks that follow.
    expectNear(child.getWorldCorners()[2], {200, 200}, "in left");

    RectTransform::of(left).setAnchoredPosition({50, 60});
    expectNear(child.getWorldCorners()[0], {50, 60}, "after the parent moved");
    RectTransform::of(left).setSizeDelta({100, 100});
    expectNear(child.getWorldCorners()[2], {150, 160}, "after the parent shrank");

    // The anchors and offsets are kept and the world position is not, so the stretched child now
    // fills the new parent.
    child.gameObject().setParent(&right);
    expectNear(child.getWorldCorners()[0], {600, 0}, "under the new parent");
    expectNear(child.getWorldCorners()[2], {1000, 400}, "under the new parent");

    // The local position keeps its meaning: anchor reference plus anchored position.
    child.setLocalPosition({10, 20, 0});
    // The parent's pivot is its bottom-left corner at (600, 0), so the local (10, 20) comes out at
    // (610, 20).
    EXPECT_NEAR(child.position().x, 610, eps);
    EXPECT_NEAR(child.position().y, 20, eps);
}

TEST_F(RectTransformTest, WorldPositionUnderAScaledTurnedParent) {
    RectTransform& parent = RectTransform::of(box("parent", *canvas, {300, 300, 200, 200}));
    parent.setLocalScale({2, 2, 1});
    parent.setLocalEulerAngles({0, 0, 30});
    RectTransform& child = RectTransform::of(scene.create("child", &parent.gameObject()));
    // The setter has to undo the parent's turn and scale. The target lies (100, 400) from the
    // parent's pivot; turned back by 30 degrees and halved, that is about (143.3, 148.2) in the
    // parent's space.
    child.setPosition({400, 700, 0});
    EXPECT_NEAR(child.position().x, 400, eps);
    EXPECT_NEAR(child.position().y, 700, eps);
}

TEST_F(RectTransformTest, ACollapsedRectangleHasNoScreenPoints) {
    RectTransform& rect = RectTransform::of(box("menu", *canvas, {100, 100, 200, 200}));
    rect.setLocalScale({0, 0, 0});
    EXPECT_FALSE(rect.screenToLocal({150, 150}));
    // The whole rectangle has shrunk onto this very point, its pivot, and still it does not count
    // as a hit.
    EXPECT_FALSE(rect.containsScreenPoint({100, 100}));

    rect.setLocalScale({1, 1, 0}); // no depth still leaves a flat rectangle
    EXPECT_TRUE(rect.containsScreenPoint({150, 150}));
    rect.setLocalEulerAngles({90, 0, 0}); // edge-on
    EXPECT_FALSE(rect.containsScreenPoint({150, 150}));
}

} // namespace
} // namespace guitest
