// Routines: synchronous up to the first wait, the timing of each wait, nesting, awaiting operations, and ending
// with their object.
#include "SceneTestSupport.h"

#include <stdexcept>

#include "platform/scene/Time.h"

namespace scenetest {
namespace {

using plat::GameObject;
using plat::Routine;

// Notes when its frame is destroyed, so a stopped routine is seen to release what it holds.
struct Sentinel {
    ~Sentinel() { note("released"); }
};

// Supplies the routines under test. Its update leaves a line each frame, against which the moment
// of a resume can be placed.
class Runner : public plat::Component {
public:
    Routine waitSeconds(double seconds) {
        note("before");
        co_await plat::wait(seconds);
        note("after at frame " + std::to_string(plat::Time::frameCount));
    }
    Routine everyFrame() {
        // A local of the coroutine, so it lives in the coroutine's frame. The loop has no exit,
        // and its destructor runs only when the routine is stopped from outside.
        Sentinel sentinel;
        for (;;) {
            note("tick " + std::to_string(plat::Time::frameCount));
            co_await plat::nextFrame();
        }
    }
    Routine inner() {
        note("inner begins");
        co_await plat::nextFrame();
        note("inner ends");
    }
    Routine outer() {
        // Starts the inner routine at once and waits for its end, not merely for its first wait.
        co_await inner();
        note("outer goes on");
    }

protected:
    void update() override { note("update"); }
};

// An operation that reports its own completion, as a web request does.
struct Operation {
    bool done = false;
    // What the awaiting routine goes by: the operation resumes nobody itself, it only reports that
    // it has finished.
    bool isDone() const { return done; }
};

class RoutineTest : public SceneTest {
protected:
    // Members are initialised in the order of their declaration, so the object exists before the
    // runner is added to it.
    RoutineTest() : object(scene.create("object")), runner(object.add<Runner>()) {}
    GameObject& object;
    Runner& runner;
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
    runner.startRoutine(runner.waitSeconds(0.5));
    EXPECT_EQ(take(), (Lines{"before"}));
}

TEST_F(RoutineTest, WaitResumesInTheFirstFrameThatReachesItsTime) {
    struct Case {
        double seconds;
        long frame;
    };
    // 1/60 s frames, started before the first frame; a zero wait still yields to the next frame.
    for (Case c : {Case{0, 1}, Case{0.5, 30}, Case{1.0, 60}, Case{0.01, 1}}) {
        // A new scene for each case sets the frame count back to 0, so the frame number in the
        // note counts from the routine's start.
        plat::Scene fresh;
        GameObject& o = fresh.create("object");
        o.add<Runner>().startRoutine(o.get<Runner>()->waitSeconds(c.seconds));
        journal.clear();
        for (int i = 0; i < 70; ++i)
            fresh.step(1.f / 60.f);
        const std::string expected = "after at frame " + std::to_string(c.frame);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), expected), 1) << c.seconds;
    }
}

TEST_F(RoutineTest, PhasesOfTheWaits) {
    runner.startRoutine([]() -> Routine {
        co_await plat::endOfFrame();
        note("end of frame 1");
        // Waited for at the end of frame 1, so it resumes in frame 2 after the update. The
        // endOfFrame wait that follows is still met in that same frame.
        co_await plat::nextFrame();
        note("next frame");
        co_await plat::endOfFrame();
        note("end of frame 2");
    }());
    step(2);
    EXPECT_EQ(take(), (Lines{"update", "end of frame 1", "update", "next frame", "end of frame 2"}));
}

TEST_F(RoutineTest, RoutineStartedDuringUpdateWaitsForTheNextFrame) {
    Recorder& starter = recorder(scene.create("starter"), "S");
    starter.on["update"] = [](Recorder& self) {
        self.on.erase("update");
        self.startRoutine([]() -> Routine {
            // Frame 1 resumes routines after its updates, but this one began during that update
            // and must not count frame 1 as the next. It resumes in frame 2, and its zero wait
            // then ends in frame 3.
            co_await plat::nextFrame();
            note("next frame");
            co_await plat::wait(0);
            note("zero wait");
        }());
    };
    step(3);
    EXPECT_EQ(take(), (Lines{"S.awake", "S.onEnable", "S.start", "update", "S.update", "update", "S.update",
                             "next frame", "update", "S.update", "zero wait"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
    runner.startRoutine(runner.outer());
    EXPECT_EQ(take(), (Lines{"inner begins"}));
    step();
    // The outer routine goes on in the same frame in which the inner one ends, with no extra frame
    // between.
    EXPECT_EQ(take(), (Lines{"update", "inner ends", "outer goes on"}));
}

TEST_F(RoutineTest, AwaitingAnOperationResumesTheFrameAfterItIsDone) {
    Operation operation;
    // The operation is passed as a parameter, which the coroutine frame keeps, instead of being
    // captured by the temporary lambda. As a reference, it needs the operation to outlive the
    // wait.
    runner.startRoutine([](Operation& op) -> Routine {
        co_await op;
        note("done at frame " + std::to_string(plat::Time::frameCount));
    }(operation));
    step(3);
    // Set between frames 3 and 4, so the routine finds it done in frame 4.
    operation.done = true;
    step(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "done at frame 4"), 1);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
    struct Case {
        const char* what;
        std::function<void(GameObject&, Runner&, plat::RoutineHandle)> end;
    };
    const Case cases[] = {
        {"deactivated", [](GameObject& o, Runner&, plat::RoutineHandle) { o.setActive(false); }},
        {"destroyed", [](GameObject& o, Runner&, plat::RoutineHandle) { o.destroy(); }},
        {"stopAllRoutines", [](GameObject&, Runner& r, plat::RoutineHandle) { r.stopAllRoutines(); }},
        {"stopRoutine", [](GameObject&, Runner& r, plat::RoutineHandle h) { r.stopRoutine(h); }},
    };
    for (const Case& c : cases) {
        plat::Scene fresh;
        GameObject& o = fresh.create("object");
        Runner& r = o.add<Runner>();
        // Notes "tick 0" before this call returns, and the step below adds "tick 1". A routine
        // that survived its end would write "tick 2" in the following frame.
        const plat::RoutineHandle handle = r.startRoutine(r.everyFrame());
        ASSERT_TRUE(handle);
        fresh.step(1.f / 60.f);
        c.end(o, r, handle);
        journal.clear();
        // Activating the object again must not bring the routine back. For the destroyed object
        // the call comes before the next step, while its memory is still there.
        o.setActive(true);
        for (int i = 0; i < 3; ++i)
            fresh.step(1.f / 60.f);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick 2"), 0) << c.what;
    }
}

TEST_F(RoutineTest, StoppedRoutineReleasesItsFrameAtOnce) {
    runner.startRoutine(runner.everyFrame());
    step();
    take();
    runner.stopAllRoutines();
    // No step lies between the stop and this check, so the coroutine frame was destroyed inside
    // the call.
    EXPECT_EQ(take(), (Lines{"released"}));
}

TEST_F(RoutineTest, RoutineThatStopsItselfRunsToItsNextWaitThenEnds) {
    runner.startRoutine([](Runner& r) -> Routine {
        Sentinel sentinel;
        // Called while this very coroutine is running, so its frame cannot be destroyed yet. It is
        // released at the next wait, and "resumed" is not reached.
        r.stopAllRoutines();
        note("still running");
        co_await plat::nextFrame();
        note("resumed");
    }(runner));
    EXPECT_EQ(take(), (Lines{"still running", "released"}));
}

TEST_F(RoutineTest, StartIsRefusedOnAnInactiveObject) {
    object.setActive(false);
    // The journal stays without "before", which also shows that calling a routine function only
    // creates the coroutine; its body begins in startRoutine.
    EXPECT_FALSE(runner.startRoutine(runner.waitSeconds(0)));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(logs.count(plat::LogLevel::Warning, {"Runner", "inactive"}), 1);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
    GameObject& panel = scene.create("Panel", &scene.create("Canvas"));
    Runner& r = panel.add<Runner>();
    r.startRoutine([]() -> Routine {
        // Moves the throw out of startRoutine and into a resume within a frame, where the other
        // routine must still get its turn.
        co_await plat::nextFrame();
        throw std::runtime_error("no network");
    }());
    runner.startRoutine(runner.everyFrame());
    step(2);
    // One entry over two steps: the routine ended with its exception and was not resumed again.
    EXPECT_EQ(logs.count(plat::LogLevel::Error, {"routine", "Runner", "Canvas/Panel", "no network"}), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick 2"), 1);
}

} // namespace
} // namespace scenetest
