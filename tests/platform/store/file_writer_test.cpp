// The writer thread: saves coalesce to the newest text, every read sees that text at once, outcomes are told only
// where deliver() is called, and a direct write replaces what waits.
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/DataFolder.h"
#include "platform/store/FileWriter.h"
#include "tests/support/TempFolder.h"

namespace plat {
namespace {
namespace fs = std::filesystem;

FileWriter::Piece piece(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

TEST(FileWriter, ManySavesCoalesceToTheNewestAndReadsSeeItAtOnce) {
    testing::TempFolder data;
    DataFolder::setPath(data.path());
    const fs::path file = data / "userdata";
    std::vector<StoreError> outcomes;
    std::vector<std::thread::id> threads;
    auto save = [&](int i) {
        const std::string text = "version " + std::to_string(i) + std::string(std::size_t(i) * 1000, '.');
        FileWriter::write(file, text, [&](StoreError error) {
            outcomes.push_back(error);
            threads.push_back(std::this_thread::get_id());
        });
        return text;
    };
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(DataFolder::readFile(file), save(i)) << i; // never an older text
    for (int i = 100; i < 200; ++i)                          // as fast as edits can come: most wait and are replaced
        save(i);
    EXPECT_TRUE(outcomes.empty()); // told only by deliver()
    FileWriter::flush();
    FileWriter::deliver();
    ASSERT_FALSE(outcomes.empty());
    EXPECT_LT(outcomes.size(), 200u); // writes that waited were replaced, not all made
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i], StoreError::None);
        EXPECT_EQ(threads[i], std::this_thread::get_id());
    }
    auto stored = DataFolder::readFile(file);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rfind("version 199", 0), 0u);

    // A failed write is an outcome too, and a direct write replaces whatever still waits.
    fs::create_directory(data / "folder");
    StoreError failure = StoreError::None;
    FileWriter::write(data / "folder", "x", [&](StoreError error) { failure = error; });
    FileWriter::flush();
    FileWriter::deliver();
    EXPECT_EQ(failure, StoreError::NotAFile);
    FileWriter::write(file, std::string(1 << 22, 'q'), {});
    ASSERT_TRUE(DataFolder::writeFileAtomic(file, "direct"));
    FileWriter::flush();
    EXPECT_EQ(DataFolder::readFile(file), "direct");
}

// A text made on the writer thread is made once: by the first read when it comes before the writer, and that read
// already sees it whole; the pieces are written one after the other.
TEST(FileWriter, AMadeTextIsMadeOnceAndReadsSeeItBeforeTheWriterComesToIt) {
    testing::TempFolder data;
    DataFolder::setPath(data.path());
    const fs::path file = data / "userdata";
    std::atomic<int> made = 0;
    std::atomic<bool> release = false;
    // The first write holds the writer thread, so the second is still waiting when it is read.
    FileWriter::write(data / "first", FileWriter::Maker([&] {
                          while (!release)
                              std::this_thread::yield();
                          return FileWriter::Pieces{piece("first")};
                      }),
                      {});
    FileWriter::write(file, FileWriter::Maker([&] {
                          ++made;
                          return FileWriter::Pieces{piece("made "), piece(""), piece("text")};
                      }),
                      {});
    EXPECT_EQ(DataFolder::readFile(file), "made text");
    EXPECT_EQ(made, 1);
    release = true;
    FileWriter::flush();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(DataFolder::readFile(file), "made text");
    EXPECT_EQ(DataFolder::readFile(data / "first"), "first");
}

} // namespace
} // namespace plat
