// The account: the credential form of a password, where the credential is kept, and what each answer of the
// account requests does to it, to the message box and to the account events.
#include <gtest/gtest.h>

#include <optional>

#include "cloud/CloudPush.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "tests/cloud/CloudTestSupport.h"
#include "tests/support/CannedHttpServer.h"
#include "tests/support/TempFolder.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"

namespace vendrel {
namespace {

using cloudtest::jsonField;
using cloudtest::messageText;
using plat::testing::CannedHttpServer;

// A character outside ASCII becomes one "?" before hashing, however many bytes it takes: the emoji
// is four bytes in UTF-8 but leaves "?pw". Different passwords can therefore share a digest, which
// is why new ones with such characters are refused further down.
TEST(CredentialForm, MD5OfTheAsciiBytesInUpperCaseHex) {
    const std::pair<const char*, const char*> cases[] = {
        {"password", "5F9706BFAF87B74CDA08AE7B830DC6D0"},
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"p\xC3\xA4ssword", "C0060859E24D230671220D23E4B22CB7"},    // "pässword" as "p?ssword"
        {"\xF0\x9F\x98\x80pw", "0AD4FC5D3A19F4F8498771EFC3A86EFB"}, // one "?" for a character beyond the BMP
    };
    for (const auto& [password, hash] : cases)
        EXPECT_EQ(CloudPush::getMD5Hash(password), hash) << password;
}

// The app on a fresh data folder, its service a canned loopback server, counting the account events.
class AccountTest : public ::testing::Test {
protected:
    // Login, creation and deletion record the bool they carry. Recovery, passkey and update record
    // only that they fired, so a test cannot tell true from false for those three. As the names go
    // into a list, an event that fires twice fails a comparison too.
    AccountTest() {
        CloudPush::APP_URL = server.address();
        cloud().ACCOUNT_LOGIN.subscribe(
            [this](bool ok) { events.push_back(std::string("login ") + (ok ? "true" : "false")); });
        cloud().ACCOUNT_CREATION.subscribe(
            [this](bool ok) { events.push_back(std::string("creation ") + (ok ? "true" : "false")); });
        cloud().ACCOUNT_RECOVERY.subscribe([this](bool) { events.push_back("recovery"); });
        cloud().ACCOUNT_PASSKEY_CONFIRMED.subscribe([this](bool) { events.push_back("passkey"); });
        cloud().ACCOUNT_UPDATE.subscribe([this](bool) { events.push_back("update"); });
        cloud().ACCOUNT_DELETION.subscribe(
            [this](bool ok) { events.push_back(std::string("deletion ") + (ok ? "true" : "false")); });
    }
    ~AccountTest() override { CloudPush::APP_URL.clear(); }

    // Dereferences the app's instance, so it may be used only while the app member is alive.
    static CloudPush& cloud() { return *CloudPush::instance; }
    // Signs in through the server, then drops the events and the message this caused, so a test
    // sees only what follows. The sign-in stays in the server's request list, which is why tests
    // read back() and not the first entry. A test must also set its own answer afterwards, as the
    // one used here was a success.
    void signedIn() {
        server.answer(CannedHttpServer::ok(R"({"status":"1"})"));
        cloud().login("ann@example.org", "secret1");
        cloudtest::settle(app);
        events.clear();
        closeMessage();
    }
    // The message box's text when it shows, else nullopt.
    std::optional<std::string> message() {
        // Hidden and open-but-empty are kept apart: a sign-up answered with status 7 opens the box
        // with an empty text, which is not nullopt.
        if (!app.find("Canvas/Message box").activeInHierarchy())
            return std::nullopt;
        return app.text(messageText);
    }
    static void closeMessage() { ErrorMessageUI::instance->close(); }

    CannedHttpServer server;
    testing::Harness app;
    std::vector<std::string> events;
};

TEST_F(AccountTest, SignInAnswers) {
    const std::string hash = CloudPush::getMD5Hash("secret1");
    // Each row starts signed in and signs in again, so signedInAfter tells whether the earlier
    // credential survives. Only the refusal, -1, removes it. The 503 row carries a success body
    // and still ends in serviceError, so the HTTP status outranks the body. An answer without a
    // status raises no event at all, while status 0 raises "login false" without a message.
    const struct {
        const char* what;
        std::string reply;
        bool signedInAfter;
        std::optional<std::string> messageKey;
        std::vector<std::string> events;
    } cases[] = {
        {"accepted", CannedHttpServer::ok(R"({"status":"1"})"), true, std::nullopt, {"login true"}},
        {"refused", CannedHttpServer::ok(R"({"status":"-1"})"), false, "couldNotLogin", {"login false"}},
        {"other status keeps a stored account",
         CannedHttpServer::ok(R"({"status":"0"})"),
         true,
         std::nullopt,
         {"login false"}},
        {"empty object", CannedHttpServer::ok("{}"), true, "networkError", {}},
        {"no status", CannedHttpServer::ok(R"({"a":"1"})"), true, std::nullopt, {}},
        {"server error page", CannedHttpServer::ok("<h1>500</h1>", 500), true, "serviceError", {}},
        {"server error with a success body", CannedHttpServer::ok(R"({"status":"1"})", 503), true, "serviceError",
         {}},
        {"dropped", "", true, "networkError", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        signedIn();
        server.answer(c.reply);
        cloud().login("ann@example.org", "secret1");
        // Checked before any frame is stepped, so login() itself must open the popup.
        EXPECT_TRUE(app.find("Canvas/Popup connecting/panel").activeInHierarchy());
        cloudtest::settle(app);
        app.step(30);
        EXPECT_FALSE(app.find("Canvas/Popup connecting/panel").activeInHierarchy());
        EXPECT_EQ(cloud().hasCredentials(), c.signedInAfter);
        // The stored credential has to agree with the one in memory; otherwise the next start
        // would bring back an account that was signed out.
        EXPECT_EQ(plat::CredentialStore::get("password").has_value(), c.signedInAfter);
        EXPECT_EQ(message(), c.messageKey ? std::optional(LocalisationData::get(*c.messageKey)) : std::nullopt);
        EXPECT_EQ(events, c.events);
        closeMessage();
    }
    // Every sign-in in this test uses the same email and password, so the last request stands for
    // all of them.
    const std::string sent = jsonField(server.requests().back());
    EXPECT_EQ(sent, R"({"email":"ann@example.org", "password":")" + hash + R"("})");
    // The preferences are only a place that start-up moves a credential out of; a sign-in must not
    // write one there.
    EXPECT_FALSE(plat::Preferences::hasKey("password"));
}

// Unlike a sign-in, where only -1 does so, each failed sign-up listed here removes the account
// that was signed in before: ann is signed in, creating bo fails, and ann's credential is gone.
TEST_F(AccountTest, SignUpFailuresSignOutWithTheirMessage) {
    const struct {
        const char* status;
        std::string messageKey; // empty: the box shows with no text
    } cases[] = {{"0", "couldNotDownloadData"},     {"-1", "couldNotDownloadData"}, {"2", "emailAlreadyExists"},
                 {"3", "notEnoughPasswordLetters"}, {"4", "notValidEmail"},         {"7", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        signedIn();
        // For the status 2 the pieces join to {"status":"2"}. The raw string ends just after the
        // opening quote of the value, and the last piece closes it.
        server.answer(CannedHttpServer::ok(std::string(R"({"status":")") + c.status + "\"}"));
        cloud().createAccount("bo@example.org", "secret2");
        cloudtest::settle(app);
        EXPECT_FALSE(cloud().hasCredentials());
        EXPECT_FALSE(plat::CredentialStore::get("email"));
        EXPECT_EQ(message(), c.messageKey.empty() ? "" : LocalisationData::get(c.messageKey));
        EXPECT_EQ(events, std::vector<std::string>{"creation false"});
        closeMessage();
    }
    // The last failure left the app signed out, so the credential found below can only come from
    // this sign-up.
    server.answer(CannedHttpServer::ok(R"({"status":"1"})"));
    events.clear();
    cloud().createAccount("bo@example.org", "secret2");
    cloudtest::settle(app);
    EXPECT_EQ(cloud().email(), "bo@example.org");
    EXPECT_EQ(plat::CredentialStore::get("password"), CloudPush::getMD5Hash("secret2"));
    EXPECT_EQ(message(), std::nullopt);
    EXPECT_EQ(events, std::vector<std::string>{"creation true"});

    // A dropped connection shows couldNotDownload here, where a sign-in shows networkError.
    server.answer("");
    cloud().createAccount("bo@example.org", "secret2");
    cloudtest::settle(app);
    EXPECT_EQ(message(), LocalisationData::get("couldNotDownload"));
}

TEST_F(AccountTest, RecoveryStepsTellTheirOwnMessagesAndNeverTouchTheAccount) {
    signedIn();
    using Request = void (*)(CloudPush&);
    // One row for each request of the recovery, with the messages in which they differ. A null key
    // means that the message box must stay closed, as for status 5 in the last two steps. The
    // lambdas capture nothing, which is what lets them convert to the plain function pointer.
    const struct {
        const char* endpoint;
        Request send;
        const char* successEvent;
        const char* status2;
        const char* status5;
        const char* unreachable;
        const char* successMessage = nullptr; // the account screen's, for the last step
    } steps[] = {
        {"passwordRecovery", [](CloudPush& c) { c.requestPasswordRecovery("ann@example.org"); }, "recovery",
         "generalError", "generalError", "networkError"},
        {"passwordKeyCheck", [](CloudPush& c) { c.requestPasswordKeyCheck("ann@example.org", "4711"); }, "passkey",
         "invalidPasskey", nullptr, "couldNotDownload"},
        {"passwordUpdate", [](CloudPush& c) { c.requestPasswordUpdate("ann@example.org", "4711", "newpass"); },
         "update", "invalidPasskey", nullptr, "couldNotDownload", "passwordUpdated"},
    };
    for (const auto& step : steps) {
        const std::pair<std::string, const char*> answers[] = {
            {"2", step.status2}, {"3", "notRegisteredEmail"}, {"4", "notValidEmail"},
            {"5", step.status5}, {"-1", "enterEmail"},        {"9", nullptr},
        };
        // Status 9 stands for one the app does not know: neither a message nor an event may
        // follow.
        for (const auto& [status, key] : answers) {
            SCOPED_TRACE(std::string(step.endpoint) + " " + status);
            server.answer(CannedHttpServer::ok(R"({"status":")" + status + "\"}"));
            step.send(cloud());
            cloudtest::settle(app);
            EXPECT_EQ(message(), key ? std::optional(LocalisationData::get(key)) : std::nullopt);
            // A failed step raises no event, whereas login, creation and deletion report false.
            // The list is not cleared between answers, so a stray event fails the later ones as
            // well.
            EXPECT_TRUE(events.empty());
            closeMessage();
        }
        server.answer(CannedHttpServer::ok(R"({"status":"1"})"));
        step.send(cloud());
        cloudtest::settle(app);
        EXPECT_EQ(events, std::vector<std::string>{step.successEvent});
        EXPECT_EQ(message(),
                  step.successMessage ? std::optional(LocalisationData::get(step.successMessage)) : std::nullopt);
        closeMessage();
        // The next step begins with its failures and expects an empty list, so this step's success
        // event must go.
        events.clear();

        server.answer("");
        step.send(cloud());
        cloudtest::settle(app);
        EXPECT_EQ(message(), LocalisationData::get(step.unreachable)) << step.endpoint;
        closeMessage();
        // The steps ran while ann was signed in, and neither failure, success nor a dropped
        // connection may change that.
        EXPECT_EQ(cloud().email(), "ann@example.org");
    }
    // The last request is the password update. The caller passes the plain password and the body
    // carries its hash.
    EXPECT_EQ(jsonField(server.requests().back()), R"({"email":"ann@example.org", "passkey":"4711", "password":")" +
                                                       CloudPush::getMD5Hash("newpass") + "\"}");
}

TEST_F(AccountTest, DeletionSendsTheHandshakeAndSignsOutOnlyWhenDone) {
    // Set before the first request because the deletion body below must carry this exact value.
    CloudPush::handshake = "h4ndsh4ke0f18chars";
    signedIn();
    server.answer(CannedHttpServer::ok(R"({"status":"-3"})"));
    // Takes the hash, not the password: it goes into the body as given, whereas login() does the
    // hashing itself.
    cloud().deleteAccount(CloudPush::getMD5Hash("secret1"));
    cloudtest::settle(app);
    EXPECT_EQ(message(), LocalisationData::get("checkPassword"));
    EXPECT_TRUE(cloud().hasCredentials());
    EXPECT_EQ(events, std::vector<std::string>{"deletion false"});
    EXPECT_EQ(jsonField(server.requests().back()), R"({"email":"ann@example.org", "password":")" +
                                                       CloudPush::getMD5Hash("secret1") +
                                                       R"(", "handshake":"h4ndsh4ke0f18chars"})");
    closeMessage();

    events.clear();
    server.answer(CannedHttpServer::ok(R"({"status":"1"})"));
    cloud().deleteAccount(CloudPush::getMD5Hash("secret1"));
    cloudtest::settle(app);
    EXPECT_EQ(message(), LocalisationData::get("accountIsDeleted"));
    EXPECT_FALSE(cloud().hasCredentials());
    EXPECT_FALSE(plat::CredentialStore::get("email"));
    // The event carries false after a finished deletion too, so a listener cannot read the outcome
    // from it. What differs from the refusal above is the credential, which is gone.
    EXPECT_EQ(events, std::vector<std::string>{"deletion false"});
}

// What start-up makes of a credential found in the preferences or half in the store.
TEST(StoredCredential, PreferencesPairMovesToTheStoreOnceAndAHalfPairSignsOut) {
    // The folder is declared outside both blocks, so the two app runs share one set of data and
    // the second is a real restart.
    plat::testing::TempFolder folder;
    plat::DataFolder::setPath(folder.path());
    plat::Preferences::open(folder / "preferences.sqlite");
    plat::Preferences::setString("email", "old@example.org");
    plat::Preferences::setString("password", "5F9706BFAF87B74CDA08AE7B830DC6D0");
    // Closed before the app starts, so that the app opens the file itself and finds the pair
    // there.
    plat::Preferences::close();
    {
        testing::Harness app({.dataFolder = folder.path()});
        EXPECT_EQ(CloudPush::instance->email(), "old@example.org");
        // The pair is moved, not copied. Were it left behind, the second start could take the
        // password from here again and would not see a half pair.
        EXPECT_FALSE(plat::Preferences::hasKey("email"));
        EXPECT_FALSE(plat::Preferences::hasKey("password"));
        EXPECT_EQ(plat::CredentialStore::get("password"), "5F9706BFAF87B74CDA08AE7B830DC6D0");
        // Leaves the email alone in the store, the half pair that the next start has to handle.
        plat::CredentialStore::remove("password");
    }
    {
        testing::Harness app({.dataFolder = folder.path()});
        EXPECT_FALSE(CloudPush::instance->hasCredentials());
        EXPECT_FALSE(CloudPush::instance->hasEmail());
        EXPECT_FALSE(plat::CredentialStore::get("email")) << "the lone key is deleted";
    }
}

} // namespace
} // namespace vendrel

namespace vendrel {
namespace {

// Creating an account and updating a password both set a new one, so both must refuse it.
TEST_F(AccountTest, PasswordsTheServiceCannotTellApartAreRefusedBeforeAnythingIsSent) {
    // Each of these digests as "????????12" and so would share one account.
    for (const char* password : {"пароль12", "ζζζζζζ12", "日本語日本語12"}) {
        SCOPED_TRACE(password);
        cloud().createAccount("ann@example.org", password);
        // Read with no frame stepped in between, so the refusal has to come from the call itself
        // and not from an answer.
        EXPECT_EQ(message(), LocalisationData::get("passwordNotAscii"));
        closeMessage();
        cloud().requestPasswordUpdate("ann@example.org", "key", password);
        EXPECT_EQ(message(), LocalisationData::get("passwordNotAscii"));
        closeMessage();
    }
    cloudtest::settle(app);
    EXPECT_TRUE(server.requests().empty());
    // The refusal shows in the message box alone; a sign-up stopped here does not raise "creation
    // false".
    EXPECT_TRUE(events.empty());
}

TEST_F(AccountTest, WithoutAServiceAddressTheMessageSaysSoInsteadOfBlamingTheNetwork) {
    // Undoes what the fixture's constructor set. The credentials are well formed, so the missing
    // address is the one thing that can stop this sign-in.
    CloudPush::APP_URL.clear();
    cloud().login("ann@example.org", "secret1");
    cloudtest::settle(app);
    EXPECT_EQ(message(), LocalisationData::get("noSyncService"));
}

} // namespace
} // namespace vendrel
