// Events: subscription order, duplicates, snapshots while raising, and subscriptions that end with their owner.
#include "SceneTestSupport.h"

#include <stdexcept>

#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace scenetest {
namespace {

using plat::Event;
using plat::GameObject;

// Writes its label and the value to the shared journal, so the order in which handlers ran can be
// read back as the order of the lines.
class Listener : public plat::Component {
public:
    std::string label;
    void onValue(int value) { note(label + " " + std::to_string(value)); }
};

class EventTest : public SceneTest {
protected:
    // The label also names the object. It is set in the callback given to add, so the component
    // has it before anything can be raised to it.
    Listener& listener(const std::string& label) {
        return scene.create(label).add<Listener>([&](Listener& l) { l.label = label; });
    }
    Event<int> changed;
};

TEST_F(EventTest, HandlersRunInOrderAndUnsubscribeRemovesOne) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    // Subscribing the same target and method twice keeps two separate entries, so "a" runs once
    // before "b" and once after it.
    changed.subscribe(&a, &Listener::onValue);
    changed.subscribe(&b, &Listener::onValue);
    changed.subscribe(&a, &Listener::onValue);
    // A lambda cannot be named again by target and method, so the returned token is the way to
    // remove it.
    const auto token = changed.subscribe([](int v) { note("lambda " + std::to_string(v)); });
    changed.raise(1);
    EXPECT_EQ(take(), (Lines{"a 1", "b 1", "a 1", "lambda 1"}));

    // Takes out one entry of the two that match, and it is the earlier one: the list a, b, a
    // becomes b, a, which the second raise shows as "b 2", "a 2".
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
    // Captured by reference and filled in only after the first handler is subscribed. That handler
    // reads it while raising, when it already holds the real token.
    plat::Event<int>::Token second = 0;
    changed.subscribe([&](int v) {
        note("first " + std::to_string(v));
        changed.unsubscribe(second);                  // still runs in this raise
        changed.subscribe(&late, &Listener::onValue); // runs from the next raise
        // Like the second handler, "a" still gets the value of this raise, although it is off the
        // list by the time its turn comes.
        changed.unsubscribe(&a, &Listener::onValue);
    });
    second = changed.subscribe([](int v) { note("second " + std::to_string(v)); });
    changed.subscribe(&a, &Listener::onValue);
    changed.raise(1);
    EXPECT_EQ(take(), (Lines{"first 1", "second 1", "a 1"}));
    changed.raise(2);
    // "second" and "a" went during raise 1, and "late" was added once then. The first handler adds
    // "late" again during raise 2, but that entry is not part of the running raise, so only one
    // "late 2" appears.
    EXPECT_EQ(take(), (Lines{"first 2", "late 2"}));
}

TEST_F(EventTest, SubscriptionsEndWithTheirOwner) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    // Destroys a later handler's owner mid-raise.
    changed.subscribe([target = plat::Ref<Listener>(&b)](int) {
        // In the second raise the target is already gone and the handle reads empty. Without this
        // check the handler would call through an empty handle.
        if (target)
            target->gameObject().destroy();
    });
    // Stands after the destroying handler, so its owner is dead when its turn comes and "b 1" is
    // missing. This differs from a plain unsubscribe during a raise, after which the handler still
    // runs once.
    changed.subscribe(&b, &Listener::onValue);
    // Naming an owner ties a lambda to that component's life, just as a method subscription is
    // tied to its target.
    changed.subscribe(&a, [](int v) { note("owned " + std::to_string(v)); });
    changed.subscribe(&a, &Listener::onValue);
    changed.raise(1);
    EXPECT_EQ(take(), (Lines{"owned 1", "a 1"}));

    a.gameObject().destroy();
    // Ends a frame so that the memory of both owners is freed before the next raise, which must
    // then run without reaching them.
    step();
    changed.raise(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(EventTest, BaseClassMethodsSubscribeThroughADerivedTarget) {
    class Louder : public Listener {};
    Louder& loud = scene.create("loud").add<Louder>([](Louder& l) { l.label = "loud"; });
    // The method pointer belongs to Listener while the target is a Louder. Unsubscribing with the
    // same pair has to find the entry again, or "loud 5" would follow.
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
    // No step follows, so the component's memory is still there. The answer has to come from the
    // owner being destroyed, not from it being freed.
    a.gameObject().destroy();
    EXPECT_FALSE(changed.hasListeners());
}

// Many subscribers destroyed at once and unsubscribing from their onDestroy (as rows of a rebuilt list do): the
// others keep their order, tokens still name their own handler, and the list does not keep the dead.
TEST_F(EventTest, DestroyedSubscribersUnsubscribingLeaveTheOthersInOrder) {
    class Row : public Listener {
    public:
        Event<int>* source = nullptr;
        // Runs while the row is being destroyed, so the event is asked to remove an entry whose
        // owner is already on its way out.
        void onDestroy() override { source->unsubscribe(this, &Listener::onValue); }
    };
    std::vector<Row*> rows;
    std::vector<Event<int>::Token> tokens;
    for (int i = 0; i < 8; ++i) {
        Row& row = scene.create("row").add<Row>([&](Row& r) {
            r.label = std::to_string(i);
            r.source = &changed;
        });
        changed.subscribe(&row, &Listener::onValue);
        // Each row's method entry is followed by its own lambda, giving the order 0, t0, 1, t1 and
        // so on. The lambdas have no owner and outlive the rows.
        tokens.push_back(changed.subscribe([i](int v) { note("t" + std::to_string(i) + " " + std::to_string(v)); }));
        rows.push_back(&row);
    }
    for (int i = 0; i < 8; ++i)
        if (i != 2 && i != 5)
            rows[std::size_t(i)]->gameObject().destroy();
    // Row 2 itself is still alive. Only its neighbour t2 may go, even though six entries around it
    // have just dropped out.
    changed.unsubscribe(tokens[2]);
    changed.unsubscribe(tokens[0]);
    changed.raise(1);
    // Of the sixteen entries, rows 0, 1, 3, 4, 6 and 7 went with their objects, and t2 and t0 by
    // token. The eight left keep their original order.
    EXPECT_EQ(take(), (Lines{"t1 1", "2 1", "t3 1", "t4 1", "5 1", "t5 1", "t6 1", "t7 1"}));
    rows[2]->gameObject().destroy();
    // Removed by hand while the row lives, so its later onDestroy asks for the same removal a
    // second time and finds nothing.
    changed.unsubscribe(rows[5], &Listener::onValue);
    changed.raise(2);
    EXPECT_EQ(take(), (Lines{"t1 2", "t3 2", "t4 2", "t5 2", "t6 2", "t7 2"}));
    rows[5]->gameObject().destroy(); // its subscription is gone already; the event outlives none of the rows
}

TEST_F(EventTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    Listener& a = listener("a");
    // The owner is what lets the log entry name the component type and the object. The handler
    // after it has no owner and must still be reached.
    changed.subscribe(&a, [](int) { throw std::runtime_error("bad value"); });
    changed.subscribe([](int v) { note("after " + std::to_string(v)); });
    changed.raise(3);
    EXPECT_EQ(take(), (Lines{"after 3"}));
    EXPECT_EQ(logs.count(plat::LogLevel::Error, {"Listener", "a", "bad value"}), 1);
}

} // namespace
} // namespace scenetest
