// The photo loader on the real scene: photos read from the photos folder and scaled, names that must not reach
// outside it, files that do not decode, extreme shapes, the placeholder, and the one-at-a-time delayed load.
#include <gtest/gtest.h>

#include <filesystem>

#include "media/FileBrowserImageLoader.h"
#include "platform/gui/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/PixelTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "testing/Harness.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace vendrel {
namespace {
namespace fs = std::filesystem;

// Every pixel is the same opaque colour, so scaling cannot change what a sample reads: a test can
// check one pixel of a scaled photo without knowing how the scaler blends neighbours.
plat::Pixels evenColour(int width, int height) {
    plat::Pixels pixels(width, height);
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        pixels.rgba[i] = 40, pixels.rgba[i + 1] = 120, pixels.rgba[i + 2] = 200, pixels.rgba[i + 3] = 255;
    }
    return pixels;
}

// Makes the parent folders first, so a test can name a folder that does not exist yet. A failed
// assertion here marks the test as failed but returns only from this helper, so the calling test
// runs on.
void writePng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(file, *plat::ImageCodec::encodePng(evenColour(width, height))));
}

class PhotoLoader : public ::testing::Test {
protected:
    // The members below are already built when this body runs, so the harness has its scene and
    // canvas before the two components are added.
    PhotoLoader() {
        plat::GameObject& object = harness.scene().create("photo", &harness.find("Canvas"));
        image = &object.add<plat::Image>();
        loader = &object.add<FileBrowserImageLoader>();
    }
    fs::path photos() const { return harness.dataFolder() / "photos"; }
    std::shared_ptr<plat::Sprite> placeholder() {
        return harness.scene().resources().load<plat::Sprite>("missing_image");
    }
    // Dereferences the sprite and its texture, so call it only once a load has set a sprite.
    const plat::Texture& shown() const { return *image->sprite->texture; }

    // Declared before the harness, so it is built first and destroyed last and spans the harness's
    // whole life.
    plat::testing::LogRecorder logs;
    testing::Harness harness;
    plat::Image* image = nullptr;
    FileBrowserImageLoader* loader = nullptr;
};

TEST_F(PhotoLoader, APhotoOfThePhotosFolderIsShownScaledToTheTargetWidth) {
    writePng(photos() / "a.png", 40, 30);
    loader->targetWidth = 16;
    loader->loadSprite("a.png");

    ASSERT_TRUE(image->sprite);
    EXPECT_TRUE(loader->isLoaded);
    EXPECT_EQ(shown().name, "Temp_Thumb");
    EXPECT_EQ(shown().width, 16);
    // The height follows the photo's proportions: 30 * 16 / 40 = 12.
    EXPECT_EQ(shown().height, 12);
    EXPECT_EQ(image->sprite->rect, (plat::Rect{0, 0, 16, 12}));
    const auto pixels = plat::PixelTexture::read(shown());
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->at(8, 6)[2], 200);

    // A full path inside the data folder is read as it is.
    writePng(harness.dataFolder() / "elsewhere" / "b.png", 10, 20);
    loader->loadSprite((harness.dataFolder() / "elsewhere" / "b.png").string());
    EXPECT_EQ(shown().width, 16);
    // Photos narrower than the target are scaled up by the same rule: 20 * 16 / 10 = 32.
    EXPECT_EQ(shown().height, 32);
}

TEST_F(PhotoLoader, WhatCannotBeShownSafelyShowsThePlaceholder) {
    plat::testing::TempFolder outside;
    writePng(outside / "a.png", 8, 8); // a good picture, but not ours to read
    writePng(photos() / "a.png", 8, 8);
    fs::create_directories(photos());
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(photos() / "note.png", "a note, not a picture"));
    // Begins with the data folder's own path and then climbs out through "..", so comparing only
    // the start of the text would take it for an inside path.
    const fs::path escape =
        harness.dataFolder() / ".." / fs::relative(outside / "a.png", harness.dataFolder().parent_path());

    // The outside paths lead to a picture that decodes, and "./a.png" would lead to the good
    // photo, so for these only the check of the name can bring up the placeholder. "note.png" is a
    // permitted name whose content fails to decode.
    const std::string names[] = {
        "absent.png",    "../a.png", "photos/a.png", "./a.png", "..", (outside / "a.png").string(),
        escape.string(), "note.png",
    };
    const auto missing = placeholder();
    ASSERT_TRUE(missing);
    for (const std::string& name : names) {
        // Each round starts from a loaded photo, so the placeholder has to replace something and
        // the old texture's release can be seen.
        loader->loadSprite("a.png");
        ASSERT_EQ(shown().name, "Temp_Thumb");
        // Held weakly, since a shared pointer here would itself keep the texture alive.
        const std::weak_ptr<plat::Texture> photo = image->sprite->texture;

        loader->loadSprite(name);
        EXPECT_EQ(image->sprite, missing) << name;
        // A placeholder counts as loaded too.
        EXPECT_TRUE(loader->isLoaded) << name;
        EXPECT_TRUE(photo.expired()) << name << ": the replaced photo's texture is still held";
    }
}

TEST_F(PhotoLoader, VeryWideAndVeryTallPhotosKeepAHeightFromOneTo4096) {
    const struct {
        int width, height, targetWidth, shownHeight;
    } cases[] = {
        {4000, 1, 512, 1},    // 0.128 rows would be none
        {1, 4000, 512, 4096}, // two million rows would be far too many
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        writePng(photos() / name, c.width, c.height);
        loader->targetWidth = c.targetWidth;
        loader->loadSprite(name);
        // The width stays at the target even where the height is clamped, so these shapes lose
        // their proportions.
        EXPECT_EQ(shown().width, c.targetWidth) << name;
        EXPECT_EQ(shown().height, c.shownHeight) << name;
    }
}

TEST_F(PhotoLoader, AnEmptyNameOrAMissingPlaceholderLeavesTheImageAsItWas) {
    // An empty name does not even bring up the placeholder, unlike a name whose file is absent.
    loader->loadSprite("");
    EXPECT_FALSE(image->sprite);
    EXPECT_FALSE(loader->isLoaded);

    // With the resources emptied, the placeholder cannot be found either, so the loader has
    // nothing to show.
    harness.scene().resources().clear();
    loader->loadSprite("absent.png");
    EXPECT_FALSE(image->sprite);
    EXPECT_FALSE(loader->isLoaded);
}

TEST_F(PhotoLoader, CleanupFreesTheLoadersTextureButOnlyUnhooksThePlaceholder) {
    writePng(photos() / "a.png", 20, 20);
    loader->loadSprite("a.png");
    const std::weak_ptr<plat::Texture> photo = image->sprite->texture;
    loader->cleanup();
    EXPECT_FALSE(image->sprite);
    EXPECT_FALSE(loader->isLoaded);
    EXPECT_TRUE(photo.expired());

    loader->loadSprite("absent.png");
    loader->cleanup();
    EXPECT_FALSE(image->sprite);
    // The placeholder is shared through the scene's resources, so it must still be whole after a
    // cleanup has let go of it.
    const auto again = placeholder();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->texture->width, 256);
}

TEST_F(PhotoLoader, WithIgnoreIsLoadedOffALoadedImageIsNotLoadedAgain) {
    writePng(photos() / "a.png", 20, 20);
    writePng(photos() / "b.png", 20, 40);
    loader->ignoreIsLoaded = false;
    loader->loadSprite("a.png");
    loader->loadSprite("b.png");
    // The square a.png is 512 high at the default width; b.png, twice as high as wide, would have
    // given 1024.
    EXPECT_EQ(shown().height, 512);
}

TEST_F(PhotoLoader, SizedImagesAreNewUnnamedTexturesOrNothing) {
    writePng(photos() / "a.png", 400, 300);
    loader->imageURL = "a.png";
    const auto texture = loader->getSizedImage(150);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 150);
    // 300 * 150 / 400 is 112.5, and the half row is dropped.
    EXPECT_EQ(texture->height, 112);
    EXPECT_EQ(texture->name, "");
    EXPECT_FALSE(image->sprite); // the image itself is left alone

    // Takes both sizes as given and does not keep the proportions.
    const auto resized = FileBrowserImageLoader::resize(*texture, 30, 20);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->width, 30);
    EXPECT_EQ(resized->height, 20);
    EXPECT_FALSE(FileBrowserImageLoader::resize(plat::Texture{}, 30, 20));

    loader->imageURL = "../a.png";
    // The rule on names holds here as well, but the answer is null rather than the placeholder.
    EXPECT_FALSE(loader->getSizedImage(150));
    loader->imageURL = "absent.png";
    EXPECT_FALSE(loader->getSizedImage(150));
}

TEST_F(PhotoLoader, TheDelayedLoadWaitsItsDelayAndItsTurn) {
    writePng(photos() / "a.png", 20, 20);
    loader->imageURL = "a.png";
    loader->targetWidth = 150;
    loader->ignoreIsLoaded = false;
    // With this off, the load heeds the flag shared by all loaders and waits while it is up.
    loader->ignoreIsProcessing = false;

    loader->startRoutine(loader->delayedLoad(0.5f));
    harness.step(20);
    EXPECT_FALSE(loader->isLoaded);
    // Raised during the delay and kept up beyond it, so the flag alone holds the load back.
    FileBrowserImageLoader::isProcessing = true; // another thumbnail began decoding meanwhile
    harness.step(20);
    EXPECT_FALSE(loader->isLoaded);
    FileBrowserImageLoader::isProcessing = false;
    harness.step(1);
    EXPECT_TRUE(loader->isLoaded);
    // The load must lower the shared flag when it ends, or later loads that heed it would wait on.
    EXPECT_FALSE(FileBrowserImageLoader::isProcessing);
    EXPECT_EQ(shown().width, 150);

    // A second request for a loaded thumbnail changes nothing.
    const std::weak_ptr<plat::Texture> first = image->sprite->texture;
    loader->startRoutine(loader->delayedLoad(0));
    harness.step(2);
    EXPECT_EQ(first.lock(), image->sprite->texture);
}

TEST(MissingImage, IsACalmGreyOpaquePicture) {
    const auto sprite = FileBrowserImageLoader::missingImage();
    ASSERT_TRUE(sprite && sprite->texture);
    EXPECT_EQ(sprite->texture->name, "missing_image"); // not the loader's, so never freed by a cleanup
    const auto pixels = plat::PixelTexture::read(*sprite->texture);
    ASSERT_TRUE(pixels);
    // Starting from the opposite ends lets the first pixel set both values.
    int lightest = 0, darkest = 255;
    for (std::size_t i = 0; i < pixels->rgba.size(); i += 4) {
        const std::uint8_t* p = &pixels->rgba[i];
        ASSERT_EQ(p[3], 255);
        ASSERT_LE(std::abs(p[0] - p[2]), 4) << "grey";
        lightest = std::max<int>(lightest, p[0]);
        darkest = std::min<int>(darkest, p[0]);
    }
    EXPECT_GT(lightest - darkest, 40) << "an icon drawn on its background";
}

} // namespace
} // namespace vendrel
