// The canvas: its scale factor from the screen's smaller side, and its rectangle following the screen.
#include "GuiTestSupport.h"

namespace guitest {
namespace {

// The scale is the smaller side over 1080, and the canvas size is the screen divided by that
// scale: for 720 x 1600 it is 720 / 1080 = 2/3, and 1600 / (2/3) gives 2400 units of height.
struct ScaleCase {
    int width, height;
    float scale;
    Vec2 canvasSize;
};

class CanvasScaleTest : public GuiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, CoversTheScreenInReferenceUnits) {
    const ScaleCase& c = GetParam();
    Screen::setSize(c.width, c.height);
    const RectTransform& rect = RectTransform::of(*canvas);
    EXPECT_NEAR(canvas->get<Canvas>()->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(rect.rect().width, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(rect.rect().height, c.canvasSize.y, 0.01f);
    // World corners are in screen pixels, so the scaled canvas has to land on the screen's own
    // corners: 0 is the lower left, 2 the upper right.
    const auto corners = rect.getWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 0.01f);
    EXPECT_NEAR(corners[0].y, 0, 0.01f);
    EXPECT_NEAR(corners[2].x, float(c.width), 0.01f);
    EXPECT_NEAR(corners[2].y, float(c.height), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1080, 1920, 1, {1080, 1920}},             // the reference phone
                                           ScaleCase{540, 960, 0.5f, {1080, 1920}},            // the desktop window
                                           ScaleCase{720, 1600, 2.f / 3, {1080, 2400}},        // a taller phone
                                           ScaleCase{2048, 1536, 1536.f / 1080, {1440, 1080}}, // a landscape tablet
                                           ScaleCase{1920, 1080, 1, {1920, 1080}}));

TEST_F(CanvasScaleTest, ChildrenFollowAResizedScreenWithoutAFrame) {
    RectTransform& corner = RectTransform::of(scene.create("corner", canvas));
    // Anchors and pivot at (1, 1) pin the box's upper-right corner to the canvas's, so its left
    // edge is at 1080 - 100 = 980.
    corner.setAnchorMin({1, 1});
    corner.setAnchorMax({1, 1});
    corner.setPivot({1, 1});
    corner.setSizeDelta({100, 100});
    EXPECT_NEAR(corner.getWorldCorners()[0].x, 980, 0.01f);

    // No step() follows, so the corners must reflect the new size as soon as they are asked for.
    // The lower edge is at 960 - 50 = 910.
    Screen::setSize(540, 960);
    const auto corners = corner.getWorldCorners();
    EXPECT_NEAR(corners[0].x, 490, 0.01f); // 100 canvas units are 50 pixels now
    EXPECT_NEAR(corners[0].y, 910, 0.01f);
    EXPECT_NEAR(corners[2].x, 540, 0.01f);
}

} // namespace
} // namespace guitest
