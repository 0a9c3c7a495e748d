// Layout groups: stacking with padding and spacing, sizing and expanding children, alignment, content fitting,
// nesting, and when layout runs.
#include "GuiTestSupport.h"
#include "platform/gui/HorizontalLayoutGroup.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutElement.h"
#include "platform/gui/VerticalLayoutGroup.h"

namespace guitest {
namespace {

// Checks where the layout groups put their children and how large the children and the groups
// become. Each test builds a list, row or column on the canvas, changes something, lets a layout
// pass run, and compares corners and sizes with sums worked out by hand. The pass comes either
// from step(), at the end of a frame, or at once from rebuildNow(), and has to run before a result
// is read. Since y grows upwards, a vertical stack starts at the list's top and later children
// have smaller y values.
class LayoutGroupTest : public GuiTest {
protected:
    // A box with its pivot at its top-left corner, at (x, top) on the screen.
    GameObject& topLeftBox(const std::string& name, GameObject& parent, float x, float top, Vec2 size) {
        GameObject& object = box(name, parent, {x, top, size.x, size.y});
        // box() places a rectangle by its bottom-left corner. Moving the pivot afterwards leaves
        // the anchored position alone, so the given y becomes the top edge, and a fitted height
        // grows downwards from there.
        RectTransform::of(object).setPivot({0, 1});
        return object;
    }
    // The corners run clockwise from the bottom-left, so index 1 is the top-left.
    static Vec2 topLeft(const GameObject& object) { return RectTransform::of(object).getWorldCorners()[1].xy(); }
    static Vec2 size(const GameObject& object) { return RectTransform::of(object).rect().size(); }
    LayoutElement& preferred(GameObject& object, float width, float height) {
        return object.add<LayoutElement>([&](LayoutElement& e) {
            e.preferredWidth = width;
            e.preferredHeight = height;
        });
    }
};

TEST_F(LayoutGroupTest, VerticalStackWithPaddingSpacingAndFittedHeight) {
    GameObject& list = topLeftBox("list", *canvas, 100, 1500, {500, 0});
    VerticalLayoutGroup& group = list.add<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        // Left, right, top, bottom: children start at x 100 + 10 = 110 and y 1500 - 30 = 1470, and
        // are 500 - 10 - 20 = 470 wide.
        g.padding = {10, 20, 30, 40};
        g.spacing = 5;
        g.controlChildWidth = true;
        g.fitHeight = true;
    });
    GameObject& a = box("a", list, {0, 0, 0, 100});
    // If this child or the ignored one below were counted, its 999 units would show in the list's
    // height and in the tops of later children.
    box("hidden", list, {0, 0, 0, 999}).setActive(false);
    GameObject& b = box("b", list, {0, 0, 0, 50});
    box("ignored", list, {0, 0, 0, 999}).add<LayoutElement>().ignoreLayout = true;
    GameObject& c = box("c", list, {0, 0, 0, 80});
    step(); // laid out at the end of the frame

    EXPECT_FLOAT_EQ(size(list).y, 30 + 100 + 5 + 50 + 5 + 80 + 40);
    EXPECT_EQ(topLeft(a), (Vec2{110, 1470}));
    // The top of a, less its height and the spacing: 1470 - 100 - 5 = 1365. In the same way c
    // lands at 1365 - 50 - 5 = 1310.
    EXPECT_EQ(topLeft(b), (Vec2{110, 1365}));
    EXPECT_EQ(topLeft(c), (Vec2{110, 1310}));
    EXPECT_EQ(size(b), (Vec2{470, 50}));

    box("d", list, {0, 0, 0, 20});
    // No frame passes here, so rebuildNow() itself has to pick up the new child: 310 + 5 + 20 =
    // 335.
    group.rebuildNow();
    EXPECT_FLOAT_EQ(size(list).y, 335);
}

TEST_F(LayoutGroupTest, AnUnchangedLayoutIsKeptAndAChangedInputRedoesIt) {
    GameObject& list = topLeftBox("list", *canvas, 0, 1000, {300, 0});
    VerticalLayoutGroup& group = list.add<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.controlChildWidth = g.controlChildHeight = true;
        g.childForceExpandHeight = false;
        g.fitHeight = true;
    });
    GameObject& a = box("a", list, {0, 0, 0, 0});
    Label& label = box("label", list, {0, 0, 0, 0}).add<Label>();
    label.fontSize = 10;
    label.setText("one line");
    preferred(a, -1, 50);
    step();
    EXPECT_EQ(topLeft(label.gameObject()), (Vec2{0, 950}));

    // No setting of the group changes here. A group that compared only its own inputs would leave
    // the label displaced.
    RectTransform::of(label.gameObject()).setAnchoredPosition({7, 7}); // moved from outside
    step();
    EXPECT_EQ(topLeft(label.gameObject()), (Vec2{0, 950}));
    group.spacing = 10;
    step();
    EXPECT_EQ(topLeft(label.gameObject()), (Vec2{0, 940}));
    // 70 characters of 5 units need 350, so the label takes two lines of 12. The taller label has
    // to reach the group although the group itself is untouched.
    label.setText(std::string(70, 'x')); // wraps to two lines at 300 wide
    step();
    EXPECT_FLOAT_EQ(size(list).y, 50 + 10 + 24);
    a.get<LayoutElement>()->preferredHeight = 20;
    step();
    EXPECT_EQ(topLeft(label.gameObject()), (Vec2{0, 970}));
    // Sibling order is an input too: the label, 24 high, now comes first, so a starts at 1000 - 24
    // - 10 = 966.
    a.setAsLastSibling();
    step();
    EXPECT_EQ(topLeft(a), (Vec2{0, 966}));
}

// The group remembers which children are active between passes; every change to them must be seen at once.
TEST_F(LayoutGroupTest, ChildrenShownHiddenMovedAddedOrDestroyedAreLaidOutInTheNextPass) {
    GameObject& list = topLeftBox("list", *canvas, 0, 1000, {300, 0});
    list.add<VerticalLayoutGroup>([](VerticalLayoutGroup& g) { g.fitHeight = true; });
    GameObject& a = box("a", list, {0, 0, 0, 10});
    GameObject& b = box("b", list, {0, 0, 0, 20});
    GameObject& c = box("c", list, {0, 0, 0, 40});
    // Hidden before the first pass, so the group first meets c as an inactive child and must
    // notice when it is shown later.
    c.setActive(false);
    step();
    const auto tops = [&](std::initializer_list<const GameObject*> shown) {
        std::vector<float> found;
        for (const GameObject* object : shown)
            found.push_back(topLeft(*object).y);
        return found;
    };
    EXPECT_EQ(tops({&a, &b}), (std::vector<float>{1000, 990}));

    c.setActive(true);
    step();
    EXPECT_EQ(tops({&a, &b, &c}), (std::vector<float>{1000, 990, 970}));
    // At 40 high, c in front pushes a down to 960 and b to 950.
    c.setAsFirstSibling();
    step();
    EXPECT_EQ(tops({&c, &a, &b}), (std::vector<float>{1000, 960, 950}));
    a.setActive(false);
    step();
    EXPECT_EQ(tops({&c, &b}), (std::vector<float>{1000, 960}));
    GameObject& d = box("d", list, {0, 0, 0, 5});
    step();
    EXPECT_EQ(tops({&c, &b, &d}), (std::vector<float>{1000, 960, 940}));
    c.destroy();
    step();
    EXPECT_EQ(tops({&b, &d}), (std::vector<float>{1000, 980}));
    EXPECT_FLOAT_EQ(size(list).y, 25);
}

TEST_F(LayoutGroupTest, HorizontalSharesRoomOrAlignsTheRow) {
    GameObject& row = topLeftBox("row", *canvas, 0, 1000, {600, 100});
    HorizontalLayoutGroup& group =
        row.add<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g) { g.controlChildWidth = true; });
    GameObject* cells[3];
    for (int i = 0; i < 3; ++i) {
        cells[i] = &box("cell" + std::to_string(i), row, {0, 0, 10, 50});
        // The preferred widths add up to 300 of the row's 600. The remaining 300 is shared
        // equally, so each cell becomes 200 wide and the second starts at x 200.
        preferred(*cells[i], 100, -1);
    }
    group.rebuildNow();
    EXPECT_EQ(topLeft(*cells[1]), (Vec2{200, 1000}));
    EXPECT_EQ(size(*cells[1]), (Vec2{200, 50})); // expanded across the room left over

    group.childForceExpandWidth = false;
    // Without expansion the cells keep their 100. The free space is halved on both axes: (600 -
    // 300) / 2 = 150 from the left and (100 - 50) / 2 = 25 below the top.
    group.childAlignment = TextAnchor::MiddleCenter;
    group.rebuildNow();
    EXPECT_EQ(topLeft(*cells[0]), (Vec2{150, 975})); // the row of 300 centred; heights untouched and centred
    EXPECT_EQ(topLeft(*cells[2]), (Vec2{350, 975}));
    EXPECT_EQ(size(*cells[2]), (Vec2{100, 50}));
}

TEST_F(LayoutGroupTest, NestedGroupsAndWrappedLabelsFitTheirContent) {
    GameObject& column = topLeftBox("column", *canvas, 0, 1000, {100, 0});
    column.add<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.controlChildWidth = g.controlChildHeight = true;
        g.childForceExpandHeight = false;
        g.fitHeight = true;
    });
    Label& label = box("label", column, {0, 0, 0, 0}).add<Label>();
    label.fontSize = 10; // 5 units a character, 12 a line
    label.setText(std::string(30, 'a'));
    GameObject& row = box("row", column, {0, 0, 0, 0});
    row.add<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g) { g.controlChildHeight = true; });
    // The row's height comes from this icon alone: the inner group passes 40 up to the column,
    // which then sizes the row.
    preferred(box("icon", row, {0, 0, 40, 0}), -1, 40);
    step();

    EXPECT_FLOAT_EQ(size(label.gameObject()).y, 24); // 20 characters a line at 100 wide
    EXPECT_FLOAT_EQ(size(row).y, 40);
    EXPECT_FLOAT_EQ(size(column).y, 64);

    // At 50 wide a line holds ten characters, so the label needs three lines, 36 high. One step
    // must be enough, so the new width has to reach the label before its height is measured. The
    // height passed here is only the old one, which fitHeight replaces.
    RectTransform::of(column).setSizeDelta({50, size(column).y});
    step();
    EXPECT_FLOAT_EQ(size(label.gameObject()).y, 36);
    EXPECT_FLOAT_EQ(size(column).y, 76);
    EXPECT_EQ(topLeft(row), (Vec2{0, 964}));
}

} // namespace
} // namespace guitest
