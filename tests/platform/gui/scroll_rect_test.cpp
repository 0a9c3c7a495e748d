// Scroll views: normalised positions, dragging and the wheel within bounds, inertia, switching off, and clipping.
#include "GuiTestSupport.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/VerticalLayoutGroup.h"

namespace guitest {
namespace {

// A viewport from y 400 to 1400 and a content of 30 rows of 100, anchored and pivoted at the top.
class ScrollRectTest : public GuiTest {
protected:
    ScrollRectTest()
        : view(imageBox("Scroll View", *canvas, {0, 400, 1080, 1000})),
          viewport(box("Viewport", view, {0, 0, 1080, 1000})), content(scene.create("Content", &viewport)) {
        RectTransform& c = RectTransform::of(content);
        c.setAnchorMin({0, 1});
        c.setAnchorMax({1, 1});
        c.setPivot({0.5f, 1});
        c.setSizeDelta({0, 0});
        content.add<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
            g.controlChildWidth = true;
            g.fitHeight = true;
        });
        for (int i = 0; i < 30; ++i)
            imageBox(std::to_string(i), content, {0, 0, 0, 100});
        scroll = &view.add<ScrollRect>([&](ScrollRect& s) {
            s.content = &c;
            s.viewport = &RectTransform::of(viewport);
        });
        step();
    }

    float contentY() const { return RectTransform::of(content).anchoredPosition().y; }

    GameObject &view, &viewport, &content;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionCountsFromTheBottomWithOneAtTheTop) {
    EXPECT_FLOAT_EQ(RectTransform::of(content).rect().height, 3000);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(contentY(), 2000);
    scroll->setVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(contentY(), 1500);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);

    scroll->setVerticalNormalizedPosition(-0.5f); // past the end until the bounds check
    EXPECT_FLOAT_EQ(contentY(), 3000);
    step();
    EXPECT_FLOAT_EQ(contentY(), 2000);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinItsBounds) {
    // The drag begins once past the threshold, so the content follows from there.
    driver.input().press({500, 600});
    step();
    driver.input().move({500, 640});
    step();
    driver.input().move({500, 940});
    step();
    EXPECT_FLOAT_EQ(contentY(), 300);
    EXPECT_TRUE(scroll->dragging());
    driver.input().move({500, 3000}); // far beyond the bottom end
    step();
    EXPECT_FLOAT_EQ(contentY(), 2000);
    driver.input().release();
    step();
    EXPECT_FALSE(scroll->dragging());

    scroll->setVerticalNormalizedPosition(1);
    drag({500, 1300}, {500, 400}, 3); // pulling down at the top does nothing
    EXPECT_FLOAT_EQ(contentY(), 0);
}

TEST_F(ScrollRectTest, AFlingCoastsAndSlowsDown) {
    driver.input().press({500, 500});
    step();
    for (int i = 1; i <= 6; ++i) {
        driver.input().move({500, 500 + 40.f * float(i)});
        step();
    }
    driver.input().release();
    step();
    const float released = contentY();
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 500);
    step(10);
    EXPECT_GT(contentY(), released);
    EXPECT_LT(scroll->velocity().y, speed);
    step(600);
    EXPECT_EQ(scroll->velocity(), Vec2{});

    // A press on a moving list stops it.
    scroll->setVerticalNormalizedPosition(0.5f);
    drag({500, 500}, {500, 800}, 3);
    EXPECT_NE(scroll->velocity(), Vec2{});
    driver.input().press({500, 500});
    step();
    EXPECT_EQ(scroll->velocity(), Vec2{});
}

TEST_F(ScrollRectTest, SwitchedOffItNeitherScrollsNorTakesTheDrag) {
    scroll->setEnabled(false);
    drag({500, 600}, {500, 1000}, 3);
    EXPECT_FLOAT_EQ(contentY(), 0);
    scroll->setEnabled(true);
    driver.input().wheel({500, 600}, {0, -2}); // two steps towards the user scroll down the list
    step();
    EXPECT_FLOAT_EQ(contentY(), 100);
}

TEST_F(ScrollRectTest, TheViewportClipsHitsOnRowsOutsideIt) {
    EXPECT_TRUE(viewport.get<RectMask>());
    EventSystem& events = *EventSystem::current();
    EXPECT_EQ(events.raycast({500, 1350})->name(), "0");
    EXPECT_EQ(events.raycast({500, 450})->name(), "9");
    // The view grows below the viewport: row 10 lies there, clipped away over the view's own image.
    RectTransform::of(view).setSizeDelta({1080, 1400});
    RectTransform::of(view).setAnchoredPosition({0, 0});
    RectTransform::of(viewport).setAnchoredPosition({0, 400});
    EXPECT_EQ(events.raycast({500, 350})->name(), "Scroll View");
    viewport.get<RectMask>()->setEnabled(false);
    EXPECT_EQ(events.raycast({500, 350})->name(), "10");
}

} // namespace
} // namespace guitest
