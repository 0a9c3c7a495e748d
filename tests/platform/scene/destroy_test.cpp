// Destroying: objects and components leave queries and callbacks at once, handles read empty, memory goes at
// frame end.
#include "SceneTestSupport.h"

#include "platform/scene/Ref.h"

namespace scenetest {
namespace {

using plat::GameObject;
using plat::Ref;

// Counts live instances, to see when memory is freed.
class Counted : public plat::Component {
public:
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

class DestroyTest : public SceneTest {};

TEST_F(DestroyTest, DestroyHidesAtOnceAndFreesAtFrameEnd) {
    GameObject& victim = scene.create("victim");
    Recorder& r = recorder(victim, "V");
    victim.add<Counted>();
    r.invoke("ping", 0);
    r.startRoutine([]() -> plat::Routine {
        for (;;) {
            note("routine");
            co_await plat::nextFrame();
        }
    }());
    Ref<GameObject> objectRef(&victim);
    Ref<Recorder> componentRef(&r);
    Recorder& killer = recorder(scene.create("killer"), "K");
    step();
    take();

    killer.on["update"] = [&](Recorder& self) {
        self.on.erase("update");
        victim.destroy();
        // The running function can still finish its work: the memory is there until the frame ends.
        EXPECT_EQ(Counted::alive, 1);
        EXPECT_EQ(scene.find("victim"), nullptr);
        EXPECT_FALSE(objectRef);
        EXPECT_FALSE(componentRef);
        EXPECT_FALSE(r.isInvoking("ping"));
    };
    r.invoke("ping", 0);
    step();
    // Created first, the victim updated before the killer; after that nothing of it runs.
    EXPECT_EQ(take(), (Lines{"V.update", "K.update", "V.onDisable", "V.onDestroy"}));
    EXPECT_EQ(Counted::alive, 0);
    step();
    EXPECT_EQ(take(), (Lines{"K.update"}));
}

// Freed places in the scene's lists are closed only now and then; until they are, updates and queries go on in
// creation order over what is left.
TEST_F(DestroyTest, UpdatesAndQueriesKeepTheirOrderWhileObjectsAreFreedFrameByFrame) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i) {
        objects.push_back(&scene.create("o" + std::to_string(i)));
        recorder(*objects.back(), std::to_string(i));
    }
    step();
    take();
    const std::vector<int> gone = {0, 5, 2, 7, 3, 1}; // the last of them closes up the lists
    std::vector<int> left = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int victim : gone) {
        if (victim == 2)
            objects[2]->remove(*objects[2]->get<Recorder>()); // a component removed from a living object
        else
            objects[std::size_t(victim)]->destroy();
        std::erase(left, victim);
        step();
        take();
        step();
        Lines expected;
        for (int i : left)
            expected.push_back(std::to_string(i) + ".update");
        EXPECT_EQ(take(), expected) << "after " << victim;
        ASSERT_NE(scene.findFirst<Recorder>(), nullptr);
        EXPECT_EQ(scene.findFirst<Recorder>()->label, std::to_string(left.front()));
    }
    recorder(scene.create("late"), "late");
    step();
    step();
    EXPECT_EQ(take().back(), "late.update");
}

TEST_F(DestroyTest, DestroyingAParentTakesItsSubtree) {
    GameObject& parent = scene.create("parent");
    GameObject& child = scene.create("child", &parent);
    GameObject& grandchild = scene.create("grandchild", &child);
    recorder(parent, "P");
    recorder(grandchild, "G");
    Ref<GameObject> childRef(&child);
    take();
    parent.destroy();
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(grandchild.destroyed());
    EXPECT_EQ(take(), (Lines{"P.onDisable", "P.onDestroy", "G.onDisable", "G.onDestroy"}));
    EXPECT_EQ(scene.rootCount(), 0);
    step();
    EXPECT_TRUE(take().empty());
}

TEST_F(DestroyTest, RemovedComponentLeavesItsObjectAlone) {
    GameObject& object = scene.create("object");
    Recorder& gone = recorder(object, "gone");
    object.add<Counted>();
    step();
    take();
    object.remove(gone);
    EXPECT_EQ(object.get<Recorder>(), nullptr);
    EXPECT_NE(object.get<Counted>(), nullptr);
    EXPECT_EQ(take(), (Lines{"gone.onDisable", "gone.onDestroy"}));
    step();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(Counted::alive, 1);
}

TEST_F(DestroyTest, NeverAwokenComponentGetsNoOnDestroy) {
    GameObject& object = scene.create("object");
    object.setActive(false);
    recorder(object, "A");
    object.destroy();
    EXPECT_TRUE(take().empty());
}

TEST_F(DestroyTest, ObjectMadeByADyingComponentGoesWithIt) {
    GameObject& parent = scene.create("parent");
    recorder(parent, "P").on["onDestroy"] = [&](Recorder&) { recorder(scene.create("late child", &parent), "late"); };
    take();
    parent.destroy();
    EXPECT_EQ(take(), (Lines{"P.onDisable", "P.onDestroy"}));
    step();
    EXPECT_TRUE(take().empty());
}

TEST_F(DestroyTest, HandlesStayEmptyWhenTheirSlotsAreReused) {
    std::vector<Ref<GameObject>> old;
    for (int i = 0; i < 20; ++i)
        old.emplace_back(&scene.create("old"));
    for (auto& ref : old)
        ref->destroy();
    step(); // frees them, so their slots can be reused
    std::vector<Ref<GameObject>> fresh;
    for (int i = 0; i < 20; ++i)
        fresh.emplace_back(&scene.create("fresh"));
    for (const auto& ref : old)
        EXPECT_FALSE(ref);
    for (const auto& ref : fresh)
        ASSERT_TRUE(ref);
    EXPECT_EQ(fresh.front()->name(), "fresh");
}

TEST_F(DestroyTest, RefsConvertToBasesAndCompareByTarget) {
    GameObject& object = scene.create("object");
    Recorder& r = object.add<Recorder>();
    Ref<Recorder> derived(&r);
    Ref<plat::Component> base = derived;
    EXPECT_EQ(base.get(), &r);
    EXPECT_TRUE(base == derived.get());
    EXPECT_EQ(Ref<Recorder>(), nullptr);
    object.remove(r);
    EXPECT_EQ(base, nullptr);
    EXPECT_EQ(base, Ref<plat::Component>()); // empty handles are equal
}

} // namespace
} // namespace scenetest
