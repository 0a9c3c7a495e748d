// The object tree: paths, lookups, sibling order, re-parenting and active state down the hierarchy.
#include "SceneTestSupport.h"

namespace scenetest {
namespace {

using plat::GameObject;

class HierarchyTest : public SceneTest {
protected:
    // Canvas / Panel / {Title, Button}, and a second root.
    HierarchyTest()
        : canvas(scene.create("Canvas")), panel(scene.create("Panel", &canvas)), title(scene.create("Title", &panel)),
          button(scene.create("Button", &panel)), other(scene.create("Other")) {}

    std::vector<std::string> childNames(const GameObject& parent) {
        std::vector<std::string> names;
        for (int i = 0; i < parent.childCount(); ++i)
            names.push_back(parent.child(i).name());
        return names;
    }

    GameObject &canvas, &panel, &title, &button, &other;
};

TEST_F(HierarchyTest, PathsAndLookups) {
    EXPECT_EQ(button.path(), "Canvas/Panel/Button");
    EXPECT_EQ(canvas.find("Panel/Button"), &button);
    EXPECT_EQ(canvas.find("Panel/Missing"), nullptr);
    EXPECT_EQ(scene.find("Button"), &button);
    EXPECT_EQ(scene.find("Canvas/Panel/Title"), &title);
    EXPECT_EQ(scene.find("/Canvas/Panel"), &panel);
    EXPECT_EQ(scene.find("Panel/Button"), nullptr); // a path starts at a root

    panel.setActive(false);
    EXPECT_EQ(scene.find("Button"), nullptr); // the scene finds active objects only
    EXPECT_EQ(scene.find("Canvas/Panel/Button"), nullptr);
    EXPECT_EQ(canvas.find("Panel/Button"), &button); // a child path reaches inactive ones
}

TEST_F(HierarchyTest, SiblingOrder) {
    GameObject& footer = scene.create("Footer", &panel);
    EXPECT_EQ(childNames(panel), (Lines{"Title", "Button", "Footer"}));
    footer.setAsFirstSibling();
    EXPECT_EQ(childNames(panel), (Lines{"Footer", "Title", "Button"}));
    footer.setSiblingIndex(1);
    EXPECT_EQ(childNames(panel), (Lines{"Title", "Footer", "Button"}));
    title.setAsLastSibling();
    EXPECT_EQ(childNames(panel), (Lines{"Footer", "Button", "Title"}));
    footer.setSiblingIndex(99);
    EXPECT_EQ(footer.siblingIndex(), 2);
    EXPECT_EQ(other.siblingIndex(), 1); // roots have an order too
}

// Destroyed objects leave holes that close before the list is read again; positions and moves stay right.
TEST_F(HierarchyTest, SiblingPositionsHoldAcrossDestroysAndMoves) {
    std::vector<GameObject*> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(&scene.create(std::to_string(i), &panel));
    for (int i = 0; i < 10; i += 3)
        rows[std::size_t(i)]->destroy(); // 0, 3, 6 and 9
    EXPECT_EQ(rows[0]->siblingIndex(), -1);
    rows[8]->setSiblingIndex(0);
    EXPECT_EQ(childNames(panel), (Lines{"8", "Title", "Button", "1", "2", "4", "5", "7"}));
    rows[2]->destroy();
    rows[7]->setAsFirstSibling();
    title.setParent(&other);
    EXPECT_EQ(childNames(panel), (Lines{"7", "8", "Button", "1", "4", "5"}));
    for (int i = 0; i < panel.childCount(); ++i)
        EXPECT_EQ(panel.child(i).siblingIndex(), i);
    EXPECT_EQ(title.siblingIndex(), 0);
    step(); // freeing the destroyed ones changes nothing of the order
    EXPECT_EQ(childNames(panel), (Lines{"7", "8", "Button", "1", "4", "5"}));
}

// Moves leave the positions between to be numbered when next asked for; objects taken out of that range, also
// after others left holes in it, are still found where they stand, and their active flags stay with them.
TEST_F(HierarchyTest, ObjectsMovedAgainAndAgainAreFoundAndTakenOutWhereTheyStand) {
    std::vector<GameObject*> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back(&scene.create(std::to_string(i), &panel));
    rows[7]->setActive(false);
    rows[7]->setSiblingIndex(8);
    button.setAsFirstSibling();
    EXPECT_EQ(childNames(panel), (Lines{"Button", "Title", "0", "1", "2", "3", "4", "5", "7", "6"}));
    rows[2]->destroy(); // between the two moves, where it stood: a hole
    rows[6]->destroy(); // moved aside by the first move
    rows[4]->setParent(&other);
    EXPECT_EQ(childNames(panel), (Lines{"Button", "Title", "0", "1", "3", "5", "7"}));
    for (int i = 0; i < panel.childCount(); ++i)
        EXPECT_EQ(panel.child(i).siblingIndex(), i);
    rows[5]->setAsFirstSibling();
    rows[0]->setAsLastSibling();
    EXPECT_EQ(childNames(panel), (Lines{"5", "Button", "Title", "1", "3", "7", "0"}));
    EXPECT_EQ(rows[3]->siblingIndex(), 4);
    EXPECT_EQ(rows[4]->siblingIndex(), 0);
    rows[5]->setActive(false);
    rows[1]->setActive(false);
    for (int i = 0; i < panel.childCount(); ++i) // the flags kept beside the list follow every move
        EXPECT_EQ(panel.childActiveSelf(i), panel.child(i).activeSelf()) << i;
}

TEST_F(HierarchyTest, ReparentingMovesTheSubtreeAndRefusesCycles) {
    panel.setParent(&other);
    EXPECT_EQ(button.path(), "Other/Panel/Button");
    EXPECT_EQ(canvas.childCount(), 0);
    panel.setParent(nullptr);
    EXPECT_EQ(scene.rootCount(), 3);
    EXPECT_EQ(panel.siblingIndex(), 2);

    panel.setParent(&button);
    EXPECT_EQ(panel.parent(), nullptr);
    EXPECT_EQ(logs.count(plat::LogLevel::Warning, {"Panel", "own subtree"}), 1);
}

TEST_F(HierarchyTest, ActiveStateFollowsTheHierarchy) {
    recorder(button, "B");
    take();
    canvas.setActive(false);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(button.activeInHierarchy());
    button.setActive(false);
    canvas.setActive(true);
    EXPECT_FALSE(button.activeInHierarchy()); // its own flag still holds it back
    button.setActive(true);
    EXPECT_EQ(take(), (Lines{"B.onDisable", "B.onEnable"}));

    other.setActive(false);
    panel.setParent(&other); // moving under an inactive parent deactivates
    EXPECT_FALSE(button.activeInHierarchy());
    panel.setParent(&canvas);
    EXPECT_EQ(take(), (Lines{"B.onDisable", "B.onEnable"}));
}

TEST_F(HierarchyTest, TransformFactoryGivesEveryNewObjectItsTransform) {
    class Transform : public plat::Component {};
    GameObject::setTransformFactory([](GameObject& object) -> plat::Component& { return object.add<Transform>(); });
    GameObject& made = scene.create("made", &canvas);
    GameObject::setTransformFactory({});

    ASSERT_NE(made.transform(), nullptr);
    EXPECT_EQ(made.transform(), made.get<Transform>());
    made.remove(*made.transform());
    EXPECT_NE(made.get<Transform>(), nullptr);
    EXPECT_EQ(logs.count(plat::LogLevel::Warning, {"transform", "Canvas/made"}), 1);
    EXPECT_EQ(canvas.transform(), nullptr); // made before the factory was installed
}

} // namespace
} // namespace scenetest
