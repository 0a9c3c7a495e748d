// Folder sharing against the test web service: publishing from the folder settings, the public switch, copying the
// code, adding a folder from a code, withdrawing, deleting a shared folder, and what each failure tells.
#include <gtest/gtest.h>

#include "cloud/CloudPush.h"
#include "library/FolderSharing.h"
#include "model/SaveData.h"
#include "platform/scene/Scene.h"
#include "testing/Harness.h"
#include "tests/cloud/CloudTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/cloud-server/CloudServer.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/Popup.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

using cloudserver::CloudServer;
using cloudserver::Fault;

// All the popups used here hang below the one folders panel, so their paths grow from this string,
// which must be defined before them.
const std::string panel = "Canvas/Panels/Panel folders/";
const std::string rows = panel + "Content/Scroll View/Viewport/Content/";
const std::string settingsBox = panel + "Popup folder settings/panel/container/";
const std::string shareBox = panel + "Popup share folder/panel/container/";
const std::string outcomeBox = panel + "Popup share outcome/panel/container/";
const std::string newFolderBox = panel + "Popup new folder/panel/container/";

// Neither folder has a share code, so both start unpublished. Verbs brings a card and a
// sub-folder, to show that a fetched copy arrives with its branch; Nouns is empty.
constexpr const char* library = R"({"folders":[
  {"name":"Verbs","staticID":"v","cards":[{"front":"go","back":"went"}],
   "subfolders":[{"name":"Irregular","staticID":"i","cards":[{"front":"be"}]}]},
  {"name":"Nouns","staticID":"n","cards":[]}]})";

// Each test runs the app against its own server, whose data lives in a temporary folder. Taps send
// the requests, settle waits for the answers, and the tests then compare three things: the folders
// in SaveData, the share popup, and the outcome popup's text. Faults set on the server replace or
// break the answers of one endpoint.
class FolderSharingTest : public ::testing::Test {
protected:
    FolderSharingTest() {
        EXPECT_TRUE(server.start());
        // The address is read after the start and set before the app runs its first frame here.
        CloudPush::APP_URL = server.baseAddress();
        app.step(10);
    }
    // APP_URL is static and would otherwise keep the address of a server that is gone when the
    // next test begins.
    ~FolderSharingTest() override { CloudPush::APP_URL.clear(); }

    Folder& folder(std::size_t i) { return *SaveData::instance->folders.at(i); }
    FolderSharing& sharing() { return *app.find("Canvas/Panels/Panel folders").get<FolderSharing>(); }

    // Steps until no request is waiting for its answer.
    void settle() {
        // After the last answer the connecting popup must be gone too; checking it here covers
        // every test that waits this way.
        cloudtest::settle(app);
        EXPECT_FALSE(app.isVisible(panel + "Popup connecting/panel"));
    }
    void signIn() {
        CloudPush::instance->createAccount("ann@example.org", "secret");
        cloudtest::settle(app);
        ASSERT_TRUE(CloudPush::instance->hasCredentials());
    }
    // The share popup is reached through the folder settings, which stay open beneath it.
    // closeShare therefore closes two popups, the share popup first.
    void openShare(int row) {
        app.tap(rows + "folder " + std::to_string(row) + ",0/slider/Button folder settings");
        app.step(2);
        app.tap(settingsBox + "Button share");
        app.step(2);
    }
    // Does not wait after the confirmation: a caller that expects a request settles itself, and a
    // refusal without one can be read at once.
    void deleteRow(int row) {
        app.tap(rows + "folder " + std::to_string(row) + ",0/slider/Button folder settings");
        app.step(2);
        app.tap(settingsBox + "Button delete");
        app.tap(panel + "Popup delete folder/panel/container/Button yes");
    }
    void closeShare() {
        app.tap(shareBox + "Button close");
        app.tap(settingsBox + "Button close");
        app.step(2);
    }
    // Gives an empty string when the popup is hidden, so a test can also check that nothing was
    // told. The message stands in the label named "Text folder name".
    std::string outcome() {
        return app.isVisible(outcomeBox)
                   ? app.text(outcomeBox + "Text title") + " / " + app.text(outcomeBox + "Text folder name")
                   : "";
    }
    // Takes localisation keys, not texts, and joins them just as outcome() does, so the two
    // strings can be compared directly.
    static std::string expected(const char* title, const char* message) {
        return LocalisationData::get(title) + " / " + LocalisationData::get(message);
    }
    // Leaves the outcome popup open for the caller to read and close. After a failure the new
    // folder popup is open as well and needs its Cancel.
    void fetch(const std::string& code) {
        app.tap(panel + "Content/Button add folder");
        app.step(2);
        app.type(newFolderBox + "InputField share code", code);
        app.tap(newFolderBox + "Button add shared folder");
        settle();
    }

    // The order matters: the server is given the store's path, and destruction runs backwards, so
    // the app goes first, then the server, then its files.
    plat::testing::TempFolder store;
    CloudServer server{store.path()};
    testing::Harness app{{.libraryText = library}};
};

TEST_F(FolderSharingTest, APublishedFolderIsAddedByItsCodeAsTheLastFolderWithoutACode) {
    signIn();
    openShare(0);
    EXPECT_TRUE(app.isVisible(shareBox + "Button get share code"));
    EXPECT_FALSE(app.isVisible(shareBox + "Shared"));
    EXPECT_FALSE(app.isVisible(shareBox + "Text sign in"));
    EXPECT_EQ(app.text(shareBox + "Text folder name"), "Verbs");

    app.tap(shareBox + "Button get share code");
    settle();
    const std::string code = folder(0).shareCode;
    // An empty code would make the rest of the test meaningless, so a wrong length ends it here.
    ASSERT_EQ(code.size(), 8u);
    EXPECT_EQ(app.text(shareBox + "Shared/Text share code"), code);
    EXPECT_FALSE(app.isVisible(shareBox + "Button get share code"));
    EXPECT_TRUE(app.isVisible(shareBox + "Shared/Switch public"));

    // Public, so that anyone may fetch it; then fetched into this same library.
    app.tap(shareBox + "Shared/Switch public");
    settle();
    EXPECT_EQ(folder(0).isPublic, 1);
    closeShare();
    fetch(code);
    EXPECT_EQ(outcome(), expected("shareDownloadSuccess", "shareFolderAdded"));
    ASSERT_EQ(SaveData::instance->folders.size(), 3u);
    // A fetched folder goes to the end, place 2 after Verbs and Nouns, unlike a newly created one,
    // which goes first.
    const Folder& copy = folder(2);
    EXPECT_EQ(copy.name, "Verbs");
    // The code belongs to the original's share. The copy starts unpublished and private even
    // though it was fetched from a public folder.
    EXPECT_TRUE(copy.shareCode.empty());
    EXPECT_EQ(copy.isPublic, 0);
    ASSERT_EQ(copy.subfolders->size(), 1u);
    EXPECT_EQ(copy.subfolders->front()->name, "Irregular");
    // Original and copy now sit in one library, where rows refer to folders by id, so the two ids
    // must differ.
    EXPECT_NE(copy.id, folder(0).id);
    EXPECT_TRUE(app.text(newFolderBox + "InputField share code").empty());
}

TEST_F(FolderSharingTest, AFetchTellsWhyItFailedAndAddsNothing) {
    signIn();
    openShare(0);
    app.tap(shareBox + "Button get share code"); // published, not public
    settle();
    // Must outlive the cases below, the first of which keeps a bare pointer into this string.
    const std::string hidden = folder(0).shareCode;
    closeShare();
    CloudPush::instance->removeCredentials(); // someone else, signed out

    struct Case {
        const char* code;
        // Without a value the server gives its real answer; with one, this text is sent as the
        // body instead.
        std::optional<std::string> answer;
        const char* message;
    } cases[] = {
        {hidden.c_str(), std::nullopt, "shareNotPublic"},
        {"NOSUCHCD", std::nullopt, "shareInvalidCode"},
        {"ANY", std::string("{}"), "shareCheckNet"},
        {"ANY", std::string(R"({"status":"1"})"), "shareCheckNet"}, // a success without the folder
    };
    for (const Case& c : cases) {
        // Removes the planted answer of the case before, so that a case without one reaches the
        // real service.
        server.clearFaults();
        if (c.answer)
            server.setFault("sharingGet.php", Fault{.rawBody = c.answer});
        fetch(c.code);
        EXPECT_EQ(outcome(), expected("shareDownloadFailed", c.message)) << c.code;
        EXPECT_EQ(SaveData::instance->folders.size(), 2u) << c.code;
        // The outcome popup lies over the new folder popup, so it is closed first; both must be
        // gone before the next fetch taps the add button.
        app.tap(outcomeBox + "Button ok");
        app.tap(newFolderBox + "Button cancel");
    }
}

TEST_F(FolderSharingTest, AFailedSwitchPutsSwitchAndFolderBack) {
    signIn();
    openShare(0);
    app.tap(shareBox + "Button get share code");
    settle();
    // The connection ends without an answer, so the app cannot know the new state and has to
    // return to the last confirmed one: private, switch off.
    server.setFault("sharingSet.php", Fault{.dropConnection = true});
    app.step(60); // past the switch's lock
    app.tap(shareBox + "Shared/Switch public");
    settle();
    EXPECT_EQ(outcome(), expected("shareFailed", "shareCheckNet"));
    EXPECT_EQ(folder(0).isPublic, 0);
    EXPECT_EQ(app.find(shareBox + "Shared/Switch public").get<SwitchToggle>()->state(), SwitchToggle::State::Off);
}

TEST_F(FolderSharingTest, AnHttpErrorSaysTheServiceFailedNotTheConnection) {
    signIn();
    openShare(0);
    app.tap(shareBox + "Button get share code");
    settle();
    // Kept before the failures, because the planted bodies need it and each case checks that the
    // folder still has it.
    const std::string code = folder(0).shareCode;
    app.step(60); // past the switch's lock
    // Each answer is a 500 whose body looks like success, so only its status can tell.
    struct Case {
        const char* endpoint;
        std::string body;
        const char* title;
        std::function<void()> act;
    } cases[] = {
        {"sharingSet.php", R"({"status":"1","type":"update","shareCode":")" + code + R"("})", "shareFailed",
         [&] { app.tap(shareBox + "Shared/Switch public"); }},
        {"sharingDelete.php", R"({"status":"1"})", "shareUnshareFailed",
         [&] { app.tap(shareBox + "Shared/Button stop sharing"); }},
        {"sharingGet.php", R"({"status":"1","content":{"name":"Planted"}})", "shareDownloadFailed", [&] {
             closeShare();
             fetch(code);
         }},
    };
    // The order of the cases counts: the first two tap controls in the share popup, which the last
    // one closes before it fetches.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        server.setFault(c.endpoint, Fault{.httpStatus = 500, .rawBody = c.body});
        c.act();
        settle();
        EXPECT_EQ(outcome(), expected(c.title, "serviceError"));
        // These checks fail if a planted body is believed: the delete answer would clear the code,
        // the set answer could change the public flag, and the get answer would add a third
        // folder.
        EXPECT_EQ(folder(0).shareCode, code);
        EXPECT_EQ(folder(0).isPublic, 0);
        EXPECT_EQ(SaveData::instance->folders.size(), 2u);
        app.tap(outcomeBox + "Button ok");
        server.clearFaults();
    }
    // The share popup is closed by now; the switch is still found and must show the state it had
    // before the failed request.
    EXPECT_EQ(app.find(shareBox + "Shared/Switch public").get<SwitchToggle>()->state(), SwitchToggle::State::Off);
}

TEST_F(FolderSharingTest, AnUpdateAnswerWithoutACodeChangesNothing) {
    signIn();
    openShare(0);
    // The status reports success but no code comes with it, so there is nothing to store: the
    // folder stays unpublished, no outcome is shown, and the button to get a code remains.
    server.setFault("sharingSet.php", Fault{.rawBody = std::string(R"({"status":"1","type":"update"})")});
    app.tap(shareBox + "Button get share code");
    settle();
    EXPECT_EQ(outcome(), "");
    EXPECT_TRUE(folder(0).shareCode.empty());
    EXPECT_TRUE(app.isVisible(shareBox + "Button get share code"));
}

TEST_F(FolderSharingTest, WithdrawingAndCopyingTheCode) {
    signIn();
    openShare(1);
    app.tap(shareBox + "Button get share code");
    settle();
    const std::string code = folder(1).shareCode;
    app.tap(shareBox + "Shared/Button copy");
    EXPECT_EQ(outcome(), expected("shareCopyTitle", "shareCopyMessage"));
    // Copying tells its result in the same outcome popup, which has to be closed before the next
    // button can be tapped.
    app.tap(outcomeBox + "Button ok");

    app.tap(shareBox + "Shared/Button stop sharing");
    settle();
    EXPECT_TRUE(folder(1).shareCode.empty());
    EXPECT_TRUE(app.isVisible(shareBox + "Button get share code"));
    EXPECT_FALSE(app.isVisible(shareBox + "Shared"));
    closeShare();
    fetch(code);
    // A withdrawn code is reported as invalid, not as private: the service no longer knows it at
    // all.
    EXPECT_EQ(outcome(), expected("shareDownloadFailed", "shareInvalidCode"));
}

TEST_F(FolderSharingTest, DeletingASharedFolderWithdrawsItsOwnCodeFirst) {
    signIn();
    for (int row : {0, 1}) {
        openShare(row);
        app.tap(shareBox + "Button get share code");
        settle();
        closeShare();
    }
    // Read before the deletion, which moves Nouns from place 1 to place 0.
    const std::string nounsCode = folder(1).shareCode;
    // The share popup was last open for Nouns; Verbs is deleted, and its own code is withdrawn.
    deleteRow(0);
    settle();
    ASSERT_EQ(SaveData::instance->folders.size(), 1u);
    EXPECT_EQ(folder(0).name, "Nouns");
    // One request shows that something was withdrawn, but not which code; the fetch of Nouns below
    // settles that, as it would fail if the wrong share had gone.
    EXPECT_EQ(server.requestCount("sharingDelete.php"), 1);
    fetch(nounsCode); // Nouns is still shared: its owner may fetch it
    EXPECT_EQ(outcome(), expected("shareDownloadSuccess", "shareFolderAdded"));
    app.tap(outcomeBox + "Button ok");

    // A share the service no longer knows (answer 0) still lets its folder go.
    server.setFault("sharingDelete.php", Fault{.forcedStatus = 0});
    // Place 0 is Nouns and place 1 its fetched copy, so the single folder left afterwards is the
    // copy, recognised by its empty code.
    deleteRow(0);
    settle();
    ASSERT_EQ(SaveData::instance->folders.size(), 1u);
    EXPECT_TRUE(folder(0).shareCode.empty()); // the fetched copy stays
}

TEST_F(FolderSharingTest, SignedOutEveryShareActionAsksToSignIn) {
    // Nouns is published already, from an earlier run.
    folder(1).shareCode = "ABCDEFGH";
    openShare(1);
    EXPECT_TRUE(app.isVisible(shareBox + "Text sign in"));
    for (const char* control : {"Shared/Button stop sharing", "Shared/Switch public"}) {
        app.tap(shareBox + control);
        EXPECT_EQ(outcome(), expected("shareFailed", "shareSignIn")) << control;
        app.tap(outcomeBox + "Button ok");
    }
    // The refused tap must not leave the switch on, since the folder was never made public.
    EXPECT_EQ(app.find(shareBox + "Shared/Switch public").get<SwitchToggle>()->state(), SwitchToggle::State::Off);
    closeShare();
    openShare(0);
    app.tap(shareBox + "Button get share code");
    EXPECT_EQ(outcome(), expected("shareFailed", "shareSignIn"));
    app.tap(outcomeBox + "Button ok");
    closeShare();

    // Nouns has a code, which cannot be withdrawn without an account, so the deletion is refused
    // and the folder kept.
    deleteRow(1);
    EXPECT_EQ(outcome(), expected("shareFailed", "shareSignIn"));
    EXPECT_EQ(SaveData::instance->folders.size(), 2u); // kept
    // The refusals happen in the app itself: none of the taps above sent a request, which is why
    // this test never settles.
    EXPECT_EQ(server.requestCount("sharingSet.php") + server.requestCount("sharingDelete.php"), 0);
}

} // namespace
} // namespace vendrel
