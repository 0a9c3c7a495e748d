// The app on data folders that fight back: links, pipes, folders and oversized files where the library goes, junk
// backups, a read-only or full file system. Whatever stands there, the app starts, tells the user what it means,
// never reads or writes outside its folder and never replaces the user's library with less.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/SaveData.h"
#include "platform/store/DataFolder.h"
#include "testing/Harness.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace vendrel {
namespace {
namespace fs = std::filesystem;

// This prefix ends in a slash so that element names can be appended to it, while `message` below
// is a complete path.
const std::string folders = "Canvas/Panels/Panel folders/";
const std::string message = "Canvas/Message box/container/Text message";
// A library with one folder and one card. Tests compare the stored file with this exact text to
// show that it was not rewritten, or search for "kept" where the app is expected to have saved it
// again in its own form.
const std::string library = R"({"folders":[ {"name":"Mine","staticID":"m","cards":[{"front":"kept"}]}]})";

// Creates the file or replaces its content. The stream is a temporary, so it is flushed and closed
// when the statement ends, before an app opens the file.
void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}
// An empty optional equals no string, so a comparison with `library` fails when the file cannot be
// read, just as it does when the text differs.
std::optional<std::string> read(const fs::path& file) {
    return plat::DataFolder::readFile(file);
}
// A file of `bytes` that takes no disk space.
void sparse(const fs::path& file, std::uintmax_t bytes) {
    // The file has to exist before it can be resized. Growing it from zero bytes leaves a hole
    // instead of written data.
    write(file, "");
    fs::resize_file(file, bytes);
}

// Makes the edit through the same controls a user would tap, so the save and any message follow
// the normal path. The frames stepped at the end let the result appear before a test reads it.
void addFolder(testing::Harness& app, const std::string& name) {
    app.tap(folders + "Content/Button add folder");
    app.type(folders + "Popup new folder/panel/container/InputField name", name);
    app.tap(folders + "Popup new folder/panel/container/Button create");
    app.step(10);
}

// Looks at visibility first, so text left in a closed box does not count as a message. An empty
// result means that no box is open.
std::string shown(testing::Harness& app) {
    return app.isVisible("Canvas/Message box") ? app.text(message) : "";
}

// A small file system of its own for the test, where the machine allows mounting one; removed with the object.
class SmallDisk {
public:
    // Mounting usually needs privileges, so a failure is only remembered and the test asks
    // mounted() whether to skip. The options carry the size limit, such as "size=512k".
    explicit SmallDisk(const char* options) {
        mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options) == 0;
    }
    // The destructor body runs before `folder_` is destroyed, so the mount is gone by the time the
    // folder under it goes. MNT_DETACH takes it out of the tree even if a file in it is still
    // open.
    ~SmallDisk() {
        if (mounted_)
            ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const fs::path& path() const { return folder_.path(); }
    // A remount keeps what is already stored, so a library written before this call can still be
    // read while new writes are refused. Files the test needs must therefore be written first.
    bool makeReadOnly() {
        return ::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    plat::testing::TempFolder folder_;
    bool mounted_ = false;
};

// One row of the table below. `prepare` runs before the app starts, and `after` runs once the app
// has started and taken one edit, while it is still open. The messages must not be null, because
// the loop reads their first character to see whether they are empty.
struct Case {
    const char* what;
    // Puts the hostile thing in place in the data folder (and perhaps outside it).
    std::function<void(const fs::path& data, const fs::path& outside)> prepare;
    const char* startMessage; // a part of the message shown when the app opens; "" for none
    const char* editMessage;  // a part of the message shown after one edit; "" for none
    // What must still hold after the edit: the user's data intact, nothing outside touched.
    std::function<void(const fs::path& data, const fs::path& outside)> after;
};

TEST(HostileDataFolder, EveryHostileFolderStartsTellsTheUserAndKeepsTheLibrary) {
    // The rows keep pointers into this string through c_str(), so it has to outlive the table and
    // stay unchanged.
    const std::string notAFile = "could not be saved: something other than a file is in its place";
    const Case cases[] = {
        {"userdata links to a library outside",
         [](const fs::path& data, const fs::path& outside) {
             // The target is a valid library on purpose: an app that followed the link would load
             // it without complaint and show no message.
             write(outside / "library", library);
             fs::create_symlink(outside / "library", data / "userdata");
         },
         notAFile.c_str(), "",
         [](const fs::path& data, const fs::path& outside) {
             // A save that renames a new file over userdata would replace the link itself, which
             // this line catches. A save that writes through the link would change the target,
             // which the next line catches.
             EXPECT_TRUE(fs::is_symlink(data / "userdata"));
             EXPECT_EQ(read(outside / "library"), library); // never written through, never replaced
         }},
        {"userdata is a dangling link",
         [](const fs::path& data, const fs::path& outside) {
             fs::create_symlink(outside / "nothing", data / "userdata");
         },
         notAFile.c_str(), "",
         [](const fs::path& data, const fs::path& outside) {
             EXPECT_TRUE(fs::is_symlink(data / "userdata"));
             // Opening a dangling link for writing with creation allowed makes its target, so a
             // file here would mean the app had written outside its folder.
             EXPECT_FALSE(fs::exists(outside / "nothing"));
         }},
        {"userdata is a pipe",
         [](const fs::path& data, const fs::path&) { ::mkfifo((data / "userdata").c_str(), 0600); }, notAFile.c_str(),
         "", [](const fs::path& data, const fs::path&) { EXPECT_TRUE(fs::is_fifo(data / "userdata")); }},
        {"userdata is a folder", [](const fs::path& data, const fs::path&) { fs::create_directory(data / "userdata"); },
         notAFile.c_str(), "",
         [](const fs::path& data, const fs::path&) { EXPECT_TRUE(fs::is_directory(data / "userdata")); }},
        {"userdata is a link and a backup reads",
         [](const fs::path& data, const fs::path& outside) {
             // The outside file is valid but differs from the backup, so it can be told apart from
             // the library that should be loaded.
             write(outside / "library", "{}");
             fs::create_symlink(outside / "library", data / "userdata");
             write(data / "backup_data_24-01-02 03-04-05", library);
         },
         "The stored library was missing. The backup backup_data_24-01-02 03-04-05 was loaded instead.", "",
         [](const fs::path&, const fs::path& outside) { EXPECT_EQ(read(outside / "library"), "{}"); }},
        {"userdata is over the size limit",
         [](const fs::path& data, const fs::path&) { sparse(data / "userdata", plat::JsonLimits::maxBytes + 1); },
         "The stored library could not be read: the library is too large. It is left untouched", "",
         [](const fs::path& data, const fs::path&) {
             // One byte over the limit is the smallest size that must be refused. The size has to
             // be the same after the edit, and no file name may contain "unreadable": unlike a
             // damaged library, this one is not put aside under another name.
             EXPECT_EQ(fs::file_size(data / "userdata"), plat::JsonLimits::maxBytes + 1);
             for (const auto& entry : fs::directory_iterator(data))
                 EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);
         }},
        {"a damaged library, 2,000 junk backups, a huge one and one good one",
         [](const fs::path& data, const fs::path&) {
             // The text stops inside a string, so it cannot be parsed as JSON.
             write(data / "userdata", R"({"folders":[ {"na)");
             // By the dates in the names, the only backup that reads is also the oldest, so a
             // search from the newest has to get past the huge file and the folder first.
             write(data / "backup_data_20-01-01 00-00-00", library); // the oldest
             for (int i = 0; i < 2000; ++i)
                 write(data / ("backup_data_junk-" + std::to_string(i)), "junk " + std::to_string(i));
             sparse(data / "backup_data_30-01-01 00-00-00", plat::JsonLimits::maxBytes + 1); // the newest
             // A folder with a backup's name, to show that the name alone does not make an entry a
             // usable backup.
             fs::create_directory(data / "backup_data_29-01-01 00-00-00");
         },
         "The stored library could not be read. It was kept as userdata.unreadable-", "",
         [](const fs::path& data, const fs::path&) {
             // The edit has been saved by now, so the file holds more than the backup did. That is
             // why the test looks for the card's text and does not compare the whole file.
             auto stored = read(data / "userdata");
             ASSERT_TRUE(stored);
             EXPECT_NE(stored->find("kept"), std::string::npos); // the good backup's card is the library now
         }},
        {"preferences link outside",
         [](const fs::path& data, const fs::path& outside) {
             // The target starts empty, so anything written through the link would make it grow.
             write(outside / "prefs", "");
             fs::create_symlink(outside / "prefs", data / "preferences.sqlite");
         },
         "", "", [](const fs::path&, const fs::path& outside) { EXPECT_EQ(fs::file_size(outside / "prefs"), 0u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets new folders, declared before the app so that they outlive it.
        plat::testing::TempFolder data, outside;
        c.prepare(data.path(), outside.path());
        plat::testing::LogRecorder logs;
        const auto started = std::chrono::steady_clock::now();
        testing::Harness app({.dataFolder = data.path()});
        // The limit covers only the app's start, and matters most for the case with thousands of
        // backups. A pipe opened like an ordinary file would not even get this far: opening one
        // for reading blocks until a writer comes.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        if (*c.startMessage) {
            EXPECT_NE(shown(app).find(c.startMessage), std::string::npos) << shown(app);
        } else {
            EXPECT_EQ(shown(app), "");
        }

        addFolder(app, "After");
        // With an empty `editMessage` the start message is expected to be showing still, or again,
        // after the edit. If both are empty, find("") returns 0 and the line asks nothing of the
        // text.
        EXPECT_NE(shown(app).find(*c.editMessage ? c.editMessage : c.startMessage), std::string::npos) << shown(app);
        c.after(data.path(), outside.path());
    }
}

TEST(HostileDataFolder, AFullDiskIsToldAndTheNextChangeSavesOnceThereIsRoomAgain) {
    SmallDisk disk("size=512k");
    if (!disk.mounted())
        GTEST_SKIP() << "this machine does not let the test mount a small file system for a full disk";
    // Stored while there is still room, so the app starts normally and the first message can only
    // come from the failed save.
    write(disk.path() / "userdata", library);
    testing::Harness app({.dataFolder = disk.path()});
    EXPECT_EQ(shown(app), "");

    {
        std::ofstream filler(disk.path() / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The stream turns false once a write fails for lack of space. At most 128 blocks fit, as
        // 512 * 1024 / 4096 = 128, so the loop ends quickly. The enclosing scope then closes the
        // file before the edit.
        while (filler.write(block.data(), block.size()))
            ;
    }
    addFolder(app, "Lost?");
    EXPECT_NE(shown(app).find("The library could not be saved: the disk is full. Your changes are kept"),
              std::string::npos)
        << shown(app);
    // A save that wrote straight into userdata would have truncated it before running out of
    // space. The old text must still be there in full.
    EXPECT_EQ(read(disk.path() / "userdata"), library);

    fs::remove(disk.path() / "filler");
    // With the first message closed, a box seen at the end of the test could only come from the
    // second save.
    app.tap("Canvas/Message box/container/Button close");
    addFolder(app, "Saved");
    auto stored = read(disk.path() / "userdata");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("Lost?"), std::string::npos); // kept in memory and saved with the next change
    EXPECT_NE(stored->find("Saved"), std::string::npos);
    EXPECT_FALSE(app.isVisible("Canvas/Message box"));
}

TEST(HostileDataFolder, AReadOnlyOrForbiddenFolderIsToldAtStartAndAtTheFirstEdit) {
    SmallDisk disk("size=1m");
    if (!disk.mounted())
        GTEST_SKIP() << "this machine does not let the test mount a read-only file system";
    // This has to come before the remount, after which the test cannot write here either.
    write(disk.path() / "userdata", library);
    ASSERT_TRUE(disk.makeReadOnly());
    testing::Harness app({.dataFolder = disk.path()});
    EXPECT_NE(shown(app).find("Vendrel cannot save in its data folder: permission was denied."), std::string::npos)
        << shown(app);
    // The start message is closed first so that the text read after the edit is a new message.
    app.tap("Canvas/Message box/container/Button close");
    addFolder(app, "More");
    EXPECT_NE(shown(app).find("The library could not be saved: permission was denied."), std::string::npos);
    EXPECT_EQ(read(disk.path() / "userdata"), library);
}

TEST(HostileDataFolder, AnUnreadableLibraryIsNeverTakenForADamagedOne) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads a file of mode 000 all the same";
    plat::testing::TempFolder data;
    write(data / "userdata", library);
    // The content stays valid and only opening the file fails, which sets this case apart from a
    // damaged library.
    fs::permissions(data / "userdata", fs::perms::none);
    {
        testing::Harness app({.dataFolder = data.path()});
        EXPECT_NE(shown(app).find("The stored library could not be read: permission was denied."), std::string::npos);
        // The folder itself is still writable, so renaming a new file over userdata would succeed
        // in spite of its mode. The comparison at the end would reveal such a replacement.
        addFolder(app, "Lost");
    }
    // The test needs the permission back to read the file. The app has closed by now, so anything
    // it wrote while shutting down is covered too.
    fs::permissions(data / "userdata", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read(data / "userdata"), library);
}

TEST(SecondInstance, SaysTheLibraryIsOpenAndWritesNothing) {
    plat::testing::TempFolder data;
    write(data / "userdata", library);
    // The first instance: a lock held on the folder as a running app holds it.
    const int first = ::open((data / ".vendrel.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(first, 0);
    // A flock lock belongs to the open file and not to the process, so an attempt through another
    // descriptor fails even within this test. LOCK_NB makes this call fail at once if the lock is
    // taken, instead of waiting.
    ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
    {
        testing::Harness app({.dataFolder = data.path()});
        EXPECT_EQ(shown(app), "This library is already open in another Vendrel window. Nothing you change here will be "
                              "saved.");
        ASSERT_EQ(SaveData::instance->folders.size(), 1u); // it shows the library
        app.tap("Canvas/Message box/container/Button close");
        addFolder(app, "Second");
        // The start message was closed above, so this one was raised by the edit.
        EXPECT_NE(shown(app).find("already open"), std::string::npos);
    }
    // Checked after the second app has closed, so writes made during shutdown would show as well.
    EXPECT_EQ(read(data / "userdata"), library);
    EXPECT_FALSE(fs::exists(data / "preferences.sqlite"));
    ::close(first);
}

} // namespace
} // namespace vendrel
