// The position bars: the index under a point, the viewer's bar following the deck, jumping without a slide while
// swipes are held off, the detached bar's reports, and drags inside a card that scroll instead of swiping.
#include "tests/study/AutoplayFixture.h"

#include "platform/gui/RectTransform.h"
#include "study/CardScrubber.h"
#include "study/CardScrubberDetached.h"
#include "study/DisableCardGestureSwipe.h"

namespace vendrel::testing {
namespace {

// Tests how a point on a position bar becomes a card index, first as bare arithmetic over a table,
// then through the running app. The viewer's bar is driven by the input driver, so every press or
// move needs a step before its effect can be read. The detached bar and the drag blocker get their
// pointer events by direct call, so their effects are checked without a step.
TEST(ScrubberIndex, NearestPositionHalvesToEvenWithinTheBar) {
    // The step is width / (count - 1): 300 wide with 4 cards gives 100, so x = 50, 150 and 250 lie
    // at 0.5, 1.5 and 2.5 and round to 0, 2 and 2. Points beyond an end clamp to it.
    const struct {
        float x, width;
        int count;
        // Empty when no step exists: fewer than two cards, or a bar without width.
        std::optional<int> index;
    } cases[] = {
        {50, 300, 4, 0},          {150, 300, 4, 2},          {250, 300, 4, 2},
        {260, 300, 4, 3},         {400, 300, 4, 3},          {-20, 300, 4, 0},
        {0, 300, 2, 0},           {300, 300, 2, 1},          {149, 300, 2, 0},
        {151, 300, 2, 1},         {0, 300, 1, std::nullopt}, {10, 300, 0, std::nullopt},
        {10, 0, 4, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardScrubber::indexAt(c.x, c.width, c.count), c.index) << c.x << " of " << c.width << "/" << c.count;
}

class Scrubber : public AutoplayFixture {
protected:
    static constexpr const char* bar = "Canvas/Panels/Panel card view/Content/card scrubber";
    // The screen point at a local x of the bar, on its middle line.
    plat::Vec2 at(float x) const {
        const plat::RectTransform& rect = plat::RectTransform::of(app->find(bar));
        // Adding half the height to the rect's own y finds the middle line wherever the pivot
        // sits; x is passed on as it is, counted from the pivot.
        return rect.localToScreen({x, rect.rect().y + rect.rect().height / 2});
    }
};

TEST_F(Scrubber, FollowsTheDeckAndJumpsWithoutASlideWhileSwipesAreHeld) {
    openFolder({{"a", ""}});
    EXPECT_FALSE(app->find(bar).activeSelf()); // one card: nothing to scrub
    openFolder({{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}});
    ASSERT_TRUE(app->isVisible(bar));
    const CardScrubber& scrubber = *app->find(bar).get<CardScrubber>();
    EXPECT_EQ(app->text(std::string(bar) + "/Image cursor/Text left"), "1/5");

    const float step = scrubber.uiWidth / 4;
    // Ten units short of the fourth position still rounds to index 3, and the cursor must then sit
    // on 3 * step, not under the finger.
    app->driver().input().press(at(3 * step - 10));
    app->step();
    EXPECT_EQ(viewer().swipeIndex(), 3);
    EXPECT_FALSE(viewer().canSwipe());
    EXPECT_FALSE(viewer().isAnimating); // shown at once
    EXPECT_EQ(app->text(std::string(bar) + "/Image cursor/Text left"), "4/5");
    EXPECT_NEAR(scrubber.cursor->anchoredPosition().x, 3 * step, 0.01);
    app->driver().input().move(at(step));
    app->step(2);
    EXPECT_EQ(viewer().swipeIndex(), 1);
    EXPECT_TRUE(steps.empty()); // no slide ever started
    app->driver().input().release();
    app->step();
    EXPECT_TRUE(viewer().canSwipe());
}

TEST_F(Scrubber, DetachedBarReportsEveryPressAndDragFromItsLeftEdge) {
    plat::GameObject& object = app->scene().create("detached", &app->find("Canvas"));
    plat::RectTransform::of(object).setSizeDelta({300, 60});
    plat::GameObject& cursor = app->scene().create("cursor", &object);
    auto& detached = object.add<CardScrubberDetached>();
    // Set before setup, which already moves the cursor to the first position.
    detached.cursor = &plat::RectTransform::of(cursor);
    std::vector<int> reported;
    detached.ON_SCRUBBER_MOVE.subscribe([&](int index) { reported.push_back(index); });
    detached.setup(1);
    EXPECT_FALSE(object.activeSelf());
    detached.setup(4);
    ASSERT_TRUE(object.activeSelf());
    EXPECT_EQ(detached.cursor->anchoredPosition().x, -150);

    plat::PointerEventData data;
    const plat::RectTransform& rect = plat::RectTransform::of(object);
    // The middle of the bar: 150 / 100 = 1.5 rounds to index 2, and the cursor goes to -150 + 2 *
    // 100 = 50.
    data.position = rect.localToScreen({rect.rect().x + 150, 0});
    detached.onPointerEvent(plat::PointerEventType::PointerDown, data);
    detached.onPointerEvent(plat::PointerEventType::Drag, data);
    // The drag stays on the same point and is reported again: repeats are not filtered out.
    EXPECT_EQ(reported, (std::vector{2, 2}));
    EXPECT_EQ(detached.cursor->anchoredPosition().x, 50);
}

TEST_F(Scrubber, DragsInsideACardScrollOnlyWhenThereIsSomethingToScroll) {
    openFolder({{"a", ""}, {"b", ""}});
    plat::GameObject& scroll = app->scene().create("scroll");
    plat::GameObject& handle = app->scene().create("handle", &scroll);
    auto& blocker = scroll.add<DisableCardGestureSwipe>();
    blocker.scrollHandle = &handle;
    plat::PointerEventData data;
    // An inactive handle is how the blocker knows that the text needs no scrolling.
    handle.setActive(false);
    blocker.onPointerEvent(plat::PointerEventType::BeginDrag, data);
    EXPECT_TRUE(viewer().canSwipe()); // a text that fits: the drag stays a swipe
    handle.setActive(true);
    blocker.onPointerEvent(plat::PointerEventType::BeginDrag, data);
    EXPECT_FALSE(viewer().canSwipe());
    EXPECT_FALSE(blocker.isEnabled());
    // The blocker has disabled itself by now, yet it must still handle the end of the drag, or
    // swipes would stay held off.
    blocker.onPointerEvent(plat::PointerEventType::EndDrag, data);
    EXPECT_TRUE(viewer().canSwipe());
}

} // namespace
} // namespace vendrel::testing
