// The library's upload and download: what travels, the question before each, and what each answer changes.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "cloud/AccountPanel.h"
#include "cloud/CloudPush.h"
#include "model/SaveData.h"
#include "platform/store/DataFolder.h"
#include "tests/cloud/CloudTestSupport.h"
#include "tests/support/CannedHttpServer.h"
#include "tests/support/TempFolder.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"

namespace vendrel {
namespace {

using cloudtest::jsonField;
using cloudtest::pathOf;
using plat::testing::CannedHttpServer;

// The form in which a library is stored: colorID and isPublic as numbers, an empty memo, and the
// back text escaped. The upload test expects each of these in a different form on the wire.
constexpr const char* library =
    R"({"folders":[ {"name":"Verbs","created":"2024-05-01 09:30:00","staticID":"s1","colorID":-1,"isPublic":0,)"
    R"("cards":[{"front":"go","back":"\u884c\u304f","memo":"","bookmarked":"True","colorID":3}],"subfolders":[]}]})";
constexpr const char* rusure = "Canvas/Popup are you sure/panel";
const std::string uploadTime = "Canvas/Panels/Panel account/Content/Sync/Text upload time";
const std::string downloadTime = "Canvas/Panels/Panel account/Content/Sync/Text download time";

// Tests the library sync against canned answers, each set for the end of a path. The app is built
// in start() and not with the fixture, so that a test can choose the stored library first; start()
// therefore has to be each test's first call.
class LibrarySyncTest : public ::testing::Test {
protected:
    void start(const char* stored = library) {
        plat::DataFolder::setPath(folder.path());
        // The library, the service address and the data folder are all in place before the app is
        // built, since it loads the library as it starts.
        ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder / "userdata", stored));
        CloudPush::APP_URL = server.address();
        app.emplace(testing::Harness::Options{.dataFolder = folder.path()});
        // The answer must be set before the login goes out. This login is the first request in
        // every test here, so requests()[0] is the login and a test's own requests begin at index
        // 1.
        server.answer("login.php", CannedHttpServer::ok(R"({"status":"1"})"));
        cloud().login("ann@example.org", "secret1");
        cloudtest::settle(*app);
        app->tap("Canvas/Panels/Panel folders/Title bar/Button menu");
        app->tap("Canvas/Panels/Panel folders/Menu/menu/Button account");
        app->step(30);
    }
    ~LibrarySyncTest() override { CloudPush::APP_URL.clear(); }

    static CloudPush& cloud() { return *CloudPush::instance; }
    std::string message() {
        return app->find("Canvas/Message box").activeInHierarchy() ? app->text(cloudtest::messageText) : "<none>";
    }
    bool asking() { return app->find(rusure).activeInHierarchy(); }
    // Answers the open question and waits until the requests that follow from it have ended, so
    // the caller can check the result at once.
    void answer(bool yes) {
        app->tap(std::string(rusure) + "/container/Button " + (yes ? "yes" : "no"));
        cloudtest::settle(*app);
    }
    // The paths in the order in which the server got them, with the login at the front.
    std::vector<std::string> pathsSent() {
        std::vector<std::string> paths;
        for (const std::string& request : server.requests())
            paths.push_back(pathOf(request));
        return paths;
    }
    std::string rootFolderName() { return SaveData::instance->folders.at(0)->name; }

    plat::testing::TempFolder folder;
    CannedHttpServer server;
    std::optional<testing::Harness> app;
};

TEST_F(LibrarySyncTest, UploadAsksThenSendsTheLibraryQuotedAndThenTheMedia) {
    start();
    EXPECT_EQ(app->text(uploadTime), LocalisationData::get("never"));
    std::filesystem::create_directories(folder / "photos");
    // The upload chooses files by name, so any content will do here. A fetched file is checked by
    // its content as well.
    std::ofstream(folder / "photos" / "p.png") << "png";
    // Each answer opens the way to the next request: the accepted library leads to the question
    // for the guid, and the guid goes along with the media files.
    server.answer("dataUpload.php", CannedHttpServer::ok(R"({"status":"1"})"));
    server.answer("getOrCreateGuid.php", CannedHttpServer::ok(R"({"status":"1", "guid":"g1"})"));
    server.answer("Uploader.php", CannedHttpServer::ok(R"({"status":"1"})"));

    cloud().showUploadConfirmation();
    app->step(2);
    ASSERT_TRUE(asking());
    EXPECT_EQ(app->text(std::string(rusure) + "/container/Text message"), LocalisationData::get("upload?"));
    answer(true);

    // Compares the whole list, so an extra request or another order fails too. The library goes
    // before the media, and a library that is refused sends no media at all.
    EXPECT_EQ(pathsSent(),
              (std::vector<std::string>{"/cloudpush/Vendrel/login.php", "/cloudpush/Vendrel/dataUpload.php",
                                        "/cloudpush/Vendrel/getOrCreateGuid.php", "/cloudstore/Uploader.php"}));
    // Compared with the stored form, the numbers have become the texts "-1", "0" and "3", the
    // empty memo is gone, and the escaped characters travel as plain UTF-8. Empty arrays are kept,
    // written with two blanks between the brackets. The password goes out as its hash.
    EXPECT_EQ(jsonField(server.requests()[1]),
              R"({"email":"ann@example.org", "password":")" + CloudPush::getMD5Hash("secret1") +
                  R"(", "userdata":{"folders":[ {"name":"Verbs", "created":"2024-05-01 09:30:00", "staticID":"s1", )"
                  R"("colorID":"-1", "isPublic":"0", "cards":[ {"front":"go", "back":"行く", "bookmarked":"True", )"
                  R"("colorID":"3"} ], "subfolders":[  ]} ]}})");
    const std::string media = server.requests()[3];
    // In a multipart body an empty line parts the header of a field from its value, hence the
    // doubled line ending before g1.
    EXPECT_NE(media.find("name=\"guid\"\r\n\r\ng1\r\n"), std::string::npos);
    EXPECT_NE(media.find("name=\"files[]\"; filename=\"p.png\""), std::string::npos);
    std::string done = LocalisationData::get("uploadDataAndPhotosSuccess");
    done.replace(done.find("<number>"), 8, "1");
    EXPECT_EQ(message(), done);
    const std::string shown = app->text(uploadTime);
    // The whole text must match, so the time is shown to the minute, without seconds.
    EXPECT_TRUE(std::regex_match(shown, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d)"))) << shown;
    EXPECT_FALSE(app->find("Canvas/Popup connecting/panel").activeInHierarchy());

    // The time is stored, not only shown: the next start shows it too.
    app.reset();
    // A new app on the same data folder. Nothing is uploaded again, so the text can only come from
    // what the first app stored.
    app.emplace(testing::Harness::Options{.dataFolder = folder.path()});
    app->tap("Canvas/Panels/Panel folders/Title bar/Button menu");
    app->tap("Canvas/Panels/Panel folders/Menu/menu/Button account");
    app->step(30);
    EXPECT_EQ(app->text(uploadTime), shown);
}

TEST_F(LibrarySyncTest, TheFoldersMenuUploadsOnceSignedInAndAsksForTheAccountBefore) {
    start();
    const std::string popup = "Canvas/Popup confirm/panel/container";
    app->tap("Canvas/Panels/Panel account/Title bar/Button back");
    app->step(30);
    // Signed in comes first, because the sign-out of the second round is not taken back.
    for (bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn);
        ErrorMessageUI::instance->close();
        if (!signedIn)
            app->find("core").get<AccountPanel>()->onSignOut();
        // Counted anew in each round, so the check below sees just what this tap sent: one request
        // when signed in, none when signed out.
        const std::size_t sent = server.requests().size();
        app->tap("Canvas/Panels/Panel folders/Title bar/Button menu");
        app->tap("Canvas/Panels/Panel folders/Menu/menu/Button upload");
        app->tap(popup + "/Button yes");
        cloudtest::settle(*app);
        app->step(30);
        EXPECT_EQ(server.requests().size(), sent + (signedIn ? 1 : 0));
        // Without an account the same menu entry leads to the sign-in view instead of an upload.
        EXPECT_EQ(app->isVisible("Canvas/Panels/Panel account/Content/Sign in/Button sign in"), !signedIn);
    }
    // The signed-out round sent nothing, so the last request is still the upload of the first
    // round.
    EXPECT_EQ(pathOf(server.requests().back()), "/cloudpush/Vendrel/dataUpload.php");
}

TEST_F(LibrarySyncTest, AnEmptyLibraryUploadsAnEmptyFolderArray) {
    start(R"({"folders":[ ]})");
    // Goes straight to the upload, past the question. An empty folder array has to stay in the
    // body, unlike an empty text, which is left out.
    cloud().uploadData();
    cloudtest::settle(*app);
    EXPECT_NE(jsonField(server.requests().back()).find(R"("userdata":{"folders":[  ]})"), std::string::npos);
}

TEST_F(LibrarySyncTest, UploadAnswersOtherThanDoneTellWhyAndRecordNoTime) {
    start();
    // An answer without a status is treated like status -1. A status that the app does not know,
    // such as 9, shows no message. The empty reply stands for a connection that ends without any
    // HTTP answer.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"ok":"1"})", "networkError"},
        {R"({"status":"2"})", "uploadError"},
        {R"({"status":"-5"})", "uploadError"},
        {R"({"status":"3"})", "alreadyUploaded"},
        {R"({"status":"4"})", "relogin"},
        {R"({"status":"-1"})", "networkError"},
        {R"({"status":"9"})", ""},
        {"", "networkError"},
    };
    for (const auto& [reply, key] : cases) {
        SCOPED_TRACE(reply);
        // An empty reply is passed on without ok(), so the client does not even get a status line.
        server.answer("dataUpload.php", reply.empty() ? "" : CannedHttpServer::ok(reply));
        cloud().uploadData();
        cloudtest::settle(*app);
        EXPECT_EQ(message(), key.empty() ? "<none>" : LocalisationData::get(key));
        ErrorMessageUI::instance->close();
    }
    EXPECT_EQ(app->text(uploadTime), LocalisationData::get("never"));
    EXPECT_EQ(pathsSent().back(), "/cloudpush/Vendrel/dataUpload.php") << "no media sync after a failed upload";
}

TEST_F(LibrarySyncTest, DownloadReplacesTheLibraryOnlyAfterYesAndOnlyWithALibrary) {
    start();
    const std::string downloaded =
        R"({"status":"1", "userdata":{"folders":[ {"name":"From the service", "staticID":"s9", "cards":[  ], )"
        R"("subfolders":[  ]} ]}})";
    // These two let the media part that follows an accepted library end at once: the list names no
    // files, and the run closes with "downloadedData".
    server.answer("getOrCreateGuid.php", CannedHttpServer::ok(R"({"status":"1", "guid":"g1"})"));
    server.answer("Downloader.php", CannedHttpServer::ok(R"({"status":"1", "json":[  ]})"));

    // The rounds share one app, and the accepted download comes last because it changes the
    // library and the time for good. A text in place of the library still leads to the question,
    // since userdata is there; it is refused only after the yes. An answer without a status shows
    // no message here, while the upload reports it.
    const struct {
        const char* what;
        std::string reply;
        bool asks;
        bool yes;
        const char* messageKey;
        const char* folderAfter;
    } cases[] = {
        {"nothing stored yet", R"({"status":"0"})", false, false, "nodata", "Verbs"},
        {"no status", R"({"a":"b"})", false, false, nullptr, "Verbs"},
        {"done without a library", R"({"status":"1"})", false, false, "couldNotDownload", "Verbs"},
        {"a text instead of a library", R"({"status":"1", "userdata":"folders"})", true, true, "couldNotDownloadData",
         "Verbs"},
        {"declined", downloaded, true, false, nullptr, "Verbs"},
        {"accepted", downloaded, true, true, "downloadedData", "From the service"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer("dataDownload.php", CannedHttpServer::ok(c.reply));
        cloud().downloadData();
        cloudtest::settle(*app);
        EXPECT_EQ(asking(), c.asks);
        if (c.asks) {
            EXPECT_EQ(app->text(std::string(rusure) + "/container/Text message"), LocalisationData::get("overWrite?"));
            answer(c.yes);
        }
        EXPECT_EQ(message(), c.messageKey ? LocalisationData::get(c.messageKey) : "<none>");
        EXPECT_EQ(rootFolderName(), c.folderAfter);
        // This also holds for the text that turned out to be no library: one yes is one attempt,
        // and the next needs a new download.
        if (c.yes) {
            EXPECT_TRUE(cloud().receivedData.empty()) << "a yes uses the download up";
        }
        // Compares two truths: the time reads "never" exactly as long as the old library is in
        // place. A declined or failed download must not record a time.
        EXPECT_EQ(app->text(downloadTime) == LocalisationData::get("never"), std::string(c.folderAfter) == "Verbs");
        ErrorMessageUI::instance->close();
    }
    // Saving may still be under way, so it is completed before the file is read back.
    SaveData::instance->finishSaving();
    EXPECT_NE(plat::DataFolder::readFile(folder / "userdata")->find("From the service"), std::string::npos);
    // The library that the download replaced is kept as a backup.
    int backups = 0;
    // The folder holds other files too, so backups are told by their name. Each of them must hold
    // the old library, not the downloaded one.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().starts_with("backup_data_")) {
            ++backups;
            EXPECT_NE(plat::DataFolder::readFile(entry.path())->find("Verbs"), std::string::npos);
        }
    EXPECT_GE(backups, 1);
}

} // namespace
} // namespace vendrel
