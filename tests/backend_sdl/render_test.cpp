// Drawing the interface offscreen: order, what is skipped, opacity, rounded corners, transforms, clipping, pictures.
#include <SDL.h>

#include "platform/gui/CanvasGroup.h"
#include "platform/gui/RawImage.h"
#include "platform/media/PixelTexture.h"
#include "platform/gui/RectMask.h"
#include "tests/backend_sdl/SdlTestSupport.h"

namespace sdltest {
namespace {

using RenderTest = OffscreenTest;

TEST_F(RenderTest, LaterSiblingsAndChildrenDrawOverEarlierOnes) {
    GameObject& back = image(*canvas, {20, 20, 100, 100}, {1, 0, 0, 1}).gameObject();
    image(*canvas, {60, 60, 100, 100}, {0, 0, 1, 1});
    image(back, {0, 0, 30, 30}, {1, 1, 1, 1}); // a child of the first, still under the second sibling
    image(back, {50, 50, 30, 30}, {1, 1, 1, 1});
    draw();
    EXPECT_EQ(pixel(55, 40), red);
    EXPECT_EQ(pixel(100, 100), blue); // the second sibling covers the first and its children
    EXPECT_EQ(pixel(25, 25), white);
    EXPECT_EQ(pixel(150, 150), blue);
    EXPECT_EQ(pixel(10, 10), black);
}

TEST_F(RenderTest, InactiveObjectsDisabledGraphicsAndTransparentGroupsAreSkipped) {
    GameObject& inactive = image(*canvas, {0, 0, 50, 50}, {1, 1, 1, 1}).gameObject();
    image(inactive, {0, 0, 20, 20}, {1, 0, 0, 1});
    inactive.setActive(false);
    image(*canvas, {60, 0, 50, 50}, {1, 1, 1, 1}).setEnabled(false);
    GameObject& hidden = box(*canvas, {120, 0, 50, 50});
    hidden.add<CanvasGroup>().alpha = 0;
    image(hidden, {0, 0, 50, 50}, {1, 1, 1, 1});
    draw();
    EXPECT_EQ(ink({0, 0, 200, 60}), 0);
}

TEST_F(RenderTest, GroupAlphasMultiplyDownTheTreeAndAreClamped) {
    struct Case {
        float outer, inner, colorAlpha;
        int expected; // grey level over black
    };
    const Case cases[] = {{1, 1, 1, 255},         {0.5f, 1, 1, 128}, {0.5f, 0.5f, 1, 64},
                          {0.5f, 0.5f, 0.5f, 32}, {2, 0.5f, 1, 128}, {-1, 1, 1, 0}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        GameObject& outer = box(*canvas, {float(i) * 30, 0, 30, 30});
        outer.add<CanvasGroup>().alpha = cases[i].outer;
        GameObject& inner = box(outer, {0, 0, 30, 30});
        inner.add<CanvasGroup>().alpha = cases[i].inner;
        image(inner, {0, 0, 30, 30}, {1, 1, 1, cases[i].colorAlpha});
    }
    draw();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int e = cases[i].expected;
        EXPECT_TRUE(near(pixel(int(i) * 30 + 15, 15), {e, e, e}))
            << "case " << i << ": " << pixel(int(i) * 30 + 15, 15);
    }
}

TEST_F(RenderTest, RoundedCornersAreCutAndTheirEdgesBlended) {
    image(*canvas, {20, 20, 160, 160}, {1, 1, 1, 1}).cornerRadius = 40;
    draw();
    EXPECT_EQ(pixel(22, 22), black);   // inside the square, outside the rounding
    EXPECT_EQ(pixel(100, 100), white); // the middle
    EXPECT_EQ(pixel(100, 20), white);  // a straight edge keeps its full width
    EXPECT_EQ(pixel(20, 100), white);
    // Along the diagonal through the corner there is a partly covered pixel between outside and inside.
    int blended = 0;
    for (int d = 20; d < 60; ++d) {
        const Rgb c = pixel(d, d);
        blended += c.r > 20 && c.r < 235;
    }
    EXPECT_GE(blended, 1);
}

TEST_F(RenderTest, TranslucentRoundedShapesCoverEachPixelOnce) {
    image(*canvas, {0, 50, 200, 100}, {1, 1, 1, 0.5f}).cornerRadius = 50; // a pill: its corners meet in the middle
    draw();
    for (int x = 10; x < 190; x += 3)
        EXPECT_TRUE(near(pixel(x, 99), {128, 128, 128})) << "at " << x << ": " << pixel(x, 99);
}

TEST_F(RenderTest, RotationAndScaleOfTransformsAreDrawn) {
    GameObject& turned = image(*canvas, {90, 50, 20, 100}, {1, 0, 0, 1}).gameObject();
    RectTransform& rect = RectTransform::of(turned);
    rect.setPivot({0.5f, 0.5f});
    rect.setAnchoredPosition({100, 100});
    rect.setLocalEulerAngles({0, 0, 90}); // tall becomes wide
    GameObject& grown = image(*canvas, {10, 10, 10, 10}, {0, 0, 1, 1}).gameObject();
    RectTransform::of(grown).setLocalScale({2, 2, 1}); // about its lower-left pivot: 10..30
    draw();
    EXPECT_EQ(pixel(60, 100), red);
    EXPECT_EQ(pixel(140, 100), red);
    EXPECT_EQ(pixel(100, 70), black);
    EXPECT_EQ(pixel(100, 130), black);
    EXPECT_EQ(pixel(28, 28), blue);
    EXPECT_EQ(pixel(32, 32), black);
}

TEST_F(RenderTest, MasksClipTheirDescendantsAndNestedMasksIntersect) {
    GameObject& outer = box(*canvas, {20, 20, 100, 100});
    outer.add<RectMask>();
    image(outer, {-20, -20, 140, 140}, {1, 1, 1, 1});   // reaches past the mask on every side
    GameObject& inner = box(outer, {50, 50, 100, 100}); // half outside the outer mask
    inner.add<RectMask>();
    image(inner, {0, 0, 100, 100}, {1, 0, 0, 1});
    image(*canvas, {150, 150, 20, 20}, {0, 0, 1, 1}); // after the masked subtree: not clipped
    draw();
    EXPECT_EQ(pixel(10, 10), black);
    EXPECT_EQ(pixel(20, 20), white);
    EXPECT_EQ(pixel(119, 60), white);
    EXPECT_EQ(pixel(120, 60), black);
    EXPECT_EQ(pixel(75, 75), red);
    EXPECT_EQ(pixel(119, 119), red);
    EXPECT_EQ(pixel(125, 125), black); // inside the inner mask, outside the outer one
    EXPECT_EQ(pixel(160, 160), blue);
}

// A 2 x 2 picture: red and green on the top row, blue and white on the bottom row.
std::shared_ptr<Texture> quarters() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const int stride = surface->pitch / 4;
    pixels[0] = 0xFFFF0000;
    pixels[1] = 0xFF00FF00;
    pixels[stride] = 0xFF0000FF;
    pixels[stride + 1] = 0xFFFFFFFF;
    return SdlRenderer::wrap(surface, "quarters");
}

TEST_F(RenderTest, PicturesAreDrawnWithTheirUvAndSpriteRectanglesCountingRowsFromTheBottom) {
    const std::shared_ptr<Texture> picture = quarters();
    RawImage& whole = box(*canvas, {0, 0, 40, 40}).add<RawImage>();
    whole.texture = picture;
    RawImage& rightHalf = box(*canvas, {50, 0, 40, 40}).add<RawImage>();
    rightHalf.texture = picture;
    rightHalf.uvRect = {0.5f, 0, 0.5f, 1};
    Image& bottomLeft = image(*canvas, {100, 0, 40, 40}, {1, 1, 1, 1});
    bottomLeft.sprite = std::make_shared<Sprite>(Sprite{picture, {0, 0, 1, 1}, "blue"});
    Image& tinted = image(*canvas, {150, 0, 40, 40}, {1, 0, 0, 1});
    tinted.sprite = std::make_shared<Sprite>(Sprite{picture, {1, 0, 1, 1}, "white"});
    draw();
    EXPECT_EQ(pixel(5, 35), red);
    EXPECT_EQ(pixel(5, 5), blue);
    EXPECT_EQ(pixel(85, 35), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(55, 5), white);
    EXPECT_EQ(pixel(120, 20), blue);
    EXPECT_EQ(pixel(170, 20), red); // white tinted by the image's colour
}

TEST_F(RenderTest, PixelsRewrittenInPlaceAreDrawnAnew) {
    Pixels pixels(2, 2);
    auto paint = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                std::uint8_t* p = pixels.at(x, y);
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
    };
    paint(255, 0, 0);
    const std::shared_ptr<Texture> picture = PixelTexture::make(pixels, "live");
    box(*canvas, {0, 0, 40, 40}).add<RawImage>().texture = picture;
    draw();
    EXPECT_EQ(pixel(20, 20), red);
    paint(0, 0, 255);
    ASSERT_TRUE(PixelTexture::write(*picture, pixels));
    draw();
    EXPECT_EQ(pixel(20, 20), blue);
    EXPECT_FALSE(PixelTexture::write(*picture, Pixels(3, 2))); // another size: a new texture instead
}

TEST_F(RenderTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Image& wide = image(*canvas, {0, 0, 100, 100}, {1, 1, 1, 1});
    wide.sprite = std::make_shared<Sprite>(Sprite{quarters(), {0, 1, 2, 1}, "top row"}); // 2 x 1
    wide.preserveAspect = true;
    draw();
    EXPECT_EQ(pixel(20, 50), red);
    EXPECT_EQ(pixel(80, 50), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(50, 10), black); // the sprite is 50 tall, centred
    EXPECT_EQ(pixel(50, 90), black);
}

} // namespace
} // namespace sdltest
