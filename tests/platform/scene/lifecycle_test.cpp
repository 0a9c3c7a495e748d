// The lifecycle contract: awake before any start at load, start on the next frame, updates from the frame after
// creation, activation and enabling, and onDestroy for everything when a scene goes.
#include "SceneTestSupport.h"

#include <memory>

namespace scenetest {
namespace {

using plat::GameObject;

class LifecycleTest : public SceneTest {};

TEST_F(LifecycleTest, LoadRunsEveryAwakeInBuildOrderBeforeAnyStart) {
    scene.load([&](plat::Scene& s) {
        GameObject& first = s.create("first");
        recorder(first, "A");
        // Fields set right after add<T>() are seen by awake, which runs at the end of the build.
        Recorder& b = s.create("child", &first).add<Recorder>();
        // Works only because the build holds awake back. Outside a build, awake runs inside add,
        // and a label set here would come too late for it.
        b.label = "B";
        recorder(s.create("second"), "C");
        EXPECT_TRUE(journal.empty());
    });
    EXPECT_EQ(take(), (Lines{"A.awake", "A.onEnable", "B.awake", "B.onEnable", "C.awake", "C.onEnable"}));
    step();
    // The start phase is finished for all three components before the first update begins.
    EXPECT_EQ(take(), (Lines{"A.start", "B.start", "C.start", "A.update", "B.update", "C.update"}));
}

TEST_F(LifecycleTest, OutsideABuildAwakeRunsAtOnceAndStartWaitsForTheNextFrame) {
    GameObject& object = scene.create("object");
    recorder(object, "A");
    EXPECT_EQ(take(), (Lines{"A.awake", "A.onEnable"}));
    step();
    EXPECT_EQ(take(), (Lines{"A.start", "A.update"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsAndUpdatesNextFrame) {
    GameObject& object = scene.create("object");
    Recorder& maker = recorder(object, "maker");
    maker.on["update"] = [&](Recorder& self) {
        self.on.erase("update");
        // Made after this frame's start phase, so it gets awake and onEnable at once but neither
        // start nor update until the next frame.
        recorder(scene.create("made"), "made");
    };
    step();
    EXPECT_EQ(take(),
              (Lines{"maker.awake", "maker.onEnable", "maker.start", "maker.update", "made.awake", "made.onEnable"}));
    step();
    EXPECT_EQ(take(), (Lines{"made.start", "maker.update", "made.update"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringStartStartsInTheSameStartPhase) {
    Recorder& maker = recorder(scene.create("object"), "maker");
    // The start phase also takes in what is added while it runs, so "made" is started in time for
    // this frame's updates.
    maker.on["start"] = [&](Recorder&) { recorder(scene.create("made"), "made"); };
    take();
    step();
    EXPECT_EQ(take(),
              (Lines{"maker.start", "made.awake", "made.onEnable", "made.start", "maker.update", "made.update"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsAwakeAtFirstActivation) {
    GameObject& parent = scene.create("parent");
    parent.setActive(false);
    // Its own flag is active, but the parent's is not, so the component added below is held back
    // from awake.
    GameObject& child = scene.create("child", &parent);
    recorder(child, "A");
    step();
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_EQ(take(), (Lines{"A.awake", "A.onEnable"}));
    step();
    EXPECT_EQ(take(), (Lines{"A.start", "A.update"}));

    parent.setActive(false);
    parent.setActive(true);
    // The second activation brings onEnable without another awake, and no start is left pending.
    EXPECT_EQ(take(), (Lines{"A.onDisable", "A.onEnable"}));
}

TEST_F(LifecycleTest, ObjectMadeInactiveDuringTheBuildAwakesWhenActivated) {
    GameObject* later = nullptr;
    scene.load([&](plat::Scene& s) {
        later = &s.create("later");
        recorder(*later, "A");
        // The component was already waiting for awake at the end of the build. Deactivating its
        // object first takes it out of that round until the first activation.
        later->setActive(false);
    });
    EXPECT_TRUE(take().empty());
    later->setActive(true);
    EXPECT_EQ(take(), (Lines{"A.awake", "A.onEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentHasAwakeButNoStartOrUpdateUntilEnabled) {
    Recorder& a = scene.create("object").add<Recorder>([](Recorder& r) {
        r.label = "A";
        // Must happen in the callback, before awake. Disabling after add returned would already
        // have let onEnable run.
        r.setEnabled(false);
    });
    step(2);
    EXPECT_EQ(take(), (Lines{"A.awake"}));
    a.setEnabled(true);
    EXPECT_EQ(take(), (Lines{"A.onEnable"}));
    step();
    EXPECT_EQ(take(), (Lines{"A.start", "A.update"}));
    a.setEnabled(false);
    step();
    a.setEnabled(true);
    step();
    // The step taken while disabled leaves no line, and the update after enabling comes without a
    // second start.
    EXPECT_EQ(take(), (Lines{"A.onDisable", "A.onEnable", "A.update"})); // start ran once only
}

TEST_F(LifecycleTest, ComponentEnabledDuringTheUpdatePassStartsBeforeItsFirstUpdate) {
    Recorder& first = recorder(scene.create("first"), "first");
    Recorder& second = scene.create("second").add<Recorder>([](Recorder& r) {
        r.label = "second";
        r.setEnabled(false);
    });
    step();
    take();
    first.on["update"] = [&](Recorder& self) {
        self.on.erase("update");
        // The update pass has yet to reach "second", but this frame's start phase is over. It is
        // therefore passed over now, then started and updated in the next frame.
        second.setEnabled(true);
    };
    step(2);
    EXPECT_EQ(take(), (Lines{"first.update", "second.onEnable", "second.start", "first.update", "second.update"}));
}

TEST_F(LifecycleTest, ComponentDisabledDuringTheUpdatePassIsSkipped) {
    Recorder& first = recorder(scene.create("first"), "first");
    Recorder& second = recorder(scene.create("second"), "second");
    step();
    take();
    // "second" comes later in the same pass, so the pass must check again when it gets there
    // instead of relying on what was enabled when it began.
    first.on["update"] = [&](Recorder&) { second.gameObject().setActive(false); };
    step();
    EXPECT_EQ(take(), (Lines{"first.update", "second.onDisable"}));
}

// A manager in the app's style: a static instance set in awake and cleared in onDestroy.
class Manager : public plat::Component {
public:
    static inline Manager* instance = nullptr;

protected:
    void awake() override { instance = this; }
    void onDestroy() override {
        // Clears the pointer only if it is still its own, so the end of an older manager cannot
        // wipe out a newer one.
        if (instance == this)
            instance = nullptr;
    }
};

// Counts the instances whose memory is still there.
class Held : public plat::Component {
public:
    static inline int alive = 0;
    Held() { ++alive; }
    ~Held() override { --alive; }
};

// The destructor and the ending for a program about to exit both run every onDestroy; only the first frees.
TEST(SceneTeardownTest, EndingASceneRunsOnDestroyForEveryComponent) {
    // The third round follows one that left memory behind, and shows that a new scene starts and
    // ends normally after that.
    for (bool freeing : {true, false, true}) {
        SCOPED_TRACE(freeing);
        // Compared as a difference because the middle round leaves one instance alive: the count
        // goes from 0 to 0, from 0 to 1, then from 1 to 1.
        const int heldBefore = Held::alive;
        auto scene = std::make_unique<plat::Scene>();
        // A scene becomes the current one on construction. This is a plain TEST without the
        // fixture, so no other scene can be current once this one has ended.
        EXPECT_EQ(plat::Scene::current(), scene.get());
        scene->load([](plat::Scene& s) {
            s.create("managers").add<Manager>();
            GameObject& canvas = s.create("Canvas");
            s.create("panel", &canvas).add<Recorder>().label = "R";
            canvas.add<Held>();
        });
        journal.clear();
        ASSERT_NE(Manager::instance, nullptr);
        // Runs one frame so that the recorder has started and updated before the scene ends.
        scene->step(1.f / 60.f);
        if (freeing)
            scene.reset();
        else
            plat::Scene::endWithoutFreeing(std::move(scene));
        EXPECT_EQ(Manager::instance, nullptr);
        EXPECT_EQ(plat::Scene::current(), nullptr);
        EXPECT_EQ(journal, (Lines{"R.start", "R.update", "R.onDisable", "R.onDestroy"}));
        EXPECT_EQ(Held::alive, heldBefore + (freeing ? 0 : 1));
    }
}

TEST_F(LifecycleTest, FindFirstAndGetFindSubclassesOnActiveObjects) {
    class Special : public Recorder {};
    GameObject& hidden = scene.create("hidden");
    hidden.setActive(false);
    // Comes first in creation order and matches both searches below, so they pass only if inactive
    // objects are skipped.
    hidden.add<Special>();
    GameObject& root = scene.create("root");
    Recorder& plain = root.add<Recorder>();
    GameObject& leaf = scene.create("leaf", &scene.create("mid", &root));
    Special& special = leaf.add<Special>();

    EXPECT_EQ(scene.findFirst<Special>(), &special);
    EXPECT_EQ(scene.findFirst<Recorder>(), &plain);
    EXPECT_EQ(leaf.get<Recorder>(), &special);
    EXPECT_EQ(leaf.getInParent<Manager>(), nullptr);
    // The search begins at "mid", which has no components, and has to climb to the root to find
    // one.
    EXPECT_EQ(leaf.parent()->getInParent<Recorder>(), &plain);
    EXPECT_EQ(root.getInChildren<Special>(), &special);
    leaf.setActive(false);
    EXPECT_EQ(root.getInChildren<Special>(), nullptr);
    // The flag lets the search include inactive objects, so it reaches the leaf that the call
    // before it passed over.
    EXPECT_EQ(root.getInChildren<Special>(true), &special);
}

} // namespace
} // namespace scenetest
