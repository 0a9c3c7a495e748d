// The test web service's accounts: sign-up checks, sign-in, the pass-key recovery and deletion, and what it stores.
#include <fstream>
#include <sstream>

#include "tests/tools/CloudServerFixture.h"

namespace vendrel::cloudserver::testing {
namespace {

constexpr const char* PASSWORD = "5F4DCC3B5AA765D61D8327DEB882CF99";

class CloudServerAccount : public CloudServerFixture {};

TEST_F(CloudServerAccount, SignUpAnswersEachRefusalWithItsStatus) {
    ASSERT_EQ(signUp("Ann@Example.org"), "1");
    struct Case {
        const char* email;
        const char* password;
        const char* status;
    } cases[] = {
        {"ann@example.org", PASSWORD, "2"}, // the same address in other letter case
        {"bob@example.org", "", "3"},
        {"", PASSWORD, "4"},
        {"bob", PASSWORD, "4"},
        {"bob@localhost", PASSWORD, "4"},
        {"b ob@example.org", PASSWORD, "4"},
        {"@example.org", PASSWORD, "4"},
        {"bob@@example.org", PASSWORD, "4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(signUp(c.email, c.password), c.status) << c.email << " / " << c.password;
    EXPECT_EQ(signUp("bob@example.org", std::string("5F4D\0CC3B", 9)), "3") << "a password holding NUL";
}

TEST_F(CloudServerAccount, SignInNeedsTheRightPairAndSaysNothingMore) {
    ASSERT_EQ(signUp("ann@example.org"), "1");
    EXPECT_EQ(status("login.php", {{"email", "ann@example.org"}, {"password", PASSWORD}}), "1");
    EXPECT_EQ(status("login.php", {{"email", "ANN@example.org"}, {"password", PASSWORD}}), "1");
    // A wrong password, an unknown address and a missing password all give -1, so the answer does
    // not tell whether an address has an account.
    EXPECT_EQ(status("login.php", {{"email", "ann@example.org"}, {"password", "00"}}), "-1");
    EXPECT_EQ(status("login.php", {{"email", "nobody@example.org"}, {"password", PASSWORD}}), "-1");
    EXPECT_EQ(status("login.php", {{"email", "ann@example.org"}}), "-1");
}

TEST_F(CloudServerAccount, GuessingAPasswordLocksTheAccountAndThenTheClientOut) {
    ASSERT_EQ(signUp("ann@example.org"), "1");
    ASSERT_EQ(signUp("bob@example.org"), "1");
    const Json wrong = {{"email", "ann@example.org"}, {"password", "00"}};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(status("login.php", wrong), "-1");
    EXPECT_EQ(status("login.php", {{"email", "ann@example.org"}, {"password", PASSWORD}}), "-1")
        << "the right password no longer helps for a while";
    EXPECT_EQ(status("login.php", {{"email", "bob@example.org"}, {"password", PASSWORD}}), "1")
        << "another account from the same client is still served";
    for (int i = 0; i < 40; ++i)
        status("login.php", {{"email", "guess" + std::to_string(i) + "@example.org"}, {"password", "00"}});
    EXPECT_EQ(status("login.php", {{"email", "bob@example.org"}, {"password", PASSWORD}}), "-1")
        << "a client that guesses across accounts is held off too";
}

TEST_F(CloudServerAccount, PasswordsAreKeptOnlyAsSaltedHashes) {
    ASSERT_EQ(signUp("ann@example.org"), "1");
    ASSERT_EQ(signUp("bob@example.org"), "1");
    server.reset(); // flushes the database file
    std::string bytes;
    // All files of the store are joined into one text, so a password left in a file beside the
    // database would be found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(store)) {
        std::ifstream in(entry.path(), std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(bytes.find("ann@example.org"), std::string::npos); // the file was read
    EXPECT_EQ(bytes.find(PASSWORD), std::string::npos);
    // PASSWORD is upper-case hex; this finds a copy that was turned into lower case before it was
    // stored.
    EXPECT_EQ(bytes.find("5f4dcc3b5aa765d61d8327deb882cf99"), std::string::npos);
}

TEST_F(CloudServerAccount, RecoverySetsANewPasswordThroughTheMailedKeyOnce) {
    ASSERT_EQ(signUp("ann@example.org"), "1");
    ASSERT_EQ(status("login.php", {{"email", "ann@example.org"}, {"password", PASSWORD}}), "1")
        << "signed in lately, so the old password is one the service has just verified";
    EXPECT_EQ(status("passwordRecovery.php", {{"email", "nobody@example.org"}}), "3");
    EXPECT_EQ(status("passwordRecovery.php", {{"email", "not an address"}}), "4");
    EXPECT_EQ(status("passwordRecovery.php", Json::object()), "-1");
    EXPECT_EQ(status("passwordKeyCheck.php", {{"email", "ann@example.org"}, {"passkey", "12345678"}}), "2");

    ASSERT_EQ(status("passwordRecovery.php", {{"email", "Ann@example.org"}}), "1");
    // The key can be read where the mail would have gone, by the store's owner alone.
    std::vector<std::filesystem::path> mails;
    for (const auto& entry : std::filesystem::directory_iterator(store / "mail"))
        mails.push_back(entry.path());
    ASSERT_EQ(mails.size(), 1u);
    std::ifstream mail(mails[0]);
    const std::string text(std::istreambuf_iterator<char>(mail), {});
    EXPECT_NE(text.find("To: Ann@example.org"), std::string::npos);
    EXPECT_NE(text.find(server->passkeyFor("ann@example.org")), std::string::npos);
    EXPECT_EQ(std::filesystem::status(mails[0]).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string key = server->passkeyFor("ann@example.org");
    ASSERT_EQ(key.size(), 8u);
    const std::string wrong = key == "00000000" ? "11111111" : "00000000";
    EXPECT_EQ(status("passwordKeyCheck.php", {{"email", "ann@example.org"}, {"passkey", wrong}}), "2");
    EXPECT_EQ(status("passwordKeyCheck.php", {{"email", "ann@example.org"}, {"passkey", key}}), "1");
    EXPECT_EQ(status("passwordUpdate.php", {{"email", "ann@example.org"}, {"passkey", key}, {"password", "NEW"}}), "1");

    EXPECT_EQ(status("login.php", {{"email", "ann@example.org"}, {"password", "NEW"}}), "1");
    EXPECT_EQ(status("login.php", {{"email", "ann@example.org"}, {"password", PASSWORD}}), "-1");
    EXPECT_EQ(status("passwordUpdate.php", {{"email", "ann@example.org"}, {"passkey", key}, {"password", "X"}}), "2");
}

TEST_F(CloudServerAccount, APassKeyDiesAfterFiveWrongGuesses) {
    ASSERT_EQ(signUp("ann@example.org"), "1");
    ASSERT_EQ(status("passwordRecovery.php", {{"email", "ann@example.org"}}), "1");
    const std::string key = server->passkeyFor("ann@example.org");
    const std::string wrong = key == "00000000" ? "11111111" : "00000000";
    for (int i = 0; i < 5; ++i)
        status("passwordKeyCheck.php", {{"email", "ann@example.org"}, {"passkey", wrong}});
    // Even the right key is refused now, with the same 2 as a wrong one.
    EXPECT_EQ(status("passwordKeyCheck.php", {{"email", "ann@example.org"}, {"passkey", key}}), "2");
}

TEST_F(CloudServerAccount, DeletionChecksHandshakeUserAndPasswordThenRemovesEverything) {
    ASSERT_EQ(signUp("ann@example.org"), "1");
    const std::string guid = mediaGuid("ann@example.org");
    // The account gets a stored file and a public share, so the checks after the deletion cover
    // more than the sign-in.
    client->Post("/cloudstore/Uploader.php",
                 httplib::MultipartFormDataItems{{"guid", guid, "", ""}, {"files[]", "png", "a.png", ""}});
    const Json share = post(
        "sharingSet.php",
        {{"email", "ann@example.org"}, {"password", PASSWORD}, {"is_public", "1"}, {"content", {{"name", "Verbs"}}}});
    const Json good = {{"email", "ann@example.org"}, {"password", PASSWORD}, {"handshake", HANDSHAKE}};

    // Each refused request differs from `good` in one field, so its status belongs to that check
    // alone: -3 for the handshake, -2 for the user, -1 for the password.
    Json wrongHandshake = good;
    // Eighteen characters, as many as HANDSHAKE has, so the content and not the length is what
    // fails.
    wrongHandshake["handshake"] = "abcdefghijklmnopqr";
    EXPECT_EQ(status("deleteAccount.php", wrongHandshake), "-3");
    Json noUser = good;
    noUser["email"] = "nobody@example.org";
    EXPECT_EQ(status("deleteAccount.php", noUser), "-2");
    Json wrongPassword = good;
    wrongPassword["password"] = "00";
    EXPECT_EQ(status("deleteAccount.php", wrongPassword), "-1");

    EXPECT_EQ(status("deleteAccount.php", good), "1");
    EXPECT_EQ(status("login.php", good), "-1");
    EXPECT_EQ(status("sharingGet.php", {{"share_code", share.value("shareCode", "")}}), "0");
    EXPECT_EQ(client->Get(("/cloudstore/" + guid + "/a.png").c_str())->status, 404);
    EXPECT_EQ(signUp("ann@example.org"), "1"); // the address is free again
}

TEST_F(CloudServerAccount, AnEmptyHandshakeSettingRefusesEveryDeletion) {
    ASSERT_EQ(signUp("ann@example.org"), "1");
    server->setHandshake("");
    // The sent handshake equals the empty setting, so a plain comparison would let the deletion
    // through; an empty setting has to count as a refusal by itself.
    EXPECT_EQ(status("deleteAccount.php", {{"email", "ann@example.org"}, {"password", PASSWORD}, {"handshake", ""}}),
              "-3");
}

} // namespace
} // namespace vendrel::cloudserver::testing
