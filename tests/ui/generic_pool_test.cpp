// Object pools: reuse in hand-back order, the cap, instance names, parenting, purges (with instances handed out
// just after one), the by-index operations and the timed hand-back.
#include "ui/pools/GenericPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "tests/ui/UiTestSupport.h"
#include "ui/pools/PoolID.h"
#include "ui/pools/TimedRepooler.h"

namespace vendrel {
namespace {

// The pool's two public lists are checked against what it hands out: `available` holds returned
// instances in the order they came back, and `unavailable` those in use. Retrieving takes the
// oldest returned instance or makes a new one up to the cap, and handing back deactivates the
// instance and moves it to the other list. A purge destroys instances at once but clears the lists
// some frames later, so the number of frames stepped is part of those tests. The remaining tests
// cover names, parents, template indices and the timed hand-back.
class PoolTest : public testing::UiTest {
protected:
    // Declared before `pool`, because members are initialised in declaration order and the next
    // one adds its component to this object.
    plat::GameObject& poolObject = make("pool");
    GenericPool& pool = poolObject.add<GenericPool>([](GenericPool& p) { p.templates = {{"row", {}}}; });

    // Counts entries instead of just looking for one, so an instance listed twice is noticed.
    std::size_t listed(const std::vector<plat::Ref<plat::GameObject>>& list, const plat::GameObject* go) const {
        return std::size_t(std::count(list.begin(), list.end(), go));
    }
};

TEST_F(PoolTest, HandsBackTheOldestReturnedInstanceFirstThenMakesNewOnes) {
    plat::GameObject* a = pool.retrieveObject();
    plat::GameObject* b = pool.retrieveObject();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.unavailable.size(), 2u);

    // Handed back in the order b, a, the reverse of their creation. Getting b first below
    // therefore proves a queue; a stack would give a. The third request finds the list empty and
    // makes c.
    pool.repoolObject(*b);
    pool.repoolObject(*a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.available.size(), 2u);
    EXPECT_TRUE(pool.unavailable.empty());

    EXPECT_EQ(pool.retrieveObject(), b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(pool.retrieveObject(), a);
    plat::GameObject* c = pool.retrieveObject();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool.unavailable.size(), 3u);
}

TEST_F(PoolTest, ACapOfTwoGivesNothingWhileBothAreOut) {
    // The cap limits how many instances exist, not how many requests are served: once `a` is back
    // it can be handed out again, and the request after that gets null once more.
    pool.maxCreatable = 2;
    plat::GameObject* a = pool.retrieveObject();
    ASSERT_NE(pool.retrieveObject(), nullptr);
    EXPECT_EQ(pool.retrieveObject(), nullptr);
    pool.repoolObject(*a);
    EXPECT_EQ(pool.retrieveObject(), a);
    EXPECT_EQ(pool.retrieveObject(), nullptr);
}

TEST_F(PoolTest, HandingBackListsAnInstanceOnceAndAdoptsStrangers) {
    plat::GameObject* a = pool.retrieveObject();
    pool.repoolObject(*a);
    // The second hand-back must change nothing. Listed twice, the same instance would later go to
    // two callers at once.
    pool.repoolObject(*a);
    EXPECT_EQ(listed(pool.available, a), 1u);
    EXPECT_EQ(listed(pool.unavailable, a), 0u);

    plat::GameObject& stranger = make("stranger");
    // An object the pool did not make is accepted as well: it is listed as available and moves
    // from the canvas to the pool.
    pool.repoolObject(stranger);
    EXPECT_EQ(listed(pool.available, &stranger), 1u);
    EXPECT_EQ(stranger.parent(), &poolObject);
}

TEST_F(PoolTest, InstancesAreNamedAfterTheirTemplateTheTimeAndAGuid) {
    plat::GameObject* a = pool.retrieveObject();
    plat::GameObject* b = pool.retrieveObject(); // the fake clock stands still: the same tick
    const auto isGuid = [](std::string_view id) {
        if (id.size() != 36)
            return false;
        for (std::size_t i = 0; i < id.size(); ++i) {
            // The hyphens at 8, 13, 18 and 23 split the 36 characters into groups of 8, 4, 4, 4
            // and 12. All other places must be hex digits in lower case.
            const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
            if (hyphen ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i])) || std::isupper(id[i]))
                return false;
        }
        return true;
    };
    // 2026-01-01 12:00 UTC, the headless clock's start, in ticks since 0001-01-01.
    const std::string prefix = "row_639028656000000000_";
    // The prefix's number is 739,616 whole days of 864,000,000,000 ticks each, plus half a day of
    // 432,000,000,000.
    for (plat::GameObject* go : {a, b}) {
        ASSERT_EQ(go->name().substr(0, prefix.size()), prefix) << go->name();
        EXPECT_TRUE(isGuid(std::string_view(go->name()).substr(prefix.size()))) << go->name();
    }
    // Template and tick are the same for both, so the GUID alone keeps the names apart.
    EXPECT_NE(a->name(), b->name());
}

TEST_F(PoolTest, ParentingFollowsThePoolsSettings) {
    // The offset makes the later position check meaningful: with the pool at the origin, keeping
    // the local position and keeping the world position would look alike.
    rect(poolObject).setLocalPosition({200, 300, 0});
    plat::GameObject* inside = pool.retrieveObject();
    EXPECT_EQ(inside->parent(), &poolObject);

    pool.startWithinTransform = false;
    plat::GameObject* loose = pool.retrieveObject();
    EXPECT_EQ(loose->parent(), nullptr);
    // The layer is set after `loose` was handed out, so finding 5 on it shows that the hand-back
    // copies the pool's current layer.
    poolObject.setLayer(5);
    pool.repoolObject(*loose);
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_EQ(loose->layer(), 5);

    // UI instances always live under the pool, keeping their world position; a reused one is not moved.
    pool.isUITransform = true;
    EXPECT_EQ(pool.retrieveObject(), loose);
    EXPECT_EQ(loose->parent(), nullptr);
    // As a root object, `loose` has its world position here. Moving it under the pool at (200,
    // 300) has to change its local position so that the world position stays, within a small
    // rounding error.
    rect(*loose).setLocalPosition({10, 20, 0});
    const plat::Vec3 world = rect(*loose).position();
    pool.repoolObject(*loose);
    EXPECT_EQ(loose->parent(), &poolObject);
    EXPECT_NEAR(rect(*loose).position().x, world.x, 1e-3);
    EXPECT_NEAR(rect(*loose).position().y, world.y, 1e-3);

    // With this off, a handed-back object stays where it is, under the canvas, even though UI mode
    // is still on.
    pool.returnAvailableToTransform = false;
    plat::GameObject& elsewhere = make("elsewhere");
    pool.repoolObject(elsewhere);
    EXPECT_EQ(elsewhere.parent(), &canvas);
}

TEST_F(PoolTest, PurgeDestroysEverythingAndKeepsTrackOfWhatIsHandedOutRightAfter) {
    plat::Ref<plat::GameObject> out = pool.retrieveObject();
    plat::Ref<plat::GameObject> back = pool.retrieveObject();
    pool.repoolObject(*back);
    plat::Ref<plat::GameObject> goneElsewhere = pool.retrieveObject(); // reuses `back`
    plat::Ref<plat::GameObject> third = pool.retrieveObject();
    // Destroyed behind the pool's back, so its entry stays in the list with nothing alive behind
    // it. The purge has to get past that entry.
    third->destroy();

    pool.purgeAll();
    EXPECT_FALSE(out);
    EXPECT_FALSE(goneElsewhere);
    EXPECT_EQ(pool.unavailable.size(), 1u); // the entry destroyed elsewhere, until the lists are cleared

    // Ten frames fall inside the delay before the lists are cleared. The instance taken now enters
    // a list that is about to be cleaned, and the cleaning must drop the dead entry but keep this
    // one, or the pool would lose track of an object in use.
    step(10);
    plat::Ref<plat::GameObject> fresh = pool.retrieveObject();
    ASSERT_TRUE(fresh);
    step(30); // past the delayed clearing
    EXPECT_EQ(listed(pool.unavailable, fresh.get()), 1u);
    EXPECT_EQ(pool.unavailable.size(), 1u);

    // No entry was destroyed elsewhere this time, so the list is empty right away, without waiting
    // for the delayed clearing.
    pool.purgeAll();
    EXPECT_FALSE(fresh);
    EXPECT_TRUE(pool.unavailable.empty());
}

TEST_F(PoolTest, ByIndexReusesMatchingInstancesAndMarksNewOnes) {
    pool.templates = {{"a", {}}, {"b", {}}};
    // The index picks the template, and the new instance gets a PoolID with that index. Later
    // searches match on this mark, not on the name.
    plat::GameObject* b = pool.retrieveByIndex(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name().substr(0, 2), "b_");
    EXPECT_EQ(b->get<PoolID>()->id, 1);
    pool.repoolObject(*b);

    plat::GameObject& unmarked = make("unmarked");
    pool.repoolObject(unmarked);
    // The search for index 0 passes b, marked 1, and then the object without a mark, which is
    // logged and skipped. With no match left, a new instance is made from template "a".
    plat::GameObject* a = pool.retrieveByIndex(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->get<PoolID>()->id, 0);
    EXPECT_EQ(logs.count(), 1u); // "problem with go:" for the unmarked one
    EXPECT_EQ(pool.retrieveByIndex(1), b);
    EXPECT_EQ(listed(pool.unavailable, b), 1u);

    pool.repoolObject(*a);
    pool.repoolObject(*b);
    pool.purgeByIndex(1);
    EXPECT_TRUE(b->destroyed());
    EXPECT_FALSE(a->destroyed());

    pool.maxCreatable = 2;
    // This instance waits in `available`, so it is destroyed below along with the handed-back
    // ones.
    plat::Ref<plat::GameObject> spare = pool.createExcessObject();
    // Unlike retrieveObject(), a request by index does not settle for any free instance: those
    // waiting here don't match index 1, so the caller gets null and the list is emptied.
    EXPECT_EQ(pool.retrieveByIndex(1), nullptr); // capped and no match: the handed-back ones go
    EXPECT_TRUE(a->destroyed());
    EXPECT_FALSE(spare);
    EXPECT_TRUE(pool.available.empty());
}

TEST_F(PoolTest, ATimedRepoolerHandsItsObjectBackOnceItsTimeIsUp) {
    pool.templates = {{"message", [this](plat::GameObject& go) {
                           go.add<TimedRepooler>([this](TimedRepooler& r) {
                               r.duration = 0.5f;
                               r.pool = &pool;
                           });
                       }}};
    plat::GameObject* go = pool.retrieveObject();
    // Half a second is 30 frames. The limit of 60 ends the wait if the hand-back never comes, and
    // the check after it allows one and a half frames of deviation.
    const bool back = driver.stepUntil([&] { return !go->activeSelf(); }, 60);
    EXPECT_TRUE(back);
    EXPECT_NEAR(driver.elapsed(), 0.5, 1.5 / 60);
    EXPECT_EQ(listed(pool.available, go), 1u);
    // The timer component goes away with the hand-back, so the waiting instance carries no timer
    // that has already run out.
    EXPECT_EQ(go->get<TimedRepooler>(), nullptr);
}

} // namespace
} // namespace vendrel
