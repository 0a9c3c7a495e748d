// The desktop gallery: pictures recognised by their bytes, fitted without enlarging, stored under fresh names;
// refusals that write nothing; and the answers the plug-in gives on its worker thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/device/DesktopGallery.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempFolder.h"

namespace plat {
namespace {
namespace fs = std::filesystem;

// Sorted because a directory iterator gives entries in no fixed order, so a whole list can be
// compared. With the error code, a folder that can't be opened gives an empty list instead of an
// exception.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DesktopGallery, StoresAPictureFittedInsideTheAskedSizeWithoutEnlargingIt) {
    struct Case {
        const char* source;
        bool jpeg;
        int width, height;
        int storedWidth, storedHeight;
    };
    // The larger side decides the scale and the other follows: 600 x 1800 is scaled by 1024 /
    // 1800, so 600 becomes 341.3, stored as 341. For 1200 x 900 the width decides, and 900 becomes
    // 768.
    const Case cases[] = {
        {"wide.png", false, 2048, 1024, 1024, 512},
        {"tall.jpg", true, 600, 1800, 341, 1024},
        {"small.png", false, 300, 200, 300, 200},         // never enlarged
        {"camera.txt", true, 1200, 900, 1024, 768},       // a JPEG by its bytes, whatever its name
    };
    // A fixed time makes the stored name predictable. All cases can share it because each has its
    // own empty photos folder.
    long long ms = 1'700'000'000'000;
    for (const Case& c : cases) {
        testing::TempFolder from, photos;
        // The flag picks the encoder, not the file name, which is how camera.txt comes to hold
        // JPEG bytes.
        c.jpeg ? testing::writeJpegFile(from / c.source, c.width, c.height)
               : testing::writePngFile(from / c.source, c.width, c.height);
        const DesktopGallery::Imported imported = DesktopGallery::importPicture(from / c.source, photos.path(), 1024,
                                                                                1024, ms);
        // Asserted, not expected, since the lines below dereference the name. The ending is .png
        // for JPEG sources too.
        ASSERT_EQ(imported.name, "photo_" + std::to_string(ms) + ".png") << c.source;
        EXPECT_EQ(filesIn(photos.path()), std::vector<std::string>{*imported.name}) << "no part file is left";
        const auto stored = ImageCodec::decode(*DataFolder::readFile(photos / *imported.name));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->width, c.storedWidth) << c.source;
        EXPECT_EQ(stored->height, c.storedHeight) << c.source;
    }
}

TEST(DesktopGallery, ATakenNameMovesTheNewPhotoToTheNextFreeMillisecond) {
    testing::TempFolder from, photos;
    testing::writePngFile(from / "a.png", 10, 10);
    // Both taken pictures are 4 wide and the new one is 10, so the width read back at the end
    // tells whether the old file was overwritten. From 5000 the search passes 5001 and settles on
    // 5002.
    testing::writePngFile(photos / "photo_5000.png", 4, 4);
    testing::writePngFile(photos / "photo_5001.png", 4, 4);
    EXPECT_EQ(DesktopGallery::importPicture(from / "a.png", photos.path(), 1024, 1024, 5000).name, "photo_5002.png");
    EXPECT_EQ(ImageCodec::decode(*DataFolder::readFile(photos / "photo_5000.png"))->width, 4) << "left alone";
}

TEST(DesktopGallery, RefusesWhatIsNoPictureTooLargeAFileOrTooManyPixelsAndWritesNothing) {
    testing::TempFolder from, photos;
    std::ofstream(from / "notes.png") << "not a picture at all";
    {
        // The inner block closes the stream, so the whole file is on disk before the import reads
        // it.
        std::ofstream big(from / "big.jpg", std::ios::binary);
        big << std::string(DesktopGallery::maxBytes + 1, '\xFF');
    }
    // A PNG whose header claims 20,000 pixels a side: refused before any decoding.
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\0\x10\x08\x06\0\0\0\0\0\0\0", 33);
    // The explicit length of 33 is needed because the header contains zero bytes, and a string
    // built from the bare literal would end at the first.
    std::ofstream(from / "huge.png", std::ios::binary) << header;
    // Half of a valid PNG still starts like a picture, so this refusal has to come from the
    // decoding and not from the first bytes.
    std::string cut = *ImageCodec::encodePng(testing::gradient(64, 64));
    std::ofstream(from / "cut.png", std::ios::binary) << cut.substr(0, cut.size() / 2);

    const std::pair<const char*, const char*> cases[] = {{"notes.png", "undecodable"},
                                                         {"big.jpg", "tooLarge"},
                                                         {"huge.png", "tooManyPixels"},
                                                         {"cut.png", "undecodable"},
                                                         {"missing.png", "undecodable"}};
    for (const auto& [file, refusal] : cases) {
        const DesktopGallery::Imported imported =
            DesktopGallery::importPicture(from / file, photos.path(), 1024, 1024, 1);
        EXPECT_EQ(imported.name, std::nullopt) << file;
        EXPECT_EQ(imported.refusal, refusal) << file;
    }
    // One photos folder serves all the cases, so this single check covers every refusal above.
    EXPECT_TRUE(filesIn(photos.path()).empty());
}

TEST(DesktopGallery, AnswersADropOnItsWorkerAndTheCameraWithNull) {
    testing::TempFolder from, photos;
    testing::writePngFile(from / "a.png", 2000, 1000);
    std::ofstream(from / "b.png") << "text";
    // Declared before the gallery, as are the answers, so both outlive the callback that refers to
    // them.
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> answers;
    {
        DesktopGallery gallery(photos.path(), [&](std::string method, std::string arg) {
            const std::lock_guard lock(mutex);
            answers.emplace_back(std::move(method), std::move(arg));
        });
        gallery.call("setImageSize", {"500", "500"});
        gallery.call("launchCamera", {});
        gallery.drop((from / "a.png").string());
        gallery.drop((from / "b.png").string());
        // Waits at most about five seconds, 500 rounds of 10 ms, and leaves as soon as four
        // answers are in: one for the camera, one for a.png and two for b.png.
        for (int i = 0; i < 500; ++i) {
            {
                // The lock ends with this inner block, before the sleep, so the callback can add
                // answers meanwhile.
                const std::lock_guard lock(mutex);
                if (answers.size() >= 4)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0], std::make_pair(std::string("OnPhotoDataCallback"), std::string("null")));
    EXPECT_EQ(answers[1].first, "OnPhotoDataCallback");
    // Only the prefix is checked, as the rest of the name isn't fixed by this test.
    EXPECT_EQ(answers[1].second.rfind("photo_", 0), 0u);
    EXPECT_EQ(ImageCodec::decode(*DataFolder::readFile(photos / answers[1].second))->width, 500);
    // A refused drop gives two answers in this order: the reason, then the same null the camera
    // gives.
    EXPECT_EQ(answers[2], std::make_pair(std::string("OnPhotoRefused"), std::string("undecodable")));
    EXPECT_EQ(answers[3], std::make_pair(std::string("OnPhotoDataCallback"), std::string("null")));
}

TEST(DesktopGallery, HasNoCameraAndSaysWhenNoFileDialogCanOpen) {
    testing::TempFolder photos;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Copied before the variables are unset, since the pointers from getenv may not stay valid
    // after that. Later the pointers only tell whether a variable was set at all.
    const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<std::string> answers; // the answer comes inside the call, on the caller's thread
    {
        DesktopGallery gallery(photos.path(), [&](std::string method, std::string) { answers.push_back(method); });
        EXPECT_EQ(gallery.call("hasCamera", {}), "false");
        gallery.call("launchGallery", {});
    }
    // Comparing the whole list also shows that hasCamera answers by its return value alone,
    // without a callback.
    EXPECT_EQ(answers, std::vector<std::string>{std::string(DesktopGallery::galleryUnavailable)});
    // Restored only if it was set before, so an absent variable stays absent instead of becoming
    // an empty one.
    if (display)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland)
        setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

} // namespace
} // namespace plat
