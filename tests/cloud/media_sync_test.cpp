// The photos and recordings beside the library: which files go up, where fetched files land (never outside their
// folder), and what the user is told at the end of each path.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cloud/CloudPush.h"
#include "cloud/CloudPushImages.h"
#include "platform/media/WavFile.h"
#include "platform/store/DataFolder.h"
#include "tests/cloud/CloudTestSupport.h"
#include "tests/support/CannedHttpServer.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"

namespace vendrel {
namespace {

using plat::testing::CannedHttpServer;

// The text of `key` with its "<number>" (when it has one) replaced by `count`.
std::string withCount(const char* key, int count) {
    std::string text = LocalisationData::get(key);
    // Keys without the mark are allowed, so one helper serves all messages; the count is then
    // ignored.
    if (const std::size_t at = text.find("<number>"); at != std::string::npos)
        text.replace(at, 8, std::to_string(count));
    return text;
}

// A missing file gives an empty string and no error, so comparing with the expected bytes also
// covers a file that never arrived.
std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drives the media sync directly, without a login or a library sync before it. The app is a member
// after the server, so it closes first, while the server can still answer.
class MediaSyncTest : public ::testing::Test {
protected:
    // The app member is already built when this body runs, so the instance is there to be fetched.
    // The id answer set here is the good one; tests that need another replace it.
    MediaSyncTest() {
        CloudPush::APP_URL = server.address();
        server.answer("getOrCreateGuid.php", CannedHttpServer::ok(R"({"status":"1", "guid":"g1"})"));
        media = CloudPushImages::instance;
    }
    ~MediaSyncTest() override { CloudPush::APP_URL.clear(); }

    // Takes beginUpload or beginDownload as a member pointer. The old message is closed first, so
    // that message() and number() afterwards tell of this run.
    void run(void (CloudPushImages::*begin)()) {
        ErrorMessageUI::instance->close();
        (media->*begin)();
        cloudtest::settle(app);
    }
    std::string message() {
        return app.find("Canvas/Message box").activeInHierarchy() ? app.text(cloudtest::messageText) : "<none>";
    }
    std::string number() { return app.text(cloudtest::messageNumber); }
    bool connecting() { return app.find("Canvas/Popup connecting/panel").activeInHierarchy(); }
    void put(const std::filesystem::path& file) { std::ofstream(file) << file.filename().string(); }

    CannedHttpServer server;
    testing::Harness app;
    CloudPushImages* media = nullptr;
};

TEST_F(MediaSyncTest, UploadSendsOnlyPhotoAndRecordingFilesAndCountsThem) {
    run(&CloudPushImages::beginUpload);
    EXPECT_EQ(message(), LocalisationData::get("uploadSuccess")) << "both folders empty";
    EXPECT_EQ(server.requests().size(), 1u) << "only the media store id was asked";

    // Neither file is sent, yet the folder is no longer empty. The run therefore does call
    // Uploader.php, without a file part, and reports 0 files, where two empty folders end after
    // the id request with "uploadSuccess".
    put(media->photosPath / "notes.txt");
    put(media->photosPath / "SHOUT.JPG");
    server.answer("Uploader.php", CannedHttpServer::ok(R"({"status":"1"})"));
    run(&CloudPushImages::beginUpload);
    EXPECT_EQ(message(), withCount("uploadDataAndPhotosSuccess", 0));
    const std::string skipped = server.requests().back();
    EXPECT_EQ(cloudtest::pathOf(skipped), "/cloudstore/Uploader.php");
    EXPECT_EQ(skipped.find("filename="), std::string::npos);

    put(media->photosPath / "a.png");
    put(media->audioPath / "audio_1.wav");
    // A download that a killed run left behind is no photo, and the next start sweeps it.
    const std::string partial = plat::DataFolder::temporaryFileName("b.png");
    EXPECT_TRUE(plat::DataFolder::temporaryFileOwner(partial));
    put(media->photosPath / partial);
    run(&CloudPushImages::beginUpload);
    // Two of the five files count: a.png and audio_1.wav. They come from different folders but
    // travel in the same request.
    EXPECT_EQ(message(), withCount("uploadDataAndPhotosSuccess", 2));
    const std::string sent = server.requests().back();
    EXPECT_NE(sent.find("filename=\"a.png\""), std::string::npos);
    EXPECT_NE(sent.find("filename=\"audio_1.wav\""), std::string::npos);
    // A client that sends this header holds the body back until the server gives an interim
    // answer, which would delay or stall the upload on a server that gives none.
    EXPECT_EQ(sent.find("Expect: 100-continue"), std::string::npos);
    EXPECT_FALSE(connecting());
}

TEST_F(MediaSyncTest, DownloadPutsEachFileInItsFolderByNameOnlyAndCountsWhatArrived) {
    // Six names, of which four arrive. "../evil.png" is cut down to evil.png, both for the request
    // and for the place on disk. "REC.WAV" goes to the audio folder, so the ending is matched
    // without regard to letter case. ".." leaves no file name and counts as a failure, like the
    // 404.
    server.answer("Downloader.php",
                  CannedHttpServer::ok(R"({"status":"1", "json":[ "a.png", "../evil.png", "REC.WAV", "x.JPG", )"
                                       R"("missing.png", ".." ]})"));
    server.answer("/cloudstore/g1/a.png", CannedHttpServer::ok(cloudtest::pngBytes("A")));
    server.answer("/cloudstore/g1/evil.png", CannedHttpServer::ok(cloudtest::pngBytes("E")));
    server.answer("/cloudstore/g1/REC.WAV", CannedHttpServer::ok(cloudtest::wavBytes("R")));
    // Content is checked by its first bytes, and a JPEG begins with FF D8 FF. The X is no hex
    // digit, so it ends the last escape and stands as the file's only other byte.
    server.answer("/cloudstore/g1/x.JPG", CannedHttpServer::ok("\xff\xd8\xffX"));
    server.answer("/cloudstore/g1/missing.png", CannedHttpServer::ok("not found", 404));
    run(&CloudPushImages::beginDownload);

    EXPECT_EQ(message(), withCount("downloadMediaPartly", 2)) << "the 404 and the name that is no name";
    EXPECT_EQ(read(media->photosPath / "a.png"), cloudtest::pngBytes("A"));
    EXPECT_EQ(read(media->photosPath / "evil.png"), cloudtest::pngBytes("E"));
    EXPECT_EQ(read(media->audioPath / "REC.WAV"), cloudtest::wavBytes("R"));
    EXPECT_EQ(read(media->photosPath / "x.JPG"), "\xff\xd8\xffX");
    EXPECT_FALSE(std::filesystem::exists(media->photosPath / "missing.png"));
    // The folder above the photos is where "../evil.png" would land if the name were used as it
    // came.
    EXPECT_FALSE(std::filesystem::exists(plat::DataFolder::path() / "evil.png"));
    EXPECT_FALSE(connecting());
}

TEST_F(MediaSyncTest, AFileThatIsNotWhatItsNameSaysOrTooLargeNeverReplacesTheOldOne) {
    const std::string old = cloudtest::pngBytes("old photo");
    // Each reply fails for one reason only. The two large files begin as their names promise, so
    // nothing but the size can refuse them: 20 << 20 is 20,971,520 bytes of payload, and pngBytes
    // and wavBytes add their own bytes to it. The photo under status 500 has good content and must
    // fail by its status.
    const struct {
        const char* what;
        const char* name;
        std::string reply;
    } cases[] = {
        {"an HTML page", "a.png", CannedHttpServer::ok("<html>sign in first</html>")},
        {"a photo over the limit", "a.png", CannedHttpServer::ok(cloudtest::pngBytes(std::string(20 << 20, 'x')))},
        {"a photo as a recording", "a.wav", CannedHttpServer::ok(cloudtest::pngBytes("x"))},
        {"a photo under an error status", "a.png", CannedHttpServer::ok(cloudtest::pngBytes("new"), 500)},
        {"a recording over the limit", "a.wav",
         CannedHttpServer::ok(cloudtest::wavBytes(std::string(plat::WavFile::LARGEST_FILE, 'x')))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path& folder = std::string_view(c.name).ends_with(".wav") ? media->audioPath
                                                                                          : media->photosPath;
        // The old file is put in place anew for each round, under the very name that the download
        // is about to fetch.
        ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder / c.name, old));
        server.answer("Downloader.php", CannedHttpServer::ok(std::string(R"({"status":"1", "json":[ ")") + c.name +
                                                             R"(" ]})"));
        server.answer(std::string("/cloudstore/g1/") + c.name, c.reply);
        run(&CloudPushImages::beginDownload);
        EXPECT_EQ(message(), withCount("downloadMediaPartly", 1));
        EXPECT_EQ(number(), "(E:312)");
        EXPECT_EQ(read(folder / c.name), old);
        // The old file must be the only entry. A temporary file left by the refused download would
        // show up here under another name.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename(), c.name) << "no partial file is left";
        std::filesystem::remove(folder / c.name);
    }
}

TEST_F(MediaSyncTest, EveryEndingTellsItsOutcomeAndClosesTheConnectingPopup) {
    // An empty guidReply stands for the good id answer, so those rows test the list and the files;
    // the others end at the id request and never come to the list. Message and number are both
    // compared because they vary apart: "networkError" comes with 149, 248 or 318, and 149 also
    // comes with "generalError".
    const struct {
        const char* what;
        std::string guidReply, listReply;
        const char* messageKey;
        const char* number;
    } cases[] = {
        {"nothing stored", "", R"({"status":"1", "json":[  ]})", "downloadedData", ""},
        {"no such user", R"({"status":"4"})", "", "relogin", "(E:413)"},
        {"id without guid", R"({"status":"1"})", "", "networkError", "(E:149)"},
        {"empty id answer", "{}", "", "networkError", "(E:149)"},
        {"id status 0", R"({"status":"0"})", "", "generalError", "(E:149)"},
        {"id status 5", R"({"status":"5"})", "", "networkError", "(E:248)"},
        {"list refused", "", R"({"status":"0"})", "downloadDataAndPhotosFailed", "(E:311)"},
        {"list without a store", "", R"({"status":"-1"})", "networkError", "(E:318)"},
        {"list server error", "", "HTTP 500", "networkError", "(E:149)"},
        {"every file missing", "", R"({"status":"1", "json":[ "gone.png" ]})", "downloadMediaPartly", "(E:312)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer("getOrCreateGuid.php",
                      CannedHttpServer::ok(c.guidReply.empty() ? R"({"status":"1", "guid":"g1"})" : c.guidReply));
        // "HTTP 500" is a mark in the table and not a body: it is turned into an empty answer with
        // that status.
        server.answer("Downloader.php",
                      c.listReply == "HTTP 500" ? CannedHttpServer::ok("", 500) : CannedHttpServer::ok(c.listReply));
        server.answer("/cloudstore/g1/gone.png", CannedHttpServer::ok("", 404));
        app.find("Canvas/Popup connecting").get<Popup>()->show(); // as the library sync leaves it
        run(&CloudPushImages::beginDownload);
        // The count of 1 matters for the row with the missing file; the texts without a mark
        // ignore it.
        EXPECT_EQ(message(), withCount(c.messageKey, 1));
        EXPECT_EQ(number(), c.number);
        // The popup was opened before the run, so this shows that each ending closes it, the early
        // ones at the id request included.
        EXPECT_FALSE(connecting());
    }
}

} // namespace
} // namespace vendrel
