// The whole cloud road against the test web service, as a person walks it: sign up, upload the library with a photo,
// sign in on a second device, download and keep it, and delete the account; plus what the service's faults show.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <tuple>

#include "cloud/CloudPush.h"
#include "model/Card.h"
#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/store/DataFolder.h"
#include "tests/cloud/CloudTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/cloud-server/CloudServer.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"

namespace vendrel {
namespace {

using cloudserver::CloudServer;
using cloudserver::Fault;

constexpr const char* handshake = "h4ndsh4ke0f18chars";
constexpr const char* panel = "Canvas/Panels/Panel account";
const std::string signIn = std::string(panel) + "/Content/Sign in";
const std::string signUp = std::string(panel) + "/Content/Sign up";
const std::string sync = std::string(panel) + "/Content/Sync";
constexpr const char* rusure = "Canvas/Popup are you sure/panel/container";

// Runs the real app against a real service in the same process. The service keeps its data in
// `store` for the whole test, while openDevice replaces the app, so what one device uploads is
// there for the next one. One app exists at a time, since the app is reached through static
// instances.
class CloudServiceTest : public ::testing::Test {
protected:
    // Both sides get the same handshake before the service starts. The app is not built here:
    // openDevice does that, after the address is set.
    CloudServiceTest() : server(store.path()) {
        server.setHandshake(handshake);
        CloudPush::handshake = handshake;
        EXPECT_TRUE(server.start());
        CloudPush::APP_URL = server.baseAddress();
    }
    ~CloudServiceTest() override {
        // The app goes first, so that it never runs with an emptied service address.
        app.reset();
        CloudPush::APP_URL.clear();
    }

    // A device: the app on a data folder of its own, on the account screen.
    void openDevice(const std::filesystem::path& folder, const char* library = nullptr) {
        // The old app must be gone before the data folder changes: the path is one setting for the
        // whole process, and a late save of the old device would otherwise go to the new device's
        // folder.
        app.reset();
        plat::DataFolder::setPath(folder);
        // Written before the app is built, because the app reads its library at the start. A null
        // library leaves the folder as it is, which for a new folder means a device without stored
        // data.
        if (library) {
            ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder / "userdata", library));
        }
        app.emplace(testing::Harness::Options{.dataFolder = folder});
        app->tap("Canvas/Panels/Panel folders/Title bar/Button menu");
        app->tap("Canvas/Panels/Panel folders/Menu/menu/Button account");
        app->step(30);
    }
    std::string message() {
        return app->find("Canvas/Message box").activeInHierarchy() ? app->text(cloudtest::messageText) : "<none>";
    }
    void closeMessage() { ErrorMessageUI::instance->close(); }
    void tapAndWait(const std::string& path) {
        app->tap(path);
        // Waits for the requests that the tap set off, then gives popups and panels 30 more frames
        // to open or close before the next tap.
        cloudtest::settle(*app);
        app->step(30);
    }
    // Starts on the sign-in view and ends on the sync view. The password is typed twice, the
    // second time in the popup that the sign-up button opens; that first tap needs only a few
    // frames, while the later ones wait for the service.
    void signUpAs(const char* email, const char* password) {
        app->tap(signIn + "/Button sign up");
        app->step(30);
        app->type(signUp + "/InputField email", email);
        app->type(signUp + "/InputField password", password);
        app->tap(signUp + "/Button sign up");
        app->step(20);
        const std::string confirm = std::string(panel) + "/Popup confirm password/panel/container";
        app->type(confirm + "/InputField confirm", password);
        tapAndWait(confirm + "/Button ok");
        tapAndWait(std::string(panel) + "/Popup account created/panel/container/Button ok");
    }
    // An upload or download of the sync view, confirmed, ending in the message of `doneKey` with its file count.
    void syncConfirmed(const std::string& button, const char* doneKey, int files) {
        tapAndWait(sync + button);
        tapAndWait(std::string(rusure) + "/Button yes");
        std::string done = LocalisationData::get(doneKey);
        // 8 is the length of "<number>". The text of `doneKey` must contain that mark: without it
        // find gives npos and replace throws.
        done.replace(done.find("<number>"), 8, std::to_string(files));
        EXPECT_EQ(message(), done);
        closeMessage();
    }
    // Makes no check of the result, because it also serves the sign-in that has to fail after the
    // account is deleted.
    void signInAs(const char* email, const char* password) {
        app->type(signIn + "/InputField email", email);
        app->type(signIn + "/InputField password", password);
        tapAndWait(signIn + "/Button sign in");
    }

    // Declared before the server and the app, so the folders are made first and removed last. The
    // server is built on the path of `store`, which therefore has to come before it.
    plat::testing::TempFolder store, first, second;
    CloudServer server;
    std::optional<testing::Harness> app;
};

TEST_F(CloudServiceTest, SignUpUploadThenDownloadOnASecondDeviceAndDelete) {
    // The back text is escaped in the stored file and is compared with the plain characters on the
    // second device, so the trip also covers decoding. The photo's file name is the first part of
    // imageUriF, with further values after the commas.
    openDevice(first.path(), R"({"folders":[ {"name":"Verbs","staticID":"s1","cards":[{"front":"go",)"
                             R"("back":"\u884c\u304f","imageUriF":"p.png,0,0,1,0"}],"subfolders":[]}]})");
    std::filesystem::create_directories(first / "photos");
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the upload looks for them. The app is already running, which shows that the folder is
    // read at upload time.
    std::ofstream(first / "photos" / "p.png", std::ios::binary) << cloudtest::pngBytes("PNG bytes");

    signUpAs("ann@example.org", "secret1");
    ASSERT_TRUE(app->isVisible(sync + "/Button upload"));

    tapAndWait(sync + "/Button upload");
    tapAndWait(std::string(rusure) + "/Button yes");
    std::string uploaded = LocalisationData::get("uploadDataAndPhotosSuccess");
    uploaded.replace(uploaded.find("<number>"), 8, "1");
    EXPECT_EQ(message(), uploaded);
    closeMessage();

    // The second device has an empty folder, so both the account and the library have to come from
    // the service.
    openDevice(second.path());
    signInAs("ann@example.org", "secret1");
    ASSERT_TRUE(app->isVisible(sync + "/Button download"));
    tapAndWait(sync + "/Button download");
    // The question appears once the library has arrived. Up to the yes the device keeps what it
    // had.
    ASSERT_TRUE(app->isVisible(std::string(rusure) + "/Button yes"));
    tapAndWait(std::string(rusure) + "/Button yes");
    std::string downloaded = LocalisationData::get("downloadDataAndPhotosSuccess");
    downloaded.replace(downloaded.find("<number>"), 8, "1");
    EXPECT_EQ(message(), downloaded);
    closeMessage();
    ASSERT_EQ(SaveData::instance->folders.size(), 1u);
    EXPECT_EQ(SaveData::instance->folders[0]->name, "Verbs");
    EXPECT_EQ(SaveData::instance->folders[0]->cards->at(0)->back, "行く");
    std::ifstream photo(second / "photos" / "p.png", std::ios::binary);
    // A photo that did not arrive reads as an empty string and fails here, so no separate check
    // for the file is needed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(photo), {}), cloudtest::pngBytes("PNG bytes"));

    // Deleting takes a confirmation and then the password; the account goes after the second ok.
    tapAndWait(sync + "/Button delete account");
    tapAndWait(std::string(panel) + "/Delete account confirmation/container/Button ok");
    app->type(std::string(panel) + "/Delete account password/container/InputField password", "secret1");
    tapAndWait(std::string(panel) + "/Delete account password/container/Button ok");
    EXPECT_EQ(message(), LocalisationData::get("accountIsDeleted"));
    closeMessage();
    EXPECT_TRUE(app->isVisible(signIn + "/Button sign in"));
    // The sign-in view alone would only show that the device has signed out. The refused sign-in
    // with the same details shows that the account is gone from the service.
    signInAs("ann@example.org", "secret1");
    EXPECT_EQ(message(), LocalisationData::get("couldNotLogin"));
}

// A library of `cards` cards, every field set and every text unlike the others, with a photo and a recording on
// every tenth card; the files are written into the device's folders.
std::string roundTripLibrary(int cards, const std::filesystem::path& device) {
    std::filesystem::create_directories(device / "photos");
    std::filesystem::create_directories(device / "audio");
    std::string library = R"({"folders":[ {"name":"Big \"one\"", "staticID":"s1", "colorID":"2", "cards":[ )";
    for (int i = 0; i < cards; ++i) {
        const std::string n = std::to_string(i);
        std::string media;
        // Each tenth card brings two files, one photo for the front and one recording for the
        // back. 80 cards give 8 photos and 8 recordings, the 16 files that the test expects as
        // cards / 10 * 2.
        if (i % 10 == 0) {
            std::ofstream(device / "photos" / ("p" + n + ".png"), std::ios::binary) << cloudtest::pngBytes("photo " + n);
            std::ofstream(device / "audio" / ("r" + n + ".wav"), std::ios::binary) << cloudtest::wavBytes("voice " + n);
            // Begins with a comma because it is put behind the last fixed field. Card 10 gets ,
            // "imageUriF":"p10.png,0.5,-0.25,1.5,90", "recordingB":"r10.wav" and card 11 gets
            // nothing.
            media = R"(, "imageUriF":"p)" + n + R"(.png,0.5,-0.25,1.5,90", "recordingB":"r)" + n + R"(.wav")";
        }
        // The raw strings keep the backslashes, so the file holds escapes that the app must
        // decode. Card 13 has the front "front 13 行", a line break in its back text, bookmarked
        // "True" because 13 is odd, and colorID "1" from 13 % 12.
        library += std::string(i ? ", " : "") + R"({"front":"front )" + n + R"( \u884c", "back":"back\n)" + n +
                   R"(", "memo":"memo )" + n + R"(", "bookmarked":")" + (i % 2 ? "True" : "False") +
                   R"(", "colorID":")" + std::to_string(i % 12) + R"(", "langF":"en-US", "langB":"ja-JP")" + media +
                   "}";
    }
    return library + R"( ], "subfolders":[  ]} ]})";
}

TEST_F(CloudServiceTest, ALibraryWithPhotosAndRecordingsComesBackFieldByField) {
    // The two rounds move 16 and 200 files.
    for (const int cards : {80, 1000}) {
        SCOPED_TRACE(cards);
        // New folders for each round, so files of the smaller library cannot make up for missing
        // ones in the larger.
        plat::testing::TempFolder from, to;
        const std::string library = roundTripLibrary(cards, from.path());
        openDevice(from.path(), library.c_str());
        // The service keeps its accounts between the rounds, so each round signs up under its own
        // address: round80 and then round1000.
        const std::string email = "round" + std::to_string(cards) + "@example.org";
        signUpAs(email.c_str(), "secret1");
        syncConfirmed("/Button upload", "uploadDataAndPhotosSuccess", cards / 10 * 2);
        // Copied before the next openDevice, which tears down this app; after that
        // SaveData::instance holds the second device's library. The comparison is thus between
        // what the two devices have read, not between two texts.
        const std::vector<CardPtr> sent = *SaveData::instance->folders.at(0)->cards;

        openDevice(to.path());
        signInAs(email.c_str(), "secret1");
        syncConfirmed("/Button download", "downloadDataAndPhotosSuccess", cards / 10 * 2);

        ASSERT_EQ(SaveData::instance->folders.size(), 1u);
        const Folder& folder = *SaveData::instance->folders[0];
        EXPECT_EQ(folder.name, "Big \"one\"");
        EXPECT_EQ(folder.colorID, 2);
        ASSERT_EQ(folder.cards->size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const Card &a = *sent[i], &b = *folder.cards->at(i);
            // Stops at the first card that differs instead of reporting up to a thousand. A field
            // is compared only if it stands in both lists, so a new Card field has to be added to
            // each of them.
            ASSERT_EQ(std::tie(a.front, a.back, a.memo, a.bookmarked, a.colorID, a.langF, a.langB, a.imageUriF,
                               a.imageUriB, a.recordingF, a.recordingB),
                      std::tie(b.front, b.back, b.memo, b.bookmarked, b.colorID, b.langF, b.langB, b.imageUriF,
                               b.imageUriB, b.recordingF, b.recordingB))
                << "card " << i;
        }
        // Walks the files of the first device and looks up the same name on the second. A missing
        // file becomes the text "<missing>", which equals none of the files written here.
        for (const char* kind : {"photos", "audio"})
            for (const auto& entry : std::filesystem::directory_iterator(from / kind))
                EXPECT_EQ(*plat::DataFolder::readFile(entry.path()),
                          plat::DataFolder::readFile(to / kind / entry.path().filename()).value_or("<missing>"));
        // The app is a member and would outlive `from` and `to`, which are removed at the end of
        // the round, so it is closed while its folder still exists.
        app.reset();
    }
}

TEST_F(CloudServiceTest, TheServicesFaultsEndInAMessageAndKeepTheAccount) {
    openDevice(first.path(), R"({"folders":[ ]})");
    signUpAs("bo@example.org", "secret2");

    Fault serverError;
    serverError.httpStatus = 500;
    serverError.rawBody = "<html>Internal Server Error</html>";
    Fault dropped;
    dropped.dropConnection = true;
    Fault cutShort;
    cutShort.shortBody = true;
    Fault garbage;
    garbage.rawBody = "{\"status\":";
    // The body alone would count as done. The HTTP status has to win, or a failed upload would be
    // recorded as a good one.
    Fault errorThatSaysDone;
    errorThatSaysDone.httpStatus = 500;
    errorThatSaysDone.rawBody = R"({"status":"1"})";
    // An answer with an error status gives "serviceError". An answer that is lost, cut short or
    // not readable as JSON gives "networkError".
    const std::pair<Fault, const char*> cases[] = {
        {serverError, "serviceError"}, {errorThatSaysDone, "serviceError"}, {dropped, "networkError"},
        {cutShort, "networkError"},    {garbage, "networkError"},
    };
    for (const auto& [fault, messageKey] : cases) {
        SCOPED_TRACE(messageKey);
        // Clearing first leaves one fault active per round. The sign-up above ran before any fault
        // was set.
        server.clearFaults();
        server.setFault("dataUpload.php", fault);
        tapAndWait(sync + "/Button upload");
        tapAndWait(std::string(rusure) + "/Button yes");
        EXPECT_EQ(message(), LocalisationData::get(messageKey));
        // The popup has to close on a failure as well, or the user would be left waiting with the
        // sync view behind it.
        EXPECT_FALSE(app->find("Canvas/Popup connecting/panel").activeInHierarchy());
        closeMessage();
    }
    // After five failed uploads the user is still signed in and no upload time has been recorded.
    EXPECT_EQ(CloudPush::instance->email(), "bo@example.org");
    EXPECT_EQ(app->text(sync + "/Text upload time"), LocalisationData::get("never"));
}

TEST_F(CloudServiceTest, AMisbehavingDownloadLeavesTheLibraryAndItsPhotosAsTheyWere) {
    openDevice(first.path(), R"({"folders":[ {"name":"Mine","staticID":"s1","cards":[ ],"subfolders":[ ]} ]})");
    std::filesystem::create_directories(first / "photos");
    const std::string photo = cloudtest::pngBytes("mine");
    std::ofstream(first / "photos" / "p.png", std::ios::binary) << photo;
    signUpAs("di@example.org", "secret3");
    // A good upload first, so that the service holds this library and its photo. The last part
    // below needs both for a real download.
    syncConfirmed("/Button upload", "uploadDataAndPhotosSuccess", 1);

    // Each answer below would once have replaced the library or the photo.
    const std::string emptyLibrary = R"({"status":"1", "userdata":{"folders":[ ]}})";
    Fault errorThatSaysDone{.httpStatus = 500, .rawBody = emptyLibrary};
    Fault html{.rawBody = "<html><body>Sign in to the portal</body></html>"};
    Fault cutShort{.shortBody = true};
    Fault dropped{.dropConnection = true};
    Fault notFoundWithABody{.httpStatus = 404, .rawBody = emptyLibrary};
    const std::pair<Fault, const char*> cases[] = {
        {errorThatSaysDone, "serviceError"}, {notFoundWithABody, "serviceError"}, {html, "networkError"},
        {cutShort, "networkError"},          {dropped, "networkError"},
    };
    for (const auto& [fault, messageKey] : cases) {
        SCOPED_TRACE(messageKey);
        server.clearFaults();
        server.setFault("dataDownload.php", fault);
        tapAndWait(sync + "/Button download");
        // For a download the request goes first and the question follows a usable answer. The
        // upload asks before it sends, which is why the loop in the upload test taps yes and this
        // one does not.
        EXPECT_FALSE(app->isVisible(std::string(rusure) + "/Button yes")) << "nothing to confirm";
        EXPECT_EQ(message(), LocalisationData::get(messageKey));
        closeMessage();
        ASSERT_EQ(SaveData::instance->folders.size(), 1u);
        EXPECT_EQ(SaveData::instance->folders[0]->name, "Mine");
    }

    // The library comes, but its photo's answer is an error page: the photo stays.
    server.clearFaults();
    // The fault is set for the photo's name, so the library request still succeeds and the
    // question does come up.
    server.setFault("p.png", Fault{.rawBody = "<html>oops</html>"});
    tapAndWait(sync + "/Button download");
    tapAndWait(std::string(rusure) + "/Button yes");
    std::string partly = LocalisationData::get("downloadMediaPartly");
    // The number in this message is the count of files that did not arrive, here the one photo.
    partly.replace(partly.find("<number>"), 8, "1");
    EXPECT_EQ(message(), partly);
    EXPECT_EQ(*plat::DataFolder::readFile(first / "photos" / "p.png"), photo);
}

} // namespace
} // namespace vendrel
