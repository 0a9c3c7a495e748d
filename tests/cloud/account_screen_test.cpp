// The account screen as a person uses it: the forms' checks before anything is sent, the form each answer leads
// to, the recovery dialogs and the deletion views.
#include <gtest/gtest.h>

#include "cloud/AccountPanel.h"
#include "cloud/AccountSubmit.h"
#include "cloud/CloudPush.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/cloud/CloudTestSupport.h"
#include "tests/support/CannedHttpServer.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"

namespace vendrel {
namespace {

using plat::testing::CannedHttpServer;

// Controls are found by their path in the scene, so renaming or moving an object there means
// changing these strings too. The three built from this prefix must stay below it, as strings in
// one file are initialised from top to bottom.
constexpr const char* panel = "Canvas/Panels/Panel account";
const std::string signIn = std::string(panel) + "/Content/Sign in";
const std::string signUp = std::string(panel) + "/Content/Sign up";
const std::string sync = std::string(panel) + "/Content/Sync";

TEST(EmailPattern, TheWholeTextMustBeAddresses) {
    // The ü is written as its two UTF-8 bytes. A hex escape runs on for as long as hex digits
    // follow, which works here because the next letter, r, is not one; before a letter from a to f
    // the literal would have to be split.
    const std::pair<const char*, bool> cases[] = {
        {"ann@example.org", true},    {"ann.lee+cards@mail.example.co.uk", true},
        {"o'brien@example.ie", true}, {"j\xC3\xBCrgen@beispiel.de", true}, // word characters in the Unicode sense
        {"ann@example", false},                                            // no dot after the at sign
        {" ann@example.org", false},                                       // a leading blank is left over
        {"ann@example.org x", false}, {"ann@@example.org", false},
        {"@example.org", false},      {"", false},
    };
    for (const auto& [email, valid] : cases)
        EXPECT_EQ(AccountSubmit::emailIsValid(email), valid) << email;
}

// Runs the whole app against a loopback server and drives it by taps and typing. A test sets the
// server's answer first, then taps, then lets settle() step frames until the answer has been
// handled, and only then looks at the screen.
class AccountScreenTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the app has already started when the address
    // is set. The taps then go by way of the folder menu to the account panel, and the thirty
    // frames give the transition time to end.
    AccountScreenTest() {
        CloudPush::APP_URL = server.address();
        app.tap("Canvas/Panels/Panel folders/Title bar/Button menu");
        app.tap("Canvas/Panels/Panel folders/Menu/menu/Button account");
        app.step(30);
    }
    // The address is static and outlives the fixture; left set, it would point the next test at a
    // server that is gone.
    ~AccountScreenTest() override { CloudPush::APP_URL.clear(); }

    AccountPanel& account() { return *app.find("core").get<AccountPanel>(); }
    std::string message() {
        return app.find("Canvas/Message box").activeInHierarchy() ? app.text(cloudtest::messageText) : "<none>";
    }
    void closeMessage() { ErrorMessageUI::instance->close(); }
    // Steps thirty frames before looking, so it moves the app on. Plain isVisible calls that
    // follow it see the screen after that wait.
    bool shows(const std::string& path) {
        app.step(30);
        return app.isVisible(path);
    }
    void fillSignIn(const char* email, const char* password) {
        app.type(signIn + "/InputField email", email);
        app.type(signIn + "/InputField password", password);
    }

    // Declared before the app, so the server is built first and destroyed last, and the app never
    // runs without it.
    CannedHttpServer server;
    testing::Harness app;
};

TEST_F(AccountScreenTest, SignedOutTheScreenOpensOnTheSignInForm) {
    EXPECT_TRUE(shows(signIn + "/Button sign in"));
    EXPECT_FALSE(app.isVisible(sync + "/Button upload"));
    EXPECT_FALSE(app.isVisible(signUp + "/Button sign up"));
}

// Rows one and two pin the order. An empty email is also invalid, and an empty password is also
// too short, yet the message has to be the one about the empty field. "five5" has five characters
// and is refused, while the seven of "secret1" pass.
TEST_F(AccountScreenTest, SignInChecksItsFieldsInOrderAndSendsNothingUntilTheyPass) {
    const struct {
        const char* email;
        const char* password;
        const char* messageKey;
    } cases[] = {
        {"", "secret1", "enterEmail"},
        {"ann@example.org", "", "enterPassword"},
        {"ann@example.org", "five5", "notEnoughPasswordLetters"},
        {"ann@example", "secret1", "notValidEmail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messageKey);
        // Both fields are emptied first, so that a row does not depend on what the row before it
        // typed.
        app.find(signIn + "/InputField email").get<plat::InputField>()->setText("");
        app.find(signIn + "/InputField password").get<plat::InputField>()->setText("");
        fillSignIn(c.email, c.password);
        app.tap(signIn + "/Button sign in");
        // Gives a request that should not have been sent the time to reach the server; without it
        // the check after the loop could pass too early.
        cloudtest::settle(app);
        EXPECT_EQ(message(), LocalisationData::get(c.messageKey));
        closeMessage();
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AccountScreenTest, SignInLeadsToTheSyncViewAndSignOutBackWithClearedFields) {
    server.answer(CannedHttpServer::ok(R"({"status":"1"})"));
    fillSignIn("ann@example.org", "secret1");
    app.tap(signIn + "/Button sign in");
    cloudtest::settle(app);
    // The form that goes is gone at once, so the two never show through each other during the fade.
    EXPECT_FALSE(app.isVisible(signIn + "/Button sign in"));
    EXPECT_TRUE(shows(sync + "/Button upload"));
    EXPECT_EQ(app.text(sync + "/Text account email"), "ann@example.org");
    EXPECT_EQ(app.text(sync + "/Text upload time"), LocalisationData::get("never"));
    EXPECT_EQ(app.text(signIn + "/InputField password"), "") << "the typed password is not kept";

    app.tap(sync + "/Button sign out");
    EXPECT_TRUE(shows(signIn + "/Button sign in"));
    // Signing out empties the email as well, so the next person at the screen does not find the
    // last account's address.
    EXPECT_EQ(app.text(signIn + "/InputField email"), "");
    EXPECT_EQ(app.text(signIn + "/InputField password"), "");
    EXPECT_FALSE(CloudPush::instance->hasCredentials());
}

// setMode changes the view without storing a credential, so view and account disagree. Upload has
// to settle that by returning to the sign-in form, with no request sent.
TEST_F(AccountScreenTest, UploadWhileThePanelCountsAsSignedOutSignsOut) {
    account().setMode(AccountPanel::Mode::Sync); // the view shows, but no sign-in happened
    app.step(30);
    app.tap(sync + "/Button upload");
    EXPECT_TRUE(shows(signIn + "/Button sign in"));
    EXPECT_EQ(account().mode(), AccountPanel::Mode::SignIn);
    EXPECT_TRUE(server.requests().empty());
}

// The password has 64 characters and is accepted here, while the new-password dialog of the
// recovery refuses 61. The two forms do not share an upper limit.
TEST_F(AccountScreenTest, SignUpAsksThePasswordAgainAndOnlyAMatchIsSent) {
    app.tap(signIn + "/Button sign up");
    ASSERT_TRUE(shows(signUp + "/Button sign up"));
    app.type(signUp + "/InputField email", "bo@example.org");
    app.type(signUp + "/InputField password", "a-long-password-with-no-upper-bound-at-sign-up-0123456789-abcdef");
    app.tap(signUp + "/Button sign up");
    const std::string confirm = std::string(panel) + "/Popup confirm password/panel/container";
    ASSERT_TRUE(shows(confirm + "/Button ok"));

    app.type(confirm + "/InputField confirm", "something else");
    app.tap(confirm + "/Button ok");
    EXPECT_TRUE(shows(std::string(panel) + "/Popup password mismatch/panel/container/Button ok"));
    // The entry that did not match is cleared, so the second attempt below starts from an empty
    // field.
    EXPECT_EQ(app.text(confirm + "/InputField confirm"), "");
    EXPECT_TRUE(server.requests().empty());
    // The mismatch popup lies over the confirmation, which stays open beneath it and is used again
    // once this one is closed.
    app.tap(std::string(panel) + "/Popup password mismatch/panel/container/Button ok");

    server.answer(CannedHttpServer::ok(R"({"status":"1"})"));
    app.type(confirm + "/InputField confirm", "a-long-password-with-no-upper-bound-at-sign-up-0123456789-abcdef");
    app.tap(confirm + "/Button ok");
    cloudtest::settle(app);
    // An ASSERT, because the next line indexes the first request and must not run on an empty
    // list.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(cloudtest::pathOf(server.requests()[0]), "/cloudpush/Vendrel/createAccount.php");
    const std::string created = std::string(panel) + "/Popup account created/panel/container/Button ok";
    EXPECT_TRUE(shows(created));
    EXPECT_FALSE(app.isVisible(confirm + "/Button ok"));
    EXPECT_EQ(app.text(signUp + "/InputField password"), "");
    app.tap(created);
    EXPECT_TRUE(shows(sync + "/Button upload"));
    EXPECT_EQ(app.text(sync + "/Text account email"), "bo@example.org");
}

TEST_F(AccountScreenTest, RecoveryWalksItsDialogsToANewPasswordAndBackToSignIn) {
    const std::string recovery = std::string(panel) + "/Popup password recovery/panel/container";
    const std::string key = std::string(panel) + "/Popup recovery key/panel/container";
    const std::string fresh = std::string(panel) + "/Popup new password/panel/container";
    app.tap(signIn + "/Button forgot password");
    ASSERT_TRUE(shows(recovery + "/Button ok"));

    // No other answer is set in this test, so this one serves the recovery, the key check and the
    // password update alike.
    server.answer(CannedHttpServer::ok(R"({"status":"1"})"));
    app.type(recovery + "/InputField email", "ann@example.org");
    app.tap(recovery + "/Button ok");
    cloudtest::settle(app);
    ASSERT_TRUE(shows(key + "/Button ok"));

    // The blank key is met with the enterEmail text, and the dialog stays open: the key is typed
    // into it next without opening it again.
    app.tap(key + "/Button ok"); // no key typed
    EXPECT_EQ(message(), LocalisationData::get("enterEmail"));
    closeMessage();
    app.type(key + "/InputField key", "4711");
    app.tap(key + "/Button ok");
    cloudtest::settle(app);
    ASSERT_TRUE(shows(fresh + "/Button ok"));
    EXPECT_FALSE(app.isVisible(key + "/Button ok"));

    // Each refused pair breaks a single rule: the first differs but is long enough, the second
    // matches with five characters, the third matches with 61.
    const std::string tooLong(61, 'x');
    const struct {
        std::string a, b;
        const char* messageKey;
    } refused[] = {{"newpass1", "newpass2", "notMatchingPasswords"},
                   {"short", "short", "notEnoughPasswordLetters"},
                   {tooLong, tooLong, "tooManyPasswordLetters"}};
    // The recovery and the key check have already been sent, so the refusals are measured against
    // this count and not against zero.
    const std::size_t sentBefore = server.requests().size();
    for (const auto& r : refused) {
        app.find(fresh + "/InputField password").get<plat::InputField>()->setText(r.a);
        app.find(fresh + "/InputField confirm").get<plat::InputField>()->setText(r.b);
        app.tap(fresh + "/Button ok");
        EXPECT_EQ(message(), LocalisationData::get(r.messageKey));
        closeMessage();
    }
    EXPECT_EQ(server.requests().size(), sentBefore);

    app.find(fresh + "/InputField password").get<plat::InputField>()->setText("newpass1");
    app.find(fresh + "/InputField confirm").get<plat::InputField>()->setText("newpass1");
    app.tap(fresh + "/Button ok");
    cloudtest::settle(app);
    EXPECT_EQ(message(), LocalisationData::get("passwordUpdated"));
    // The body is compared as text, so the order of the fields and the blank after each comma
    // count. The email and the key come from the two earlier dialogs, and the password travels as
    // its hash.
    EXPECT_EQ(cloudtest::jsonField(server.requests().back()),
              R"({"email":"ann@example.org", "passkey":"4711", "password":")" + CloudPush::getMD5Hash("newpass1") +
                  "\"}");
    EXPECT_TRUE(shows(signIn + "/Button sign in"));
    EXPECT_FALSE(app.isVisible(fresh + "/Button ok"));
    EXPECT_FALSE(app.isVisible(recovery + "/Button ok"));
    EXPECT_FALSE(CloudPush::instance->hasCredentials()) << "an updated password does not sign in";
}

TEST_F(AccountScreenTest, AWrongDeletionPasswordClosesBothViewsAndClearsTheField) {
    server.answer(CannedHttpServer::ok(R"({"status":"1"})"));
    fillSignIn("ann@example.org", "secret1");
    app.tap(signIn + "/Button sign in");
    cloudtest::settle(app);
    app.step(30);
    const std::string ask = std::string(panel) + "/Delete account confirmation/container";
    const std::string password = std::string(panel) + "/Delete account password/container";
    app.tap(sync + "/Button delete account");
    ASSERT_TRUE(shows(ask + "/Button ok"));
    app.tap(ask + "/Button ok");
    ASSERT_TRUE(shows(password + "/Button ok"));
    app.tap(password + "/Button ok"); // nothing typed: nothing sent
    const std::size_t sentBefore = server.requests().size();
    cloudtest::settle(app);
    EXPECT_EQ(server.requests().size(), sentBefore);

    // Replaces the success answer that the sign-in used. For a deletion, -1 means a wrong
    // password; the same status on a sign-in gives couldNotLogin.
    server.answer(CannedHttpServer::ok(R"({"status":"-1"})"));
    app.type(password + "/InputField password", "wrong-one");
    app.tap(password + "/Button ok");
    cloudtest::settle(app);
    EXPECT_EQ(message(), LocalisationData::get("checkPassword"));
    // Looked at without another wait, so both views must already be inactive when the answer has
    // been handled.
    EXPECT_FALSE(app.find(ask).activeInHierarchy());
    EXPECT_FALSE(app.find(password).activeInHierarchy());
    EXPECT_EQ(app.text(password + "/InputField password"), "");
    // A refused deletion leaves the user signed in.
    EXPECT_TRUE(CloudPush::instance->hasCredentials());
}

} // namespace
} // namespace vendrel
