// Events: subscription order, duplicates, snapshots while raising, and subscriptions that end with their owner.
#include "SceneTestSupport.h"

#include <stdexcept>

#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace scenetest {
namespace {

using plat::Event;
using plat::GameObject;

class Listener : public plat::Component {
public:
    std::string label;
    void onValue(int value) { note(label + " " + std::to_string(value)); }
};

class EventTest : public SceneTest {
protected:
    Listener& listener(const std::string& label) {
        return scene.create(label).add<Listener>([&](Listener& l) { l.label = label; });
    }
    Event<int> changed;
};

TEST_F(EventTest, HandlersRunInOrderAndUnsubscribeRemovesOne) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    changed.subscribe(&a, &Listener::onValue);
    changed.subscribe(&b, &Listener::onValue);
    changed.subscribe(&a, &Listener::onValue);
    const auto token = changed.subscribe([](int v) { note("lambda " + std::to_string(v)); });
    changed.raise(1);
    EXPECT_EQ(take(), (Lines{"a 1", "b 1", "a 1", "lambda 1"}));

    changed.unsubscribe(&a, &Listener::onValue);
    changed.unsubscribe(token);
    changed.unsubscribe(token); // a second time: nothing left to remove
    changed.raise(2);
    EXPECT_EQ(take(), (Lines{"b 2", "a 2"}));

    changed.unsubscribe(&a, &Listener::onValue);
    changed.unsubscribe(&b, &Listener::onValue);
    EXPECT_FALSE(changed.hasListeners());
}

TEST_F(EventTest, RaiseRunsOverTheListAsItWasWhenItBegan) {
    Listener& a = listener("a");
    Listener& late = listener("late");
    plat::Event<int>::Token second = 0;
    changed.subscribe([&](int v) {
        note("first " + std::to_string(v));
        changed.unsubscribe(second);                  // still runs in this raise
        changed.subscribe(&late, &Listener::onValue); // runs from the next raise
        changed.unsubscribe(&a, &Listener::onValue);
    });
    second = changed.subscribe([](int v) { note("second " + std::to_string(v)); });
    changed.subscribe(&a, &Listener::onValue);
    changed.raise(1);
    EXPECT_EQ(take(), (Lines{"first 1", "second 1", "a 1"}));
    changed.raise(2);
    EXPECT_EQ(take(), (Lines{"first 2", "late 2"}));
}

TEST_F(EventTest, SubscriptionsEndWithTheirOwner) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    // Destroys a later handler's owner mid-raise.
    changed.subscribe([target = plat::Ref<Listener>(&b)](int) {
        if (target)
            target->gameObject().destroy();
    });
    changed.subscribe(&b, &Listener::onValue);
    changed.subscribe(&a, [](int v) { note("owned " + std::to_string(v)); });
    changed.subscribe(&a, &Listener::onValue);
    changed.raise(1);
    EXPECT_EQ(take(), (Lines{"owned 1", "a 1"}));

    a.gameObject().destroy();
    step();
    changed.raise(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(EventTest, BaseClassMethodsSubscribeThroughADerivedTarget) {
    class Louder : public Listener {};
    Louder& loud = scene.create("loud").add<Louder>([](Louder& l) { l.label = "loud"; });
    changed.subscribe(&loud, &Listener::onValue);
    changed.raise(4);
    changed.unsubscribe(&loud, &Listener::onValue);
    changed.raise(5);
    EXPECT_EQ(take(), (Lines{"loud 4"}));
}

TEST_F(EventTest, ListenersOfDestroyedOwnersDoNotCount) {
    Listener& a = listener("a");
    changed.subscribe(&a, &Listener::onValue);
    EXPECT_TRUE(changed.hasListeners());
    a.gameObject().destroy();
    EXPECT_FALSE(changed.hasListeners());
}

TEST_F(EventTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    Listener& a = listener("a");
    changed.subscribe(&a, [](int) { throw std::runtime_error("bad value"); });
    changed.subscribe([](int v) { note("after " + std::to_string(v)); });
    changed.raise(3);
    EXPECT_EQ(take(), (Lines{"after 3"}));
    EXPECT_EQ(logs.count(plat::LogLevel::Error, {"Listener", "a", "bad value"}), 1);
}

} // namespace
} // namespace scenetest
