// Textures made from pixels: what the renderer finds in them, reading them back, and whole-texture sprites.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/media/PixelTexture.h"
#include "tests/platform/media/MediaTestSupport.h"
#include "tests/support/LogRecorder.h"

namespace plat {
namespace {

// The picture goes in through make() and comes back through read(), with the surface between them
// checked for its size.
TEST(PixelTexture, HoldsItsPixelsInASurfaceOfItsSize) {
    const Pixels pixels = testing::patterned(6, 4);
    const auto texture = PixelTexture::make(pixels, "Temp_Thumb");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 6);
    EXPECT_EQ(texture->height, 4);
    EXPECT_EQ(texture->name, "Temp_Thumb");
    // The static_cast checks nothing at run time, so this holds only while make() keeps an
    // SDL_Surface behind native.
    const auto* surface = static_cast<const SDL_Surface*>(texture->native.get());
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->w, 6);
    EXPECT_EQ(surface->h, 4);

    // Comparing whole pictures can catch a wrong channel order or row length, which the size
    // checks above would let through.
    const std::optional<Pixels> back = PixelTexture::read(*texture);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, pixels);
}

// An empty picture yields no texture and exactly one log line; the count is taken before read(),
// so it says nothing about what read() logs.
TEST(PixelTexture, NothingForAnEmptyPictureOrATextureWithoutPixels) {
    testing::LogRecorder logs;
    EXPECT_FALSE(PixelTexture::make(Pixels{}, "none"));
    EXPECT_EQ(logs.count(), 1u);
    EXPECT_FALSE(PixelTexture::read(Texture{}));
}

TEST(PixelTexture, AWholeSpriteCoversTheTexture) {
    const auto texture = PixelTexture::make(testing::patterned(6, 4));
    const auto sprite = PixelTexture::wholeSprite(texture, "thumb");
    EXPECT_EQ(sprite->texture, texture);
    // The rect starts at 0, 0 and spans 6 by 4, the full size of the texture.
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 6, 4}));
    EXPECT_EQ(sprite->name, "thumb");
}

} // namespace
} // namespace plat
