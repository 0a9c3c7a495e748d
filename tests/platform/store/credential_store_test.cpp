// The credential store's file form: values round-trip whatever they hold, and only the owner may read them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/store/CredentialStore.h"
#include "tests/support/TempFolder.h"

namespace {

using plat::CredentialStore;

// Uses lstat, so a link answers with its own mode rather than its target's. A missing path gives
// 0, which matches none of the expected modes.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(CredentialStoreTest, ValuesRoundTripInAnOwnerOnlyFile) {
    plat::testing::TempFolder temp;
    const auto folder = temp / "secrets";
    // The test does not make this folder itself, so the 0700 checked below is the mode the store
    // gave it.
    CredentialStore::useFolder(folder);
    EXPECT_FALSE(CredentialStore::get("email"));

    // A quote, an equals sign and a line break in one value must not disturb the password entry
    // stored after it.
    ASSERT_TRUE(CredentialStore::set("email", "ann=\"x\"\n@example.org"));
    ASSERT_TRUE(CredentialStore::set("password", "5F9706BFAF87B74CDA08AE7B830DC6D0"));
    ASSERT_TRUE(CredentialStore::set("email", "bo@example.org")); // replaced, not added
    EXPECT_EQ(CredentialStore::get("email"), "bo@example.org");
    EXPECT_EQ(CredentialStore::get("password"), "5F9706BFAF87B74CDA08AE7B830DC6D0");
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "credentials"), 0600u);

    CredentialStore::remove("email");
    EXPECT_FALSE(CredentialStore::get("email"));
    EXPECT_EQ(CredentialStore::get("password"), "5F9706BFAF87B74CDA08AE7B830DC6D0");
}

TEST(CredentialStoreTest, AFolderLeftOpenToOthersIsClosedAndALinkIsNotFollowed) {
    plat::testing::TempFolder temp;
    const auto folder = temp / "secrets";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0755);
    CredentialStore::useFolder(folder);
    ASSERT_TRUE(CredentialStore::set("email", "ann@example.org"));
    EXPECT_EQ(modeOf(folder), 0700u);

    // The real file has to go first, because create_symlink fails when the name is taken.
    std::filesystem::remove(folder / "credentials");
    // The link dangles. Had the read created a file through it, "elsewhere" would exist
    // afterwards.
    std::filesystem::create_symlink(temp / "elsewhere", folder / "credentials");
    EXPECT_FALSE(CredentialStore::get("email"));
    EXPECT_FALSE(std::filesystem::exists(temp / "elsewhere"));
}

} // namespace
