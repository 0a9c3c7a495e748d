// The HTTP client: what goes out, how each kind of ending is reported, which addresses may be asked, and downloads
// that never leave a broken file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/scene/Scene.h"
#include "tests/support/CannedHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

using plat::HttpClient;
using plat::HttpRequest;
using Result = HttpRequest::Result;

// Puts one HttpClient component into a real scene, so the static request calls in the tests have a
// client to carry them. Nothing progresses by itself: a test starts a request, then steps the
// scene through finish() before it reads the outcome.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        scene.load([](plat::Scene& s) { s.create("web").add<HttpClient>(); });
    }

    // Steps frames (in real time, the server runs on its own thread) until the request ends.
    void finish(const HttpRequest& request) {
        // The cap keeps a request that never ends from hanging the run: 5000 frames with at least
        // 1 ms of sleep each give the server five seconds or more.
        for (int frame = 0; frame < 5000 && !request.isDone(); ++frame) {
            scene.step(1 / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only this helper, so after a timeout the calling test goes on
        // and its own checks run against the unfinished request.
        ASSERT_TRUE(request.isDone());
    }

    // A file that cannot be opened reads as an empty string, the same as an empty file. Binary
    // mode keeps the bytes as they are on disk.
    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    plat::Scene scene;
    plat::testing::CannedHttpServer server;
};

TEST_F(HttpClientTest, FormPostCarriesItsFieldEncodedAndFinishesInALaterFrame) {
    server.answer(server.ok("answer body"));
    const auto request = HttpClient::postForm(server.address() + "x.php?t=0.5", {{"json", "{\"a\":\"b&c=d é+\"}"}});
    EXPECT_FALSE(request->isDone()); // never inside the call that starts it
    finish(*request);

    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->body(), "answer body");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string sent = server.requests()[0];
    // rfind with position 0 can match only at the start, so this is a prefix test: the request
    // line must come first, with the query string intact.
    EXPECT_EQ(sent.rfind("POST /x.php?t=0.5 HTTP/1.1\r\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    // The space must go out as %20, the two UTF-8 bytes of é as %C3%A9 and the literal plus as
    // %2B. Matching from the blank line to the end also shows that the body holds this one field
    // and nothing after it.
    EXPECT_TRUE(sent.ends_with("\r\n\r\njson=%7B%22a%22%3A%22b%26c%3Dd%20%C3%A9%2B%22%7D")) << sent;
}

TEST_F(HttpClientTest, EachEndingIsReportedAsWhatItIs) {
    struct Case {
        const char* what;
        std::string reply;
        Result result;
        long code;
        std::string body;
    };
    // The code is 0 when no status line came at all. In the last case the status did arrive, so
    // 200 is kept along with the 10 of 100 announced bytes, yet the result is still a connection
    // error.
    const Case cases[] = {
        {"server error keeps its body", plat::testing::CannedHttpServer::ok("oops", 500), Result::ProtocolError, 500,
         "oops"},
        {"not found", plat::testing::CannedHttpServer::ok("", 404), Result::ProtocolError, 404, ""},
        {"dropped without an answer", "", Result::ConnectionError, 0, ""},
        {"body shorter than announced",
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"status\":", Result::ConnectionError, 200, "{\"status\":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer(c.reply);
        const auto request = HttpClient::postForm(server.address() + "a.php", {{"json", "{}"}});
        finish(*request);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->body(), c.body);
        EXPECT_EQ(request->error().empty(), c.result == Result::Success);
    }
}

TEST_F(HttpClientTest, UnreachableServiceIsAConnectionError) {
    std::string closedPort;
    {
        // Lives only for this block, which yields an address that was in use a moment ago and has
        // no server behind it when the request goes out.
        plat::testing::CannedHttpServer gone;
        closedPort = gone.address();
    }
    const auto request = HttpClient::postForm(closedPort + "a.php", {});
    finish(*request);
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_FALSE(request->error().empty());
}

TEST(HttpAddressPolicy, PlainHttpOnlyToThisMachine) {
    const std::pair<const char*, bool> cases[] = {
        {"https://service.example/cloudpush/a.php", true},
        {"http://127.0.0.1:8080/a.php", true},
        {"http://127.4.5.6/a.php", true},
        {"http://localhost:9/a.php", true},
        {"http://[::1]:9/a.php", true},
        {"http://service.example/a.php", false},
        {"http://127.0.0.1.service.example/a.php", false},
        {"http://10.0.0.1/a.php", false},
        {"ftp://127.0.0.1/a", false},
        {"file:///etc/passwd", false},
        {"cloudpush/Vendrel/login.php", false}, // no service address set
        {"", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(HttpClient::isAllowedAddress(url), allowed) << url;
}

TEST_F(HttpClientTest, RefusedAddressFailsWithoutSending) {
    for (const char* url : {"http://service.example/a.php", "cloudpush/Vendrel/login.php"}) {
        const auto request = HttpClient::postForm(url, {{"json", "{}"}});
        // Read without finish(): a refusal is settled before postForm returns, unlike a request
        // that is really sent.
        EXPECT_EQ(request->result(), Result::ConnectionError) << url;
        EXPECT_FALSE(request->error().empty());
    }
    EXPECT_TRUE(server.requests().empty());
}

// Uses plain TEST because the fixture would create a client. With none to carry it, the request
// must already have failed when the call returns.
TEST(HttpClientMissing, RequestWithoutAClientInTheSceneFails) {
    plat::testing::CannedHttpServer server;
    const auto request = HttpClient::postForm(server.address() + "a.php", {});
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, MultipartUploadSendsFieldsAndFileBytes) {
    plat::testing::TempFolder folder;
    // The explicit length of 9 keeps the zero byte and what follows it, which a plain literal
    // would lose. The temporary stream closes at the end of the statement, so the bytes are on
    // disk before the upload starts.
    std::ofstream(folder / "photo.png", std::ios::binary) << std::string("PNG\0bytes", 9);
    server.answer(server.ok("done"));
    const auto request = HttpClient::postMultipart(server.address() + "cloudstore/Uploader.php", {{"guid", "abc"}},
                                                   {{"file", folder / "photo.png", "photo.png"}});
    finish(*request);
    EXPECT_EQ(request->result(), Result::Success);
    const std::string sent = server.requests().at(0);
    EXPECT_NE(sent.find("multipart/form-data; boundary="), std::string::npos);
    EXPECT_NE(sent.find("name=\"guid\"\r\n\r\nabc\r\n"), std::string::npos) << sent;
    EXPECT_NE(sent.find("name=\"file\"; filename=\"photo.png\""), std::string::npos) << sent;
    EXPECT_NE(sent.find(std::string("PNG\0bytes", 9)), std::string::npos);
}

TEST_F(HttpClientTest, DownloadReplacesTheFileOnlyWhenItArrivedWhole) {
    plat::testing::TempFolder folder;
    const auto target = folder / "photo.png";
    std::ofstream(target) << "old";

    struct Case {
        const char* what;
        std::string reply;
        Result result;
        std::string left;
    };
    // The order matters, since all cases share one target: the failures come first and must each
    // leave "old", and the whole reply comes last because it overwrites it.
    const Case cases[] = {
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nnew but", Result::ConnectionError, "old"},
        {"missing on the server", plat::testing::CannedHttpServer::ok("not here", 404), Result::ProtocolError, "old"},
        {"dropped", "", Result::ConnectionError, "old"},
        {"whole", plat::testing::CannedHttpServer::ok("new bytes"), Result::Success, "new bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer(c.reply);
        const auto request = HttpClient::getToFile(server.address() + "cloudstore/g/photo.png", target);
        finish(*request);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(readFile(target), c.left);
        // The one entry allowed is the target itself, so a temporary file left beside it would
        // raise the count to 2.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no partial file left";
    }
}

TEST_F(HttpClientTest, HundredsOfDownloadsStartedAtOnceFitInFewOpenFiles) {
    plat::testing::TempFolder folder;
    server.answer(server.ok("photo bytes"));
    // The limit applies to the whole process, including the test server's sockets, so the old
    // value is saved here and put back before the final checks.
    rlimit before{};
    ::getrlimit(RLIMIT_NOFILE, &before);
    rlimit few = before;
    // Only the soft limit is lowered. The hard one stays, which lets the restore below succeed
    // without special rights.
    few.rlim_cur = 128; // far fewer than the downloads below
    ::setrlimit(RLIMIT_NOFILE, &few);
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 300; ++i)
        requests.push_back(
            HttpClient::getToFile(server.address() + "p" + std::to_string(i), folder / ("p" + std::to_string(i))));
    int arrived = 0;
    // Waiting for one request steps the scene for all of them, so later ones are often done
    // already and their finish() returns at once.
    for (const auto& request : requests) {
        finish(*request);
        arrived += request->result() == Result::Success;
    }
    ::setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_EQ(arrived, 300);
    EXPECT_EQ(readFile(folder / "p299"), "photo bytes");
}

TEST_F(HttpClientTest, AClientRemovedWhileFilesArriveLeavesOnlyWholeFiles) {
    plat::testing::TempFolder folder;
    server.answer(server.ok("photo bytes"));
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 60; ++i)
        requests.push_back(
            HttpClient::getToFile(server.address() + "p" + std::to_string(i), folder / ("p" + std::to_string(i))));
    // Some have landed, some are landing or moving, most still wait their turn.
    for (int frame = 0; frame < 3; ++frame) {
        scene.step(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    scene.find("web")->destroy();
    // This single step is all the requests get after the removal: each must have ended by then,
    // with no further waiting.
    scene.step(1 / 60.f);

    for (const auto& request : requests) {
        EXPECT_TRUE(request->isDone());
        // How many downloads landed in those three frames depends on timing, so either ending is
        // accepted for each.
        EXPECT_TRUE(request->result() == Result::Success || request->result() == Result::ConnectionError);
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        // The targets run from p0 to p59, at most three characters, so a longer name can only be a
        // leftover.
        EXPECT_TRUE(name.size() <= 3 && name[0] == 'p') << "a partial file is left: " << name;
        EXPECT_EQ(readFile(entry.path()), "photo bytes") << name;
    }
}

} // namespace
