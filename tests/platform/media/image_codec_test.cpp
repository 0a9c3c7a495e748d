// PNG and JPEG decoding, the caps checked on the header before decoding, and PNG encoding.
#include <chrono>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/media/ImageCodec.h"
#include "platform/media/PixelTexture.h"
#include "tests/platform/media/MediaTestSupport.h"
#include "tests/support/LogRecorder.h"

namespace plat {
namespace {

using testing::patterned;

// A JPEG made through the encoder of the image library, so the decoder meets a file from a real writer.
std::string jpegOf(const Pixels& pixels) {
    auto texture = PixelTexture::make(pixels);
    std::string out(1 << 20, '\0');
    SDL_RWops* sink = SDL_RWFromMem(out.data(), int(out.size()));
    EXPECT_EQ(IMG_SaveJPG_RW(static_cast<SDL_Surface*>(texture->native.get()), sink, 0, 95), 0) << SDL_GetError();
    out.resize(std::size_t(SDL_RWtell(sink)));
    SDL_RWclose(sink);
    return out;
}

TEST(ImageCodec, PngKeepsEveryPixelAndItsOpacityThroughEncodeAndDecode) {
    const Pixels original = patterned(5, 3);
    const std::optional<std::string> png = ImageCodec::encodePng(original);
    ASSERT_TRUE(png);

    const auto info = ImageCodec::probe(*png);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, ImageCodec::Format::Png);
    EXPECT_EQ(info->width, 5);
    EXPECT_EQ(info->height, 3);

    const std::optional<Pixels> decoded = ImageCodec::decode(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, original);
}

TEST(ImageCodec, JpegDecodesToItsSizeAndColours) {
    const std::string jpeg = jpegOf(testing::filled(40, 24, 200, 60, 30));
    const auto info = ImageCodec::probe(jpeg);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, ImageCodec::Format::Jpeg);
    EXPECT_EQ(info->width, 40);
    EXPECT_EQ(info->height, 24);

    const std::optional<Pixels> decoded = ImageCodec::decode(jpeg);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 40);
    ASSERT_EQ(decoded->height, 24);
    const std::uint8_t* p = decoded->at(20, 12);
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 60, 6);
    EXPECT_NEAR(p[2], 30, 6);
    EXPECT_EQ(p[3], 255);
}

// Headers that claim more than the caps allow are refused from the header alone. Were the claim believed, the
// decoder would reserve gigabytes for the pixels before finding the data short, so the warning must say why.
TEST(ImageCodec, OversizedClaimsAreRefusedBeforeDecoding) {
    const std::string png = *ImageCodec::encodePng(patterned(4, 4));
    std::string jpeg = jpegOf(testing::filled(16, 16, 10, 20, 30));
    const std::size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    testing::putBigEndian(jpeg, frame + 5, 30000, 2);
    testing::putBigEndian(jpeg, frame + 7, 30000, 2);

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"PNG 60000 x 60000", testing::withClaimedSize(png, 60000, 60000)},
        {"PNG 100000 x 1", testing::withClaimedSize(png, 100000, 1)},
        {"PNG 1 x 4294967295", testing::withClaimedSize(png, 1, 0xFFFFFFFFu)},
        {"PNG 0 x 10", testing::withClaimedSize(png, 0, 10)},
        {"JPEG 30000 x 30000", jpeg},
    };
    for (const auto& c : cases) {
        testing::LogRecorder logs;
        EXPECT_FALSE(ImageCodec::decode(c.bytes)) << c.what;
        ASSERT_EQ(logs.lines.size(), 1u) << c.what;
        EXPECT_NE(logs.lines[0].second.find("before decoding"), std::string::npos) << c.what;
    }

    // The limits are the caller's: the same small picture passes or not by them alone.
    EXPECT_TRUE(ImageCodec::decode(png, {.maxPixels = 16}));
    EXPECT_FALSE(ImageCodec::decode(png, {.maxPixels = 15}));
    EXPECT_FALSE(ImageCodec::decode(png, {.maxSide = 3}));
    EXPECT_FALSE(ImageCodec::decode(png, {.maxBytes = png.size() - 1}));
}

// A stuffed FF 00 after the start marker is skipped by libjpeg, but a marker walker that reads a length there lands
// inside a comment on a fake 1 x 1 frame. The size that counts is the one the decoder itself reads.
TEST(ImageCodec, AFrameHiddenFromAMarkerWalkerIsStillRefusedBeforeDecoding) {
    std::string real = jpegOf(testing::filled(16, 16, 10, 20, 30));
    const std::size_t frame = real.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    testing::putBigEndian(real, frame + 5, 65000, 2);
    testing::putBigEndian(real, frame + 7, 65000, 2);
    const std::string fakeFrame("\xFF\xC0\x00\x0B\x08\x00\x01\x00\x01\x01\x01\x11\x00", 13);
    const std::string hide = std::string("\xFF\x00\x00\x06\xFF\xFE\x00\x0F", 8) + fakeFrame;
    const std::string bytes = real.substr(0, 2) + hide + real.substr(2);

    const auto info = ImageCodec::probe(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 65000);
    testing::LogRecorder logs;
    EXPECT_FALSE(ImageCodec::decode(bytes));
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].second.find("before decoding"), std::string::npos) << logs.lines[0].second;
}

// A chunk that claims more bytes than the file holds would have libpng inflate a stale buffer for as long as the
// claim: refused at once.
TEST(ImageCodec, APngWhoseChunkRunsPastTheEndFailsAtOnce) {
    std::string png = *ImageCodec::encodePng(patterned(64, 64));
    const std::size_t data = png.find("IDAT") - 4;
    testing::putBigEndian(png, data, 0x7ffffff0u, 4);
    png.resize(data + 8 + 40);
    testing::LogRecorder logs;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(ImageCodec::decode(png));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    EXPECT_GE(logs.count(), 1u);
}

TEST(ImageCodec, WhatIsNoWholePngOrJpegIsRefusedWithAWarning) {
    const std::string png = *ImageCodec::encodePng(patterned(8, 8));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"text", "this is a note, not a picture"},
        {"GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;"},
        {"PNG signature only", png.substr(0, 8)},
        {"PNG cut after its header", png.substr(0, 33)},
        {"PNG cut in its data", png.substr(0, png.size() / 2)},
        {"JPEG start only", "\xFF\xD8"},
        {"JPEG scan before a frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6)},
        {"JPEG segment running past the end", std::string("\xFF\xD8\xFF\xE0\x40\x00", 6)},
    };
    for (const auto& c : cases) {
        testing::LogRecorder logs;
        EXPECT_FALSE(ImageCodec::decode(c.bytes)) << c.what;
        EXPECT_GE(logs.count(), 1u) << c.what;
    }
}

TEST(ImageCodec, AnEmptyPictureIsNotEncoded) {
    testing::LogRecorder logs;
    EXPECT_FALSE(ImageCodec::encodePng(Pixels{}));
    EXPECT_EQ(logs.count(), 1u);
}

} // namespace
} // namespace plat
