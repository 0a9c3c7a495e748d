// The event system: what a point hits, and how presses, drags, releases, clicks and hovering are routed.
#include <functional>

#include "GuiTestSupport.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventTrigger.h"
#include "platform/gui/RectMask.h"

namespace guitest {
namespace {

using T = PointerEventType;

// back (whole screen) / panel / button (100..300), and front (150..350), a later sibling over the button.
class HitTest : public GuiTest {
public:
    HitTest()
        : back(imageBox("back", *canvas, {0, 0, 1080, 1920})), panel(box("panel", *canvas, {0, 0, 1080, 1920})),
          button(imageBox("button", panel, {100, 100, 200, 200})),
          front(imageBox("front", *canvas, {150, 150, 200, 200})) {}

    // Gives the name rather than the object, so that a miss can be compared too and a failed case
    // prints what was hit instead.
    std::string hitAt(Vec2 point) {
        GameObject* hit = EventSystem::current()->raycast(point);
        return hit ? hit->name() : "nothing";
    }

    // The declaration order counts: members are initialised in it, so `panel` exists before
    // `button` is put inside it, and `front` becomes the canvas's last child. They are public
    // because the cases' functions change them from outside the class.
    GameObject &back, &panel, &button, &front;
};

// One change to the scene and the name then expected at (200, 200). That point lies in all four
// boxes, so whatever the change takes out of the way uncovers the next one behind it.
struct HitCase {
    const char* name;
    std::function<void(HitTest&)> change;
    const char* hit;
};

class HitCases : public HitTest, public ::testing::WithParamInterface<HitCase> {};

// The raycast follows the change with no frame between, so a change has to count at once.
TEST_P(HitCases, FrontMostTargetUnderThePoint) {
    GetParam().change(*this);
    EXPECT_EQ(hitAt({200, 200}), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitCases,
    ::testing::Values(
        HitCase{"LaterSiblingInFront", [](HitTest&) {}, "front"},
        HitCase{"TransparentStillHits", [](HitTest& t) { t.front.get<Image>()->color.a = 0; }, "front"},
        HitCase{"GroupAtAlphaZeroStillHits", [](HitTest& t) { t.front.add<CanvasGroup>().alpha = 0; }, "front"},
        HitCase{"GroupNotBlockingPassesThrough", [](HitTest& t) { t.front.add<CanvasGroup>().blocksRaycasts = false; },
                "button"},
        HitCase{"InactiveIgnored", [](HitTest& t) { t.front.setActive(false); }, "button"},
        HitCase{"NotARaycastTarget", [](HitTest& t) { t.front.get<Image>()->raycastTarget = false; }, "button"},
        HitCase{"DisabledImage", [](HitTest& t) { t.front.get<Image>()->setEnabled(false); }, "button"},
        HitCase{"ZeroSize",
                [](HitTest& t) {
                    RectTransform::of(t.front).setSizeDelta({0, 200});
                },
                "button"},
        HitCase{"ScaledToNothing",
                [](HitTest& t) {
                    RectTransform::of(t.front).setLocalScale({0, 0, 0});
                },
                "button"},
        HitCase{"ParentGroupNotBlocking",
                [](HitTest& t) {
                    // `front` would take the hit whatever the panel's group says, so it goes
                    // first. The group then covers the button below it as well, which leaves
                    // `back`.
                    t.front.setActive(false);
                    t.panel.add<CanvasGroup>().blocksRaycasts = false;
                },
                "back"},
        HitCase{"OutsideAMask",
                [](HitTest& t) {
                    t.front.setActive(false);
                    RectTransform::of(t.panel).setSizeDelta({150, 150}); // the point lies beyond it
                    t.panel.add<RectMask>();
                },
                "back"}),
    [](const auto& info) { return std::string(info.param.name); });

// The panel still covers this point, but it has no image and so is no target itself.
TEST_F(HitTest, OutsideEverythingOnTheCanvasHitsNothing) {
    back.setActive(false);
    EXPECT_EQ(hitAt({1000, 1000}), "nothing");
}

// A list (which takes drags) holding a row (which takes presses and clicks).
class RoutingTest : public GuiTest {
protected:
    // The row spans y 400 to 600 of a list that ends at 1000: (500, 500) is over both, (500, 100)
    // over the list alone and (500, 1500) over neither. The two masks share no event, so the
    // journal shows which ones the row passed up to its parent.
    RoutingTest()
        : list(imageBox("list", *canvas, {0, 0, 1080, 1000})), row(imageBox("row", list, {0, 400, 1080, 200})) {
        probe(list, "list", bits({T::InitializePotentialDrag, T::BeginDrag, T::Drag, T::EndDrag}));
        probe(row, "row", bits({T::PointerDown, T::PointerUp, T::PointerClick}));
        take();
    }
    GameObject &list, &row;
};

TEST_F(RoutingTest, TapPressesSelectsAndClicks) {
    driver.input().press({500, 500});
    step();
    EXPECT_EQ(take(), (Lines{"row.down", "list.init"}));
    EXPECT_EQ(EventSystem::current()->currentSelected(), &row);
    EXPECT_TRUE(EventSystem::current()->isPointerOverGameObject(0));
    // The move is (10, 5), about 11.2 pixels against a threshold of 27.5, so the click survives
    // it.
    driver.input().move({510, 505}); // within the drag threshold
    driver.input().release();
    step();
    EXPECT_EQ(take(), (Lines{"row.up", "row.click"}));
}

TEST_F(RoutingTest, DragPastTheThresholdRulesOutTheClickAndEndsWhereItBegan) {
    EXPECT_FLOAT_EQ(EventSystem::dragThreshold(), 27.5f); // 440 dpi
    // Each of the four moves is 250 pixels, so the first one already passes the threshold and
    // brings both the begin and a drag; the other three bring a drag each. The up and the end
    // still go to the objects that took the press and the drag, although the pointer is over
    // nothing by then.
    drag({500, 500}, {500, 1500}, 4);                     // ends off the list, over nothing
    EXPECT_EQ(take(), (Lines{"row.down", "list.init", "list.begin", "list.drag", "list.drag", "list.drag", "list.drag",
                             "row.up", "list.end"}));
}

TEST_F(RoutingTest, MovingAwayWithoutADragTakerStillRulesOutTheClick) {
    // Without its probe the list takes no drag, so the missing click can only come from the
    // distance: each move is over 450 pixels.
    list.remove(*list.get<Probe>());
    drag({100, 450}, {1000, 550}, 2); // stays on the row
    EXPECT_EQ(take(), (Lines{"row.down", "row.up"}));
}

TEST_F(RoutingTest, PressOnNothingClearsTheSelection) {
    tap({500, 500});
    // Drops the first tap's events, so that the journal checked below holds just what the press on
    // nothing wrote.
    take();
    tap({500, 1500});
    EXPECT_EQ(EventSystem::current()->currentSelected(), nullptr);
    EXPECT_TRUE(take().empty());
}

TEST_F(RoutingTest, ClickGoesOnlyToTheObjectThatTookThePress) {
    GameObject& other = imageBox("other", list, {0, 0, 1080, 200});
    probe(other, "other", bits({T::PointerDown, T::PointerUp, T::PointerClick}));
    list.get<Probe>()->setEnabled(false); // no drag taker: the pointer may wander
    driver.input().press({500, 500});
    step();
    driver.input().move({500, 480});
    // This is 400 pixels below the press and inside `other`. The up goes to the row all the same,
    // because it follows the press and not the pointer.
    driver.input().release({500, 100});
    step();
    EXPECT_EQ(take(), (Lines{"row.down", "row.up"})); // released over `other`, which never took the press
}

TEST_F(RoutingTest, EnterAndExitFollowThePointerWhilePressed) {
    GameObject& a = imageBox("a", row, {0, 0, 500, 200});
    GameObject& b = imageBox("b", row, {500, 0, 500, 200});
    const unsigned hover = bits({T::PointerEnter, T::PointerExit});
    probe(a, "a", hover);
    probe(b, "b", hover);
    // The row listens for hovering instead of presses, and the list for nothing, so its drag
    // events stay out of the journal.
    row.get<Probe>()->mask = hover;
    list.get<Probe>()->mask = 0;
    take();
    driver.input().press({100, 500});
    step();
    EXPECT_EQ(take(), (Lines{"a.enter", "row.enter"}));
    // The row is a parent of both halves, so the pointer never leaves it and it gets neither an
    // exit nor a second enter. The release below ends the hovering, with exits from the inner
    // object outwards.
    driver.input().move({700, 500});
    step();
    EXPECT_EQ(take(), (Lines{"a.exit", "b.enter"}));
    driver.input().release();
    step();
    EXPECT_EQ(take(), (Lines{"b.exit", "row.exit"}));
}

TEST_F(RoutingTest, ButtonsAndTriggers) {
    Button& button = row.add<Button>();
    int clicks = 0;
    button.onClick.subscribe([&] { ++clicks; });
    EventTrigger& trigger = row.add<EventTrigger>();
    std::vector<Vec2> downs;
    trigger.add(T::PointerDown).callback.subscribe([&](PointerEventData& d) { downs.push_back(d.pressPosition); });
    EXPECT_TRUE(trigger.has(T::PointerDown));
    EXPECT_FALSE(trigger.has(T::PointerUp));

    tap({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, (std::vector<Vec2>{{500, 500}}));

    // The two switches are tried one at a time: first the button's own, then the group's with the
    // button's own on again. Either one is enough to hold back the click.
    button.interactable = false;
    tap({500, 500});
    row.add<CanvasGroup>().interactable = false;
    button.interactable = true;
    tap({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs.size(), 3u); // a trigger is no control: it fires whatever the switches say
}

TEST_F(RoutingTest, EachReportedTouchIsAPointerOfItsOwn) {
    GameObject& other = imageBox("other", list, {0, 0, 1080, 200});
    probe(other, "other", bits({T::PointerDown, T::PointerUp, T::PointerClick}));
    list.get<Probe>()->mask = 0;
    driver.input().press({500, 500}, 0);
    driver.input().press({500, 100}, 1);
    step();
    // Both fingers lift in the same frame, yet the first pointer's up and click are complete
    // before the second's begin.
    driver.input().release(0);
    driver.input().release(1);
    step();
    EXPECT_EQ(take(), (Lines{"row.down", "other.down", "row.up", "row.click", "other.up", "other.click"}));

    // This setting outlives the test's scene, so the fixture's destructor turns it on again for
    // the tests that follow.
    Input::setMultiTouchEnabled(false); // the second finger is not seen at all
    driver.input().press({500, 500}, 0);
    driver.input().press({500, 100}, 1);
    step();
    driver.input().release(0);
    driver.input().release(1);
    step();
    EXPECT_EQ(take(), (Lines{"row.down", "row.up", "row.click"}));
}

TEST_F(RoutingTest, AHandlerDestroyingItsObjectEndsTheRoutingQuietly) {
    // The row goes away in the middle of its own press, so the release finds no target: no up or
    // click is written, and the selection must not keep the destroyed object.
    row.add<EventTrigger>().add(T::PointerDown).callback.subscribe([&](PointerEventData&) { row.destroy(); });
    tap({500, 500});
    EXPECT_EQ(take(), (Lines{"row.down"})); // the trigger also took the drag, and went with its row
    EXPECT_EQ(EventSystem::current()->currentSelected(), nullptr);
}

} // namespace
} // namespace guitest
