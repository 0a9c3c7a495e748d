// The area-averaging resize: exact coverage weights, opacity-weighted colours, and sizes it refuses.
#include <gtest/gtest.h>

#include "platform/media/Pixels.h"
#include "tests/platform/media/MediaTestSupport.h"

namespace plat {
namespace {

// Gives a pixel as its four bytes in order, so a failed comparison prints readable numbers;
// std::to_string takes each byte as an int, not as a character.
std::string rgba(const Pixels& pixels, int x, int y) {
    const std::uint8_t* p = pixels.at(x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
}

TEST(PixelsResize, EachTargetPixelIsTheMeanOfTheSourceAreaUnderIt) {
    // Three columns, dark-light-dark, into two: each target pixel covers one and a half source pixels.
    Pixels source = testing::filled(3, 1, 0, 0, 0);
    std::uint8_t* middle = source.at(1, 0);
    middle[0] = middle[1] = middle[2] = 255;
    const Pixels two = source.resized(2, 1);
    // Each target pixel takes one whole dark column and half of the bright middle one: (1 * 0 +
    // 0.5 * 255) / 1.5 = 85. Opacity is 255 everywhere and stays so.
    EXPECT_EQ(rgba(two, 0, 0), "85,85,85,255");
    EXPECT_EQ(rgba(two, 1, 0), "85,85,85,255");

    // Four rows into one, in both directions at once.
    Pixels square = testing::filled(2, 4, 0, 0, 0);
    // Red is 200 in the upper two of four rows, so four of the eight pixels carry it and the mean
    // is 100.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            square.at(x, y)[0] = 200;
    EXPECT_EQ(rgba(square.resized(1, 1), 0, 0), "100,0,0,255");
}

TEST(PixelsResize, TransparentPixelsLendNoColour) {
    Pixels source = testing::filled(2, 1, 255, 0, 0);
    std::uint8_t* clear = source.at(1, 0);
    clear[0] = 0, clear[1] = 255, clear[3] = 0; // green, but wholly see-through
    // Opacity is the plain mean, 127.5 rounded up to 128. Colour is weighted by opacity, so the
    // clear pixel's green counts for nothing and red stays 255; an unweighted mean would bleed
    // green into the edge.
    EXPECT_EQ(rgba(source.resized(1, 1), 0, 0), "255,0,0,128");
    // With no opacity at all the colour weights sum to zero, so there is nothing to divide by; the
    // result is all zeros, not the hidden 9s.
    EXPECT_EQ(rgba(testing::filled(3, 3, 9, 9, 9, 0).resized(2, 2), 1, 1), "0,0,0,0");
}

TEST(PixelsResize, AnEvenColourStaysEvenAtAnySize) {
    const Pixels source = testing::filled(7, 5, 12, 130, 250, 200);
    // The sizes shrink, keep and enlarge; 2 x 40 does both at once, 7 columns down to 2 and 5 rows
    // up to 40. Fractional weights must still round back to the exact bytes, where plain
    // truncation could turn 130 into 129.
    const struct { int width, height; } sizes[] = {{1, 1}, {3, 2}, {7, 5}, {16, 9}, {2, 40}};
    for (const auto& size : sizes) {
        const Pixels out = source.resized(size.width, size.height);
        ASSERT_EQ(out.width, size.width);
        ASSERT_EQ(out.height, size.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                ASSERT_EQ(rgba(out, x, y), "12,130,250,200")
                    << size.width << "x" << size.height << " at " << x << "," << y;
    }
}

TEST(PixelsResize, EnlargingRepeatsSourcePixels) {
    const Pixels source = testing::patterned(2, 2);
    const Pixels out = source.resized(4, 4);
    EXPECT_EQ(rgba(out, 0, 0), rgba(source, 0, 0));
    // From 2 to 4 pixels, each target covers half a source pixel: target 3 spans 1.5 to 2 and so
    // lies wholly in source 1, while target 1 spans 0.5 to 1 and lies in source 0.
    EXPECT_EQ(rgba(out, 3, 0), rgba(source, 1, 0));
    EXPECT_EQ(rgba(out, 1, 3), rgba(source, 0, 1));
    EXPECT_EQ(source.resized(2, 2), source);
}

// A refused size comes back as an empty picture, so a caller tests empty(). One side of zero is
// enough to make a picture empty, as 0 x 5 shows.
TEST(PixelsResize, NoSizeBelowOneAndNothingFromAnEmptyPicture) {
    const Pixels source = testing::patterned(4, 4);
    EXPECT_TRUE(source.resized(0, 4).empty());
    EXPECT_TRUE(source.resized(4, -1).empty());
    EXPECT_TRUE(Pixels{}.resized(4, 4).empty());
    EXPECT_TRUE(Pixels(0, 5).empty());
}

} // namespace
} // namespace plat
