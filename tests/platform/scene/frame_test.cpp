// The frame: its phases in order, frame timing, the guard around callbacks, and the headless driver.
#include "SceneTestSupport.h"

#include <stdexcept>

#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/scene/Time.h"

namespace scenetest {
namespace {

using plat::GameObject;

// Notes from the destructor, which places the freeing of memory in the journal separately from
// onDestroy.
class Freed : public plat::Component {
public:
    ~Freed() override { note("freed"); }
};

class FrameTest : public SceneTest {};

TEST_F(FrameTest, PhasesRunInOrder) {
    Recorder& r = recorder(scene.create("core"), "R");
    scene.create("doomed").add<Freed>();
    scene.inputPhase.subscribe([] { note("input"); });
    r.on["update"] = [&](Recorder& self) {
        // Makes this a one-time action: later updates would find no "doomed" object to destroy.
        self.on.erase("update");
        scene.find("doomed")->destroy();
        // The lambda captures nothing on purpose. It is a temporary that dies at the end of this
        // statement while the coroutine lives on, so captures would dangle at the first resume.
        self.startRoutine([]() -> plat::Routine {
            co_await plat::endOfFrame();
            note("end of frame");
        }());
        // A zero delay set during update is still due in this same frame, in the phase after the
        // routines.
        self.invoke("say", 0);
    };
    r.startRoutine([]() -> plat::Routine {
        // Started before the first frame, so the next frame is frame 1 and it resumes there, after
        // the updates.
        co_await plat::nextFrame();
        note("routine");
    }());
    // The message waits for the frame: the journal is emptied after this call, yet "R.ping"
    // appears as the first line of the step.
    scene.deliver("core", "ping");
    take();
    step();
    EXPECT_EQ(take(), (Lines{"R.ping", "input", "R.start", "R.update", "routine", "R.say ", "end of frame", "freed"}));
}

TEST_F(FrameTest, TimeFollowsTheSteps) {
    step(3);
    // Three steps of 1/60 s make 0.05 s, and this longer one brings the total to 0.55 s over 4
    // frames.
    scene.step(0.5f);
    EXPECT_EQ(plat::Time::frameCount, 4);
    EXPECT_FLOAT_EQ(plat::Time::deltaTime, 0.5f);
    EXPECT_NEAR(plat::Time::time, 0.55, 1e-6);
    EXPECT_EQ(scene.frameCount(), 4);
    // The time values are static, so constructing a second scene resets them even while the
    // fixture's scene still exists.
    plat::Scene next; // a new scene starts its own time
    EXPECT_EQ(plat::Time::frameCount, 0);
    EXPECT_EQ(plat::Time::time, 0);
}

TEST_F(FrameTest, SteppingInsideAFrameIsRefused) {
    // The nested call has to return without running any phase. If it ran a frame, this update
    // would call itself without end.
    recorder(scene.create("object"), "R").on["update"] = [&](Recorder&) { step(); };
    take();
    step();
    EXPECT_EQ(take(), (Lines{"R.start", "R.update"}));
    EXPECT_EQ(scene.frameCount(), 1);
    EXPECT_EQ(logs.count(plat::LogLevel::Error, {"inside a frame"}), 1);
}

// Throws from the callback it is told to.
class Thrower : public plat::Component {
public:
    // Name of the callback that should throw. While it is empty, no callback matches and the
    // component does nothing.
    static inline std::string in;

protected:
    void awake() override { maybeThrow("awake"); }
    void onEnable() override { maybeThrow("onEnable"); }
    void start() override { maybeThrow("start"); }
    void update() override { maybeThrow("update"); }
    void onDisable() override { maybeThrow("onDisable"); }
    void onDestroy() override { maybeThrow("onDestroy"); }

private:
    static void maybeThrow(const char* callback) {
        if (in == callback)
            throw std::runtime_error(std::string("broke in ") + callback);
    }
};

TEST_F(FrameTest, ExceptionFromAnyCallbackIsLoggedWithTypeAndPathAndTheFrameGoesOn) {
    for (const char* callback : {"awake", "onEnable", "start", "update", "onDisable", "onDestroy"}) {
        Thrower::in = callback;
        GameObject& canvas = scene.create("Canvas");
        // Three levels deep, so the log has to show the whole path and not just the object's name.
        GameObject& button = scene.create("Button", &scene.create("Panel", &canvas));
        button.add<Thrower>();
        // Created after the thrower, so its callbacks come later in each phase and show whether
        // the exception stopped the pass.
        Recorder& after = recorder(scene.create("after"), "after");
        step(2);
        canvas.destroy();
        after.gameObject().destroy();
        step();
        const std::string message = std::string("broke in ") + callback;
        // A throwing update does not disable the component, so two steps log it twice; the other
        // callbacks run once. The message carries the callback's name, which keeps entries from
        // earlier rounds out of the count.
        EXPECT_EQ(logs.count(plat::LogLevel::Error, {"Thrower", "Canvas/Panel/Button", callback, message}),
                  std::string(callback) == "update" ? 2 : 1)
            << callback;
        // Two updates, one for each of the first two steps; the object is destroyed before the
        // third.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "after.update"), 2) << callback;
        journal.clear();
    }
    // The field is static and would otherwise make throwers in later tests fail too.
    Thrower::in.clear();
}

TEST(HeadlessDriverTest, StepsAtAFixedFrameTimeWithAFakeClock) {
    plat::Scene scene;
    plat::HeadlessDriver driver(scene);
    // Constructing the driver installs its fake clock as the current one for the whole program.
    EXPECT_EQ(&plat::Clock::current(), &driver.clock());
    const plat::SystemTime start = driver.clock().utcNow();

    driver.step(600);
    EXPECT_EQ(scene.frameCount(), 600);
    EXPECT_NEAR(plat::Time::realtimeSinceStartup, 10.0, 1e-4);
    EXPECT_FLOAT_EQ(plat::Time::deltaTime, 1.f / 60.f);
    // The wall clock moves with the frames without drifting.
    EXPECT_NEAR(std::chrono::duration<double>(driver.clock().utcNow() - start).count(), driver.elapsed(), 1e-6);

    driver.clock().advance(std::chrono::hours(24)); // a test may still move the clock itself
    driver.step();
    EXPECT_GT(driver.clock().utcNow() - start, std::chrono::hours(24));

    int frames = 0;
    // The condition is tested before each step: it fails four times, with a step after each, and
    // the fifth test succeeds. That makes 4 frames, while the next call uses up its limit of 3.
    EXPECT_TRUE(driver.stepUntil([&] { return ++frames == 5; }, 10));
    EXPECT_FALSE(driver.stepUntil([] { return false; }, 3));
    EXPECT_EQ(scene.frameCount(), 601 + 4 + 3);
}

TEST(HeadlessDriverTest, RestoresTheSystemClock) {
    plat::Scene scene;
    { plat::HeadlessDriver driver(scene); }
    // The cast gives null for any other clock type, so this fails if the driver's clock were still
    // installed after its scope ended.
    EXPECT_NE(dynamic_cast<const plat::SystemClock*>(&plat::Clock::current()), nullptr);
}

TEST(TimeTest, TargetFrameRateIsTheApps) {
    plat::Time::targetFrameRate = 60;
    plat::Scene scene;
    EXPECT_EQ(plat::Time::targetFrameRate, 60); // a new scene leaves the app's setting alone
    // The setting is static and outlives the scene, so it is put back for the tests that follow.
    plat::Time::targetFrameRate = -1;
}

} // namespace
} // namespace scenetest
