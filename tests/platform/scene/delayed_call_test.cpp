// Calls by method name: delayed calls, messages to an object's components, and native answers queued for the
// next frame.
#include "SceneTestSupport.h"

#include <thread>

#include "platform/scene/Time.h"

namespace scenetest {
namespace {

using plat::GameObject;

// Each test starts with frame 1 over and an empty journal, so component A has had its awake and
// start and adds only its update line in a plain frame. The reference a is built from object, so
// object must stay declared before it.
class DelayedCallTest : public SceneTest {
protected:
    DelayedCallTest() : object(scene.create("core")), a(recorder(object, "A")) {
        step();
        take();
    }
    // Steps until the journal has a line, and answers the frame in which it came (0: never in `frames`).
    long frameOf(const std::string& line, int frames) {
        // Each take() empties the journal, so other lines are lost to the caller. A line already
        // there before the call counts as the first frame's.
        for (int i = 0; i < frames; ++i) {
            step();
            for (const auto& l : take())
                if (l == line)
                    return plat::Time::frameCount;
        }
        return 0;
    }
    GameObject& object;
    Recorder& a;
};

TEST_F(DelayedCallTest, RunsInTheFirstFrameThatReachesItsDueTime) {
    a.invoke("ping", 0.1); // frame 1 is behind us: due at 1/60 + 0.1
    EXPECT_TRUE(a.isInvoking("ping"));
    // 0.1 s is six frames, and 1/60 + 6/60 = 7/60 is reached in frame 7.
    EXPECT_EQ(frameOf("A.ping", 20), 7);
    EXPECT_FALSE(a.isInvoking("ping"));
}

TEST_F(DelayedCallTest, SameDueTimeRunsFirstInFirstOut) {
    Recorder& b = recorder(scene.create("b"), "B");
    a.invoke("say", 0.2);
    b.invoke("ping", 0.05);
    a.invoke("ping", 0.05);
    b.invoke("say", 0.05);
    take();
    step(20);
    // B is new, so its start would show up beside the updates. Both are dropped to leave just the
    // calls.
    std::erase_if(journal, [](const std::string& l) { return l.ends_with("update") || l.ends_with("start"); });
    // The 0.2 s call was queued first but runs last, as due time comes before queue order; the
    // three at 0.05 s keep the order they were made in. A delayed "say" gets an empty text, hence
    // the trailing space.
    EXPECT_EQ(take(), (Lines{"B.ping", "A.ping", "B.say ", "A.say "}));
}

TEST_F(DelayedCallTest, RunsOnInactiveObjectsAndDisabledComponents) {
    a.invoke("ping", 0);
    Recorder& b = recorder(scene.create("b"), "B");
    b.invoke("ping", 0);
    object.setActive(false);
    b.setEnabled(false);
    take();
    step();
    // Neither component logs an update, which shows that both are really off while their calls
    // still run.
    EXPECT_EQ(take(), (Lines{"A.ping", "B.ping"}));
}

TEST_F(DelayedCallTest, CancelledCallsAndCallsOfRemovedComponentsNeverRun) {
    Recorder& b = recorder(object, "B");
    a.invoke("ping", 0.1);
    a.invoke("say", 0.1);
    b.invoke("ping", 0.1);
    // Cancelling by name leaves the other pending calls of the component alone; without a name, as
    // further down, it drops them all.
    a.cancelInvoke("ping");
    EXPECT_FALSE(a.isInvoking("ping"));
    EXPECT_TRUE(a.isInvoking("say"));
    object.remove(b);
    // Ten frames are well past the 0.1 s delay, so a call that had survived would have run by now.
    step(10);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.say "), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.ping"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.ping"), 0);

    a.invoke("ping", 0.1);
    a.invoke("say", 0.1);
    a.cancelInvoke();
    EXPECT_EQ(frameOf("A.ping", 10), 0);
}

TEST_F(DelayedCallTest, ZeroDelayFromADelayedCallWaitsForTheNextFrame) {
    a.on["ping"] = [](Recorder& self) { self.invoke("say", 0); };
    a.invoke("ping", 0);
    take();
    step();
    // Delayed calls run after the updates of the frame. The call made inside "ping" is due at once
    // yet waits a frame; were it run in the same pass, a method that invokes itself with no delay
    // would never let the frame end.
    EXPECT_EQ(take(), (Lines{"A.update", "A.ping"}));
    step();
    EXPECT_EQ(take(), (Lines{"A.update", "A.say "}));
}

TEST_F(DelayedCallTest, UnknownNamesAreLoggedNotFatal) {
    a.invoke("pnig", 0);
    object.sendMessage("nothing", "x");
    class Plain : public plat::Component {};
    scene.create("plain").add<Plain>().invoke("ping", 0);
    step();
    // Names are looked up at run time, so a typo compiles. The warning names the component type,
    // the object and the method, which is what it takes to find the caller.
    EXPECT_EQ(logs.count(plat::LogLevel::Warning, {"Recorder", "core", "pnig"}), 1);
    EXPECT_EQ(logs.count(plat::LogLevel::Warning, {"core", "nothing"}), 1);
    EXPECT_EQ(logs.count(plat::LogLevel::Warning, {"plain", "ping"}), 1);
}

TEST_F(DelayedCallTest, MessageReachesEveryComponentThatListsTheMethod) {
    recorder(object, "B");
    class Plain : public plat::Component {};
    object.add<Plain>();
    take();
    object.sendMessage("say", "hello");
    object.sendMessage("ping", "ignored");
    // No frame is stepped: sendMessage runs the methods before it returns, in the order the
    // components were added. "ping" takes no argument, so its text is dropped.
    EXPECT_EQ(take(), (Lines{"A.say hello", "B.say hello", "A.ping", "B.ping"}));
}

TEST_F(DelayedCallTest, DeliveredAnswersArriveInTheNextFrameBeforeUpdates) {
    scene.deliver("core", "say", "spoken");
    std::thread worker([&] { scene.deliver("core", "ping"); });
    // Joining before going on fixes the order, so the worker's "ping" is queued after "spoken". It
    // also shows that deliver may be called from another thread.
    worker.join();
    scene.deliver("nobody", "ping");
    EXPECT_TRUE(take().empty());
    step();
    // Queued answers come before the update of the frame, whereas delayed calls come after it.
    EXPECT_EQ(take(), (Lines{"A.say spoken", "A.ping", "A.update"}));
    EXPECT_EQ(logs.count(plat::LogLevel::Warning, {"nobody", "ping"}), 1);
}

} // namespace
} // namespace scenetest
