// Tweens: the eased value tables, the frame count of a run, reverse legs, the elastic out-and-back run, and the
// runs that would otherwise divide by zero or animate a missing canvas group.
#include "ui/animation/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/CanvasGroup.h"
#include "tests/ui/UiTestSupport.h"

namespace vendrel {
namespace {

// Checks the tables of eased values by themselves, then plays them on a scene object one frame at
// a time. A run of n steps has n + 1 values: the call to tween() applies the start at once, frames
// 1 to n + 1 apply the table, and the frame after that reports the end and, unless destroyOnEnd is
// off, removes the component. Most frame counts in the tests follow from this. With reverse set,
// the end of the first leg starts a second Tween on the same object for the way back. Listeners
// are subscribed after tween(), which is early enough because completion waits for a later frame.
struct TableCase {
    const char* name;
    int type, steps;
    float start, end;
    std::vector<float> values;
};

TEST(TweenValues, EachEasingGivesItsTable) {
    // The values are worked out by hand. A quarter into bounce out the share is 7.5625 * 0.25^2 =
    // 0.47265625, which is 9.453125 of 20. Bounce in is its mirror, so its fourth entry is 20 -
    // 9.453125 = 10.546875. Halfway through expo the share is 1 - 2^-5.
    const TableCase cases[] = {
        {"linear", Tween::LINEAR, 4, 0, 8, {0, 2, 4, 6, 8}},
        {"linear down", Tween::LINEAR, 2, 10, 0, {10, 5, 0}},
        {"expo", Tween::EXPO, 2, 0.8f, 1, {0.8f, 0.8f + 0.2f * (1 - 1 / 32.f), 1}},
        {"bounce out", Tween::BOUNCE_OUT, 4, 0, 20, {0, 9.453125f, 15.3125f, 19.453125f, 20}},
        {"bounce in", Tween::BOUNCE_IN, 4, 0, 20, {0, 0.546875f, 4.6875f, 10.546875f, 20}},
        {"bounce in-out", Tween::BOUNCE_IN_OUT, 4, 0, 20, {0, 2.34375f, 10, 17.65625f, 20}},
        // p = 3, s = 0.75: 1 + 2^-1 sin(pi/6), 1 + 2^-2 sin(5 pi/6)
        {"elastic", Tween::ELASTIC, 10, 0, 1, {0, 1.25f, 1.125f}},
        {"elastic without change", Tween::ELASTIC, 10, 5, 5, std::vector<float>(11, 5)},
        {"in sine", Tween::INSINE, 2, 0, 1, {0, 0.29289322f, 1}},
        {"out sine", Tween::OUTSINE, 2, 0, 1, {0, 0.70710677f, 1}},
        {"in-out sine", Tween::INOUTSINE, 2, 0, 1, {0, 0.5f, 1}},
        {"unknown easing", 99, 3, 4, 7, {0, 0, 0, 0}},
        {"no easing", Tween::NONE, 1, 4, 7, {0, 0}},
        {"zero steps", Tween::LINEAR, 0, 4, 7, {7}},
        {"zero steps, elastic", Tween::ELASTIC, 0, 4, 7, {7}},
        {"negative steps", Tween::LINEAR, -1, 4, 7, {}},
    };
    for (const TableCase& c : cases) {
        const std::vector<float> values = Tween::buildValues(c.type, c.steps, c.start, c.end);
        // Fatal on purpose: the loop below indexes the table by the expected entries and would
        // read past the end of a shorter one. Negative steps give an empty table.
        ASSERT_EQ(values.size(), c.steps < 0 ? 0 : std::size_t(c.steps) + 1) << c.name;
        // A case may list just the first entries; the elastic one gives 3 of its 11.
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(values[i], c.values[i], 1e-5) << c.name << " entry " << i;
        // Leaves out the tables that do not begin at the start: unknown and missing easings give
        // zeros, and zero steps give the end value alone.
        if (c.type >= Tween::LINEAR && c.type <= Tween::INOUTSINE && c.steps > 0) {
            EXPECT_FLOAT_EQ(values.front(), c.start) << c.name;
            EXPECT_FLOAT_EQ(values.back(), c.end) << c.name;
        }
    }
}

TEST(TweenValues, EveryEasingStartsAtTheStartAndEndsAtTheEndForTheAppsStepCounts) {
    // Walks the easing codes as plain integers, so they must stay without gaps from LINEAR to
    // INOUTSINE. A code in between without an easing would give zeros and fail against the start
    // of -3.5.
    for (int type = Tween::LINEAR; type <= Tween::INOUTSINE; ++type) {
        for (int steps : {10, 15, 20, 30, 40}) {
            const std::vector<float> values = Tween::buildValues(type, steps, -3.5f, 20);
            EXPECT_FLOAT_EQ(values.front(), -3.5f) << type << "/" << steps;
            EXPECT_FLOAT_EQ(values.back(), 20) << type << "/" << steps;
        }
    }
}

class TweenRun : public testing::UiTest {
protected:
    // Made anew for each test, so no run or transform is left over from another.
    plat::GameObject& box = make("box");
};

TEST_F(TweenRun, TwentyStepPopInTakesTwentyOneFramesAndCompletesOnTheNext) {
    Tween& tween = box.add<Tween>();
    tween.tween(20, 0.8f, 1, Tween::EXPO, Tween::SCALE_ALL, Tween::NO_REVERSE);
    int completions = 0, completedOnFrame = -1;
    // The listener runs while the component still exists, with ended already set.
    tween.ON_COMPLETE.subscribe([&](Tween& done) {
        ++completions;
        completedOnFrame = int(scene.frameCount());
        EXPECT_EQ(&done, &tween);
        EXPECT_TRUE(done.ended);
    });

    EXPECT_EQ(rect(box).localScale(), plat::Vec3(0.8f, 0.8f, 0.8f)); // the call frame
    EXPECT_FALSE(tween.ended);
    step();
    EXPECT_EQ(rect(box).localScale().x, 0.8f);
    // Frames 2 to 20 apply entries 1 to 19, and entry 19 is still short of 1.
    step(19);
    EXPECT_LT(rect(box).localScale().x, 1);
    step();
    EXPECT_EQ(rect(box).localScale(), plat::Vec3(1, 1, 1)); // frame 21
    // The last value is on show for a whole frame before the end is reported.
    EXPECT_EQ(completions, 0);
    step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOnFrame, 22);
    // The component has gone from the box, so the reference tween must not be used from here on.
    EXPECT_EQ(box.get<Tween>(), nullptr);
    step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rect(box).localScale().x, 1);
}

TEST_F(TweenRun, EachPropertyCodeWritesItsComponentAndKeepsTheOthers) {
    struct Case {
        int property;
        // A plain function pointer; the readers below convert to it because they capture nothing.
        plat::Vec3 (*read)(const plat::RectTransform&);
        plat::Vec3 expected;
    };
    const auto local = [](const plat::RectTransform& r) { return r.localPosition(); };
    const auto euler = [](const plat::RectTransform& r) { return r.localEulerAngles(); };
    const auto scale = [](const plat::RectTransform& r) { return r.localScale(); };
    // The last two rows expect no change: EUL_ALL must leave the scale alone, and NONE the
    // position.
    const Case cases[] = {
        {Tween::LOCALX, local, {7, 2, 3}},    {Tween::LOCALY, local, {1, 7, 3}},
        {Tween::LOCALZ, local, {1, 2, 7}},    {Tween::EULER_X, euler, {7, 20, 30}},
        {Tween::EULER_Y, euler, {10, 7, 30}}, {Tween::EULER_Z, euler, {10, 20, 7}},
        {Tween::SCALE_X, scale, {7, 2, 3}},   {Tween::SCALE_Y, scale, {1, 7, 3}},
        {Tween::SCALE_Z, scale, {1, 2, 7}},   {Tween::SCALE_ALL, scale, {7, 7, 7}},
        {Tween::EUL_ALL, scale, {1, 2, 3}},   {Tween::NONE, local, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        rect(box).setLocalPosition({1, 2, 3});
        rect(box).setLocalEulerAngles({10, 20, 30});
        rect(box).setLocalScale({1, 2, 3});
        // Start and end are both 7, so the value applied by the call itself is enough and no frame
        // has to run.
        box.add<Tween>().tween(1, 7, 7, Tween::LINEAR, c.property, Tween::NO_REVERSE);
        EXPECT_EQ(c.read(rect(box)), c.expected) << c.property;
        // Without this the runs of earlier rows would stay on the box beside the new one.
        Tween::removeExisting(box);
    }

    // World position under a moved parent.
    plat::GameObject& parent = make("parent");
    // The parent's offset makes the child's local and world x differ, so writing the target to the
    // wrong one would show.
    rect(parent).setLocalPosition({100, 50, 0});
    plat::GameObject& child = make("child", &parent);
    child.add<Tween>().tween(1, 130, 130, Tween::LINEAR, Tween::X, Tween::NO_REVERSE);
    EXPECT_NEAR(rect(child).position().x, 130, 1e-3);
}

TEST_F(TweenRun, AnUnknownEasingShowsTheStartOnceAndThenZeros) {
    rect(box).setLocalPosition({5, 0, 0});
    // The call applies the start of 9 directly, not from the table. The table for 3 steps is four
    // zeros, which frames 1 to 4 then show.
    box.add<Tween>().tween(3, 9, 12, 42, Tween::LOCALX, Tween::NO_REVERSE);
    EXPECT_EQ(rect(box).localPosition().x, 9);
    for (int frame = 1; frame <= 4; ++frame) {
        step();
        EXPECT_EQ(rect(box).localPosition().x, 0) << frame;
    }
}

TEST_F(TweenRun, PropertyNoneLeavesTheObjectAloneWhileTheCallerReadsTheValue) {
    rect(box).setLocalPosition({5, 6, 0});
    Tween& tween = box.add<Tween>();
    // With this left on, the component would be removed at the end and the reads of tween after
    // the loop would be invalid.
    tween.destroyOnEnd = false; // kept so the caller can read it afterwards, as a scroll does each frame
    tween.tween(4, 0, 8, Tween::LINEAR, Tween::NONE, Tween::NO_REVERSE);
    std::vector<float> seen;
    for (int frame = 1; frame <= 5; ++frame) {
        step();
        seen.push_back(tween.value);
        EXPECT_FALSE(tween.ended) << frame;
    }
    EXPECT_EQ(seen, (std::vector<float>{0, 2, 4, 6, 8}));
    // Frame 6 has no entry left: it sets ended and leaves value at the last one.
    step();
    EXPECT_TRUE(tween.ended);
    EXPECT_EQ(tween.value, 8);
    EXPECT_EQ(rect(box).localPosition(), plat::Vec3(5, 6, 0));
    EXPECT_EQ(box.get<Tween>(), &tween);
}

TEST_F(TweenRun, ARestartRunsFromTheNewStart) {
    Tween& tween = box.add<Tween>();
    tween.tween(4, 0, 8, Tween::LINEAR, Tween::LOCALX, Tween::NO_REVERSE);
    step(3);
    // Restarts the same component halfway, when x stands at 4. The old table is dropped and 100 is
    // applied within the call.
    tween.tween(2, 100, 200, Tween::LINEAR, Tween::LOCALX, Tween::NO_REVERSE);
    EXPECT_EQ(rect(box).localPosition().x, 100);
    // Two steps are the three entries 100, 150 and 200, so the end is showing but is not reported
    // until a fourth frame.
    step(3);
    EXPECT_EQ(rect(box).localPosition().x, 200);
    EXPECT_FALSE(tween.ended);
}

TEST_F(TweenRun, ReverseRunsBackOnASecondComponentWithoutListeners) {
    Tween& forward = box.add<Tween>();
    forward.tween(4, 0, 8, Tween::LINEAR, Tween::LOCALX, Tween::REVERSE);
    int completions = 0;
    forward.ON_COMPLETE.subscribe([&](Tween&) { ++completions; });
    std::vector<float> xs;
    for (int frame = 1; frame <= 12; ++frame) {
        step();
        xs.push_back(rect(box).localPosition().x);
    }
    // Out in frames 1-5; frame 6 starts the way back at 8 and ends the first; back in frames 7-11; done in 12.
    EXPECT_EQ(xs, (std::vector<float>{0, 2, 4, 6, 8, 8, 8, 6, 4, 2, 0, 0}));
    // The second component gets no copy of the listeners, so the way back ends without another
    // call.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box.get<Tween>(), nullptr);
}

TEST_F(TweenRun, ElasticReverseGoesOutLinearlyInATenthOfTheStepsAndSwingsBack) {
    Tween& forward = box.add<Tween>();
    forward.tween(25, 0, 10, Tween::ELASTIC, Tween::LOCALY, Tween::REVERSE);
    EXPECT_TRUE(forward.elasticReverse);
    // The full count is kept for the way back, because the way out uses a tenth of it: 25 / 10
    // cuts to 2 steps, hence the values 0, 5 and 10.
    EXPECT_EQ(forward.oldElasticSteps, 25);
    ASSERT_TRUE(forward.tweenData);
    EXPECT_EQ(forward.tweenData->type, Tween::LINEAR);
    EXPECT_EQ(forward.tweenData->values, (std::vector<float>{0, 5, 10}));

    Tween* back = nullptr;
    // Captures back by reference so that the second leg can be examined after the first has gone.
    forward.ON_COMPLETE.subscribe([&](Tween& done) {
        // The second leg exists when the first reports its end, and has already applied its start.
        back = box.get<Tween>();
        EXPECT_NE(back, &done);
        EXPECT_FALSE(done.elasticReverse);
        EXPECT_EQ(rect(box).localPosition().y, 10);
    });
    // Three frames for the values 0, 5 and 10, and a fourth that ends the first leg and starts the
    // second.
    step(4);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->tweenData);
    EXPECT_EQ(back->tweenData->type, Tween::ELASTIC);
    EXPECT_EQ(back->tweenData->steps, 25);
    EXPECT_EQ(back->tweenData->values, Tween::buildValues(Tween::ELASTIC, 25, 10, 0));
    // Were reverse carried over, the way back would start yet another leg.
    EXPECT_FALSE(back->reverse);
    EXPECT_FALSE(back->ON_COMPLETE.hasListeners());

    // 25 steps have 26 entries, so the last one is showing while the component is still there; the
    // next frame removes it.
    step(26);
    EXPECT_EQ(rect(box).localPosition().y, 0);
    ASSERT_NE(box.get<Tween>(), nullptr);
    step();
    EXPECT_EQ(box.get<Tween>(), nullptr);
}

TEST_F(TweenRun, ShortElasticReverseAndZeroStepRunsGoStraightToTheEnd) {
    Tween& elastic = box.add<Tween>();
    // 5 / 10 cuts to zero steps, which gives a table holding just the end, so the first frame
    // jumps to 10.
    elastic.tween(5, 0, 10, Tween::ELASTIC, Tween::LOCALX, Tween::REVERSE);
    ASSERT_TRUE(elastic.tweenData);
    EXPECT_EQ(elastic.tweenData->values, (std::vector<float>{10}));
    step();
    EXPECT_EQ(rect(box).localPosition().x, 10);

    plat::GameObject& other = make("other");
    Tween& instant = other.add<Tween>();
    // The start shows in the call frame, the end in frame 1, and completion comes in frame 2.
    instant.tween(0, 3, 6, Tween::EXPO, Tween::LOCALX, Tween::NO_REVERSE);
    bool completed = false;
    instant.ON_COMPLETE.subscribe([&](Tween&) { completed = true; });
    EXPECT_EQ(rect(other).localPosition().x, 3);
    step();
    EXPECT_EQ(rect(other).localPosition().x, 6);
    step();
    EXPECT_TRUE(completed);
}

TEST_F(TweenRun, AlphaDrivesTheCanvasGroupAndIsOnlyLoggedWithoutOne) {
    auto& group = box.add<plat::CanvasGroup>();
    box.add<Tween>().tween(2, 0, 1, Tween::LINEAR, Tween::ALPHA, Tween::NO_REVERSE);
    // Frame 1 applies 0 and frame 2 the middle entry, 0.5.
    step(2);
    EXPECT_EQ(group.alpha, 0.5f);
    EXPECT_EQ(logs.count(), 0u);

    plat::GameObject& bare = make("bare");
    // A scale other than 1 would show if the run wrote to the transform in place of the missing
    // group.
    rect(bare).setLocalScale({2, 2, 2});
    Tween& tween = bare.add<Tween>();
    tween.tween(2, 0, 1, Tween::LINEAR, Tween::ALPHA, Tween::NO_REVERSE);
    EXPECT_EQ(logs.count(), 1u);
    bool completed = false;
    tween.ON_COMPLETE.subscribe([&](Tween&) { completed = true; });
    // Three frames of values and one to complete: the run goes its full length, and the log count
    // stays at the one entry made by the call.
    step(4);
    EXPECT_TRUE(completed);
    EXPECT_EQ(rect(bare).localScale(), plat::Vec3(2, 2, 2));
    EXPECT_EQ(logs.count(), 1u);
}

TEST_F(TweenRun, RemoveExistingStopsEveryRunWithoutTheEvent) {
    bool completed = false;
    // Several Tweens can share one object, here one for each axis.
    for (int property : {Tween::LOCALX, Tween::LOCALY}) {
        Tween& tween = box.add<Tween>();
        tween.tween(4, 0, 8, Tween::LINEAR, property, Tween::NO_REVERSE);
        tween.ON_COMPLETE.subscribe([&](Tween&) { completed = true; });
    }
    // Entries 0, 2 and 4 have been applied, so both axes stop at 4.
    step(3);
    Tween::removeExisting(box);
    // Long enough for either run to have reached 8 and completed, had it survived.
    step(5);
    EXPECT_EQ(box.get<Tween>(), nullptr);
    EXPECT_FALSE(completed);
    EXPECT_EQ(rect(box).localPosition(), plat::Vec3(4, 4, 0));
}

TEST_F(TweenRun, VectorTweenAnimatesTheThreeAxesOfAGroupCode) {
    // SCALE_ALL is a code for a single run and not a vector group, so its three axes fall to NONE.
    const std::pair<int, std::array<int, 3>> cases[] = {
        {Tween::POS_ALL, {Tween::X, Tween::Y, Tween::Z}},
        {Tween::EUL_ALL, {Tween::EULER_X, Tween::EULER_Y, Tween::EULER_Z}},
        {Tween::SCL_ALL, {Tween::SCALE_X, Tween::SCALE_Y, Tween::SCALE_Z}},
        {Tween::LOCAL_POS_ALL, {Tween::LOCALX, Tween::LOCALY, Tween::LOCALZ}},
        {Tween::SCALE_ALL, {Tween::NONE, Tween::NONE, Tween::NONE}},
    };
    for (const auto& [group, axes] : cases) {
        // Returns one Tween for each axis, in the order x, y, z. The pointers are read before
        // removeExisting takes the components away.
        const auto tweens = Tween::vectorTween(box, 3, {1, 2, 3}, {4, 5, 6}, Tween::LINEAR, group, Tween::REVERSE);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(tweens[i]->property, axes[i]) << group << " axis " << i;
            EXPECT_TRUE(tweens[i]->reverse);
            EXPECT_EQ(tweens[i]->tweenData->start, float(i + 1));
            EXPECT_EQ(tweens[i]->tweenData->end, float(i + 4));
        }
        Tween::removeExisting(box);
    }
    Tween::vectorTween(box, 2, {0, 0, 0}, {2, 4, 6}, Tween::LINEAR, Tween::LOCAL_POS_ALL, Tween::NO_REVERSE);
    // Two steps are three entries, so all three axes reach their ends in the same frame.
    step(3);
    EXPECT_EQ(rect(box).localPosition(), plat::Vec3(2, 4, 6));
}

} // namespace
} // namespace vendrel
