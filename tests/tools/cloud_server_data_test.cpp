// The test web service's data: the library copy, the media file store, shared folders and the post log, each kept
// per account and reached only with the right credential, code or store id.
#include "tests/tools/CloudServerFixture.h"

#include <atomic>
#include <fstream>
#include <thread>

namespace vendrel::cloudserver::testing {
namespace {

constexpr const char* PASSWORD = "5F4DCC3B5AA765D61D8327DEB882CF99";

class CloudServerData : public CloudServerFixture {
protected:
    void SetUp() override {
        // The base set-up must come first, as signUp needs its running server and client.
        CloudServerFixture::SetUp();
        ASSERT_EQ(signUp("ann@example.org"), "1");
        ASSERT_EQ(signUp("bob@example.org"), "1");
    }
    Json as(const char* email, Json body = Json::object()) {
        Json out = {{"email", email}, {"password", PASSWORD}};
        // Fields of `body` are added after the credentials and would replace an email or password
        // of the same name.
        out.update(body);
        return out;
    }
    httplib::Result upload(const std::string& guid, std::vector<std::pair<std::string, std::string>> files) {
        httplib::MultipartFormDataItems items{{"guid", guid, "", ""}};
        // The pairs hold name then bytes, but httplib's item takes the field name, the content,
        // the file name and then the type.
        for (auto& [name, bytes] : files)
            items.push_back({"files[]", bytes, name, "application/octet-stream"});
        return client->Post("/cloudstore/Uploader.php", items);
    }
    Json list(const std::string& guid) {
        auto res = client->Post("/cloudstore/Downloader.php", httplib::Params{{"guid", guid}});
        // A body that is no JSON gives a discarded value instead of an exception; a request
        // without an answer gives null.
        return res ? Json::parse(res->body, nullptr, false) : Json();
    }
};

TEST_F(CloudServerData, TheLibraryCopyComesBackAsSentAndOnlyToItsAccount) {
    // The app's text form: every scalar quoted, a raw vertical tab inside a text, keys in the app's order.
    const std::string body = "{\"email\":\"ann@example.org\", \"password\":\"" + std::string(PASSWORD) +
                             "\", \"userdata\":{\"folders\":[ {\"name\":\"a\\\"b\\\\c\x0b\", \"cards\":[  ], "
                             "\"colorID\":\"3\"} ], \"version\":\"2\"}}";
    // Sent as raw text, because post() would dump a Json value and so escape the vertical tab and
    // drop the extra spaces.
    auto res = postText("dataUpload.php", body);
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["status"], "1");
    EXPECT_EQ(Json::parse(postText("dataUpload.php", body)->body)["status"], "3"); // nothing changed

    const Json back = post("dataDownload.php", as("ann@example.org"));
    // The "1" here also shows that the repeated upload, answered with 3, left the stored copy in
    // place.
    ASSERT_EQ(back.value("status", ""), "1");
    EXPECT_EQ(back["userdata"].dump(),
              R"({"folders":[{"name":"a\"b\\c\u000b","cards":[],"colorID":"3"}],"version":"2"})");

    // Bob signs in correctly but has uploaded nothing, which is 0; a wrong or missing password is
    // 4.
    EXPECT_EQ(status("dataDownload.php", as("bob@example.org")), "0");
    EXPECT_EQ(status("dataDownload.php", {{"email", "ann@example.org"}, {"password", "00"}}), "4");
    EXPECT_EQ(status("dataUpload.php", {{"email", "ann@example.org"}, {"userdata", {{"folders", Json::array()}}}}),
              "4");
}

TEST_F(CloudServerData, ALibraryFarLargerThanAFormFieldLimitTravelsWhole) {
    // 2,000 cards of a few hundred bytes each: far beyond the 8 KB that a plain form parser would take.
    Json cards = Json::array();
    for (int i = 0; i < 2000; ++i)
        cards.push_back({{"front", "front " + std::to_string(i) + std::string(100, 'x')}, {"back", "b&c=d+e%"}});
    const Json library = {{"folders", Json::array({{{"name", "big"}, {"cards", cards}}})}};
    EXPECT_EQ(status("dataUpload.php", as("ann@example.org", {{"userdata", library}})), "1");
    const Json back = post("dataDownload.php", as("ann@example.org"));
    ASSERT_EQ(back.value("status", ""), "1");
    EXPECT_EQ(back["userdata"], library);
}

TEST_F(CloudServerData, AnUploadThatIsNoLibraryIsRefused) {
    // Three shapes are refused: a text, an object without folders, and folders that are not an
    // array. The line after the loop adds a request with no userdata at all.
    for (const Json& userdata : {Json("text"), Json::object(), Json{{"folders", "none"}}})
        EXPECT_EQ(status("dataUpload.php", as("ann@example.org", {{"userdata", userdata}})), "-5") << userdata;
    EXPECT_EQ(status("dataUpload.php", as("ann@example.org")), "-5");
    // 0 means no copy is stored, so none of the refused uploads left anything behind.
    EXPECT_EQ(status("dataDownload.php", as("ann@example.org")), "0");
}

TEST_F(CloudServerData, TheMediaStoreIdIsMadeOnceAndNeedsTheAccount) {
    const std::string guid = mediaGuid("ann@example.org");
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_EQ(mediaGuid("ann@example.org"), guid);
    EXPECT_NE(mediaGuid("bob@example.org"), guid);
    // A missing password gives 5 here, whereas a wrong one gives 4.
    EXPECT_EQ(status("getOrCreateGuid.php", {{"email", "ann@example.org"}}), "5");
    EXPECT_EQ(status("getOrCreateGuid.php", {{"email", "ann@example.org"}, {"password", "00"}}), "4");
}

TEST_F(CloudServerData, StoredFilesAreListedAndFetchedByTheirStoreId) {
    const std::string ann = mediaGuid("ann@example.org"), bob = mediaGuid("bob@example.org");
    // The length 6 is given because the bytes hold a zero, at which a plain literal would end.
    auto res = upload(ann, {{"b.png", std::string("\x89PNG\0\1", 6)}, {"audio_1.wav", "RIFF"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body), (Json{{"status", "1"}, {"count", "2"}}));
    // A second upload under the same name replaces the file: the list below has b.png once, and
    // fetching it gives the new bytes.
    ASSERT_TRUE(upload(ann, {{"b.png", "newer"}}));

    // The names come back in alphabetical order, though b.png was sent first.
    EXPECT_EQ(list(ann), (Json{{"status", "1"}, {"json", {"audio_1.wav", "b.png"}}}));
    EXPECT_EQ(list(bob), (Json{{"status", "1"}, {"json", Json::array()}}));
    // An id that belongs to no account is an error, unlike bob's valid but empty store above.
    EXPECT_EQ(list("ffffffffffffffffffffffffffffffff").value("status", ""), "-1");
    EXPECT_EQ(client->Get(("/cloudstore/" + ann + "/b.png").c_str())->body, "newer");
    EXPECT_EQ(client->Get(("/cloudstore/" + bob + "/b.png").c_str())->status, 404);
    EXPECT_EQ(client->Get(("/cloudstore/" + ann + "/missing.png").c_str())->status, 404);
    EXPECT_EQ(Json::parse(upload("", {{"c.png", "x"}})->body).value("status", ""), "-1");
}

TEST_F(CloudServerData, FileNamesThatAreNoPlainNamesAreRefused) {
    const std::string guid = mediaGuid("ann@example.org");
    for (const char* name : {"../escape.png", "sub/inner.png", "..", "tab\t.png"}) {
        auto res = upload(guid, {{"fine.png", "x"}, {name, "x"}});
        ASSERT_TRUE(res) << name;
        EXPECT_EQ(Json::parse(res->body).value("status", ""), "0") << name;
    }
    EXPECT_EQ(list(guid)["json"], Json::array()); // refused as a whole
    EXPECT_TRUE(std::filesystem::is_empty(store / "files" / "incoming")) << "the received files of a refusal are removed";
    EXPECT_FALSE(std::filesystem::exists(store / "files" / "escape.png"));
    EXPECT_EQ(client->Get(("/cloudstore/" + guid + "/..%2Fcloud.sqlite").c_str())->status, 404);
    EXPECT_EQ(client->Get("/cloudstore/..%2F..%2Fcloud.sqlite/x")->status, 404);
}

TEST_F(CloudServerData, ASharedFolderIsPublishedUpdatedFetchedAndWithdrawn) {
    const Json folder = {{"name", "Verbs"}, {"cards", {{{"textF", "go"}}}}};
    const Json inserted = post("sharingSet.php", as("ann@example.org", {{"is_public", "1"}, {"content", folder}}));
    ASSERT_EQ(inserted.value("status", ""), "1");
    EXPECT_EQ(inserted.value("type", ""), "insert");
    EXPECT_EQ(inserted.value("is_public", ""), "1");
    const std::string code = inserted.value("shareCode", "");
    ASSERT_EQ(code.size(), 8u);

    // No credentials are sent: the folder is public, and the is_public field of a fetch does not
    // change that.
    const Json anyone = post("sharingGet.php", {{"is_public", "0"}, {"share_code", code}});
    EXPECT_EQ(anyone.value("status", ""), "1");
    EXPECT_EQ(anyone["content"], folder);

    const Json renamed = {{"name", "Verbs 2"}};
    // Sending the known code updates the same share: the code stays, the content is replaced and
    // the folder stops being public.
    const Json updated =
        post("sharingSet.php", as("ann@example.org", {{"is_public", "0"}, {"share_code", code}, {"content", renamed}}));
    EXPECT_EQ(updated, (Json{{"status", "1"}, {"type", "update"}, {"shareCode", code}, {"is_public", "0"}}));
    EXPECT_EQ(status("sharingGet.php", {{"share_code", code}}), "-1"); // not public now
    EXPECT_EQ(status("sharingGet.php", as("bob@example.org", {{"share_code", code}})), "-1");
    // The owner can still fetch the folder after it stopped being public, and gets the new
    // content.
    EXPECT_EQ(post("sharingGet.php", as("ann@example.org", {{"share_code", code}}))["content"], renamed);

    // For a folder of another account, publishing gives -1 and deleting gives 0, the same 0 as for
    // a code that is already gone.
    EXPECT_EQ(status("sharingSet.php", as("bob@example.org", {{"share_code", code}, {"content", folder}})), "-1");
    EXPECT_EQ(status("sharingDelete.php", as("bob@example.org", {{"share_code", code}})), "0");
    EXPECT_EQ(status("sharingDelete.php", as("ann@example.org", {{"share_code", code}})), "1");
    EXPECT_EQ(status("sharingDelete.php", as("ann@example.org", {{"share_code", code}})), "0");
    EXPECT_EQ(status("sharingGet.php", {{"share_code", code}}), "0");
}

TEST_F(CloudServerData, SharingRefusalsHaveTheirStatuses) {
    const Json folder = {{"name", "Verbs"}};
    EXPECT_EQ(status("sharingSet.php", {{"email", "ann@example.org"}, {"password", "00"}, {"content", folder}}), "-5");
    EXPECT_EQ(status("sharingSet.php", as("ann@example.org", {{"content", "text"}})), "-4");
    EXPECT_EQ(status("sharingDelete.php", {{"email", "ann@example.org"}, {"share_code", "ABCDEFGH"}}), "4");
    for (const char* code : {"", "NOSUCHCD", "' OR '1'='1", "%"})
        EXPECT_EQ(status("sharingGet.php", {{"share_code", code}}), "0") << code;
    // A code that the service no longer knows is published afresh.
    const Json again = post("sharingSet.php", as("ann@example.org", {{"share_code", "GONEGONE"}, {"content", folder}}));
    EXPECT_EQ(again.value("type", ""), "insert");
    // The fallback is the old code itself, so an answer without any shareCode fails here too.
    EXPECT_NE(again.value("shareCode", "GONEGONE"), "GONEGONE");
}

TEST_F(CloudServerData, PostRecordsAreLogged) {
    EXPECT_EQ(
        status("snsPostLog.php", {{"snsGuid", "0123456789abcdef0123456789abcdef"}, {"mplat", "1"}, {"splat", "2"}}),
        "1");
    EXPECT_EQ(status("snsPostLog.php", {{"mplat", "1"}}), "0");
    // One entry only: the record without snsGuid was answered with 0 and not logged. The three
    // fields are joined by spaces.
    EXPECT_EQ(server->postLog(), std::vector<std::string>{"0123456789abcdef0123456789abcdef 1 2"});
}

TEST_F(CloudServerData, OnlyTheLoopbackAddressIsBound) {
    EXPECT_EQ(server->baseAddress(), "http://127.0.0.1:" + std::to_string(server->port()) + "/");
    httplib::Client other("127.0.0.2", server->port());
    other.set_connection_timeout(1);
    // The result is false only when no answer came at all; even a 404 would make it true.
    EXPECT_FALSE(other.Get("/cloudstore/x/y"));
}

TEST_F(CloudServerData, UnknownEndpointsAndUnreadableBodiesAreNoAnswers) {
    EXPECT_EQ(postText("nothere.php", "{}")->status, 404);
    // The last two bodies are valid JSON but no objects, and they get the same 400 as the empty
    // and the cut-off one.
    for (const char* body : {"", "{\"email\":", "[ ]", "\"text\""})
        EXPECT_EQ(postText("login.php", body)->status, 400) << body;
}

} // namespace
} // namespace vendrel::cloudserver::testing

namespace vendrel::cloudserver::testing {
namespace {

TEST_F(CloudServerData, ManyClientsAtOnceEachGetTheirOwnLibraryBack) {
    // Each worker has its own database connection: nothing may fail or cross between accounts under load.
    constexpr int clients = 24, rounds = 4;
    // All from 127.0.0.1, and each may reconnect before the service has closed its last connection.
    serveWith({.perAddress = 2 * clients});
    std::atomic<int> errors{0}, mixed{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", server->port());
            http.set_read_timeout(60); // under a loaded machine the answer may be slow, but it must be right
            const std::string email = "user" + std::to_string(c) + "@example.org";
            auto call = [&](const char* endpoint, const Json& body) {
                auto res = http.Post((std::string("/cloudpush/Vendrel/") + endpoint).c_str(),
                                     httplib::Params{{"json", body.dump()}});
                const Json answer = res && res->status == 200 ? Json::parse(res->body, nullptr, false) : Json();
                return answer.is_object() ? answer : Json{{"status", "no answer"}};
            };
            const Json account = {{"email", email}, {"password", PASSWORD}};
            errors += call("createAccount.php", account)["status"] != "1";
            for (int r = 0; r < rounds; ++r) {
                const Json library = {{"folders", Json::array({{{"name", email + " " + std::to_string(r)}}})}};
                Json upload = account;
                upload["userdata"] = library;
                errors += call("dataUpload.php", upload)["status"] != "1";
                const Json back = call("dataDownload.php", account);
                errors += back["status"] != "1";
                mixed += back.contains("userdata") && back["userdata"] != library;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(mixed, 0);
}

} // namespace
} // namespace vendrel::cloudserver::testing

namespace vendrel::cloudserver::testing {
namespace {

TEST_F(CloudServerData, TheStoreServesNoPlantedLinkAndSweepsWhatAKilledRunLeft) {
    const std::string guid = mediaGuid("ann@example.org", PASSWORD);
    ASSERT_EQ(Json::parse(upload(guid, {{"a.png", "photo"}})->body)["status"], "1");
    const std::filesystem::path folder = store / "files" / guid;
    std::ofstream(store / "outside.txt") << "not for clients";
    std::filesystem::create_symlink(store / "outside.txt", folder / "link.png");
    EXPECT_EQ(client->Get(("/cloudstore/" + guid + "/link.png").c_str())->status, 404);
    EXPECT_EQ(client->Get(("/cloudstore/" + guid + "/a.png").c_str())->body, "photo");

    // A process id far past any the system hands out: the writer is surely gone.
    const std::string stale = ".a.png.999999999-0-1.tmp";
    std::ofstream(folder / stale) << "half";
    server.reset();
    server = std::make_unique<CloudServer>(store);
    ASSERT_TRUE(server->start());
    EXPECT_FALSE(std::filesystem::exists(folder / stale));
    EXPECT_TRUE(std::filesystem::exists(folder / "a.png"));
}

} // namespace
} // namespace vendrel::cloudserver::testing
