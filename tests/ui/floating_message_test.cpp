// Floating messages: shown at the pool's origin, back in the pool after the frame whose time reaches the duration,
// drifting together when shown together; the pool's cap and its place in front of its siblings.
#include <gtest/gtest.h>

#include "platform/gui/Label.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/messages/UIMessage.h"
#include "ui/messages/UIMessagePool.h"

namespace vendrel {
namespace {

constexpr plat::Color green{0, 1, 0, 1};

class FloatingMessageTest : public testing::UiTest {
protected:
    plat::GameObject& poolObject = make("message pool");
    UIMessagePool& pool = poolObject.add<UIMessagePool>([](UIMessagePool& p) {
        p.isUITransform = true;
        p.templates = {{"Floating message", [](plat::GameObject& root) {
                            root.scene().create("Text", &root).add<plat::Label>();
                            root.add<UIMessage>();
                        }}};
    });

    static UIMessage& messageOf(plat::GameObject& go) { return *go.get<UIMessage>(); }
    // The frames until the summed frame times reach `seconds`, counted as the message counts them.
    static int framesToReach(float seconds) {
        float time = 0;
        int frames = 0;
        for (; time < seconds; ++frames)
            time += 1.f / 60;
        return frames;
    }
};

TEST_F(FloatingMessageTest, AMessageGoesBackAfterTheFrameThatReachesItsDurationAndStartsAgainFromZero) {
    EXPECT_EQ(UIMessagePool::instance, &pool);
    plat::GameObject* go = pool.show("Recording saved", green, 1);
    ASSERT_NE(go, nullptr);
    UIMessage& message = messageOf(*go);
    EXPECT_EQ(message.label->text(), "Recording saved");
    EXPECT_EQ(message.label->color, green);
    EXPECT_EQ(message.duration, 1);
    EXPECT_TRUE(go->activeSelf());

    const int frames = framesToReach(1);
    step(frames - 1);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_GT(message.time, 0.98f);
    step();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(message.time, 0);
    EXPECT_EQ(pool.available.size(), 1u);

    EXPECT_EQ(pool.show("Again", plat::Color{}, 0.5f), go);
    EXPECT_EQ(rect(*go).localPosition(), plat::Vec3(0, 0, 0));
    step(framesToReach(0.5f));
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(FloatingMessageTest, TwoMessagesShownInOneFrameDriftTogether) {
    plat::GameObject* first = pool.show("one", green, 1);
    step(5);
    pool.repoolObject(*first);
    first = pool.show("one", green, 1); // reused, moved back to the origin
    plat::GameObject* second = pool.show("two", green, 1);
    ASSERT_NE(first, second);
    EXPECT_EQ(rect(*first).localPosition(), plat::Vec3(0, 0, 0));
    EXPECT_EQ(rect(*second).localPosition(), plat::Vec3(0, 0, 0));
    EXPECT_EQ(rect(*second).localScale(), plat::Vec3(1, 1, 1));

    step(20);
    const plat::Vec3 a = rect(*first).position(), b = rect(*second).position();
    EXPECT_EQ(a, b);
    // Per frame, whatever the frame time; world units are screen pixels here, so each step rounds a little.
    EXPECT_NEAR(rect(*first).localPosition().y, 20 * 0.002f, 1e-3);
}

TEST_F(FloatingMessageTest, ACappedPoolShowsNothingWhenItHasNoObjectToGive) {
    pool.maxCreatable = 1;
    ASSERT_NE(pool.show("one", green, 1), nullptr);
    EXPECT_EQ(pool.show("two", green, 1), nullptr);
}

TEST_F(FloatingMessageTest, ThePoolKeepsItselfInFrontOfItsSiblingsFromTwoSecondsOn) {
    pool.show("on top", green, 0.1f);
    EXPECT_EQ(poolObject.siblingIndex(), canvas.childCount() - 1);
    step(60);
    make("panel made later");
    step(50);
    EXPECT_NE(poolObject.siblingIndex(), canvas.childCount() - 1);
    step(15);
    EXPECT_EQ(poolObject.siblingIndex(), canvas.childCount() - 1);
}

} // namespace
} // namespace vendrel
