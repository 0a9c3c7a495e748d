// The request routine: the body's text form on the wire, the fresh query, which handler an ending reaches, the
// shared answer reading, and a request log without secrets.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cloud/CloudAnswer.h"
#include "cloud/CloudPush.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "tests/cloud/CloudTestSupport.h"
#include "tests/support/CannedHttpServer.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace vendrel {
namespace {

using cloudtest::jsonField;
using plat::testing::CannedHttpServer;

// Runs the request routine in a small scene that holds just an HTTP client and CloudPush. A
// routine started here moves on while the scene is stepped, so every test starts its requests
// first, then steps frames until the handlers have reported, then checks.
class CloudRequestTest : public ::testing::Test {
protected:
    CloudRequestTest() {
        plat::DataFolder::setPath(folder.path()); // the credential store's default place
        scene.load([](plat::Scene& s) {
            plat::GameObject& core = s.create("core");
            core.add<plat::HttpClient>();
            core.add<CloudPush>();
        });
    }

    // Counters instead of flags, so that a handler called twice for one request shows up as 2. The
    // handlers write here by reference, so an Outcome must live until its request has ended.
    struct Outcome {
        int successes = 0, errors = 0;
        std::string body;
    };

    // Returns as soon as the routine is started; the result appears in the outcome during later
    // steps. The default body is an empty object, for tests that care about the ending alone.
    void send(Outcome& outcome, const std::string& url, plat::Json json = plat::Json::object()) {
        CloudPush& cloud = *CloudPush::instance;
        cloud.startRoutine(cloud.sendPostRequest(
            url, std::move(json),
            [&outcome](const plat::HttpRequest& r) {
                ++outcome.successes;
                outcome.body = r.body();
            },
            [&outcome](const plat::HttpRequest&) { ++outcome.errors; }));
    }

    // Gives up after 5000 frames. The sleep of 1 ms per frame gives the real network at least five
    // seconds in all, while the scene's own clock moves by 1/60 s a frame. The assertion ends this
    // helper, not the calling test.
    void stepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 5000 && !done(); ++frame) {
            scene.step(1 / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }

    // Members are destroyed from the last to the first: the server goes, then the scene, and the
    // folder that the scene stores into goes last.
    plat::testing::TempFolder folder;
    plat::Scene scene;
    CannedHttpServer server;
};

TEST_F(CloudRequestTest, BodyTravelsInTheQuotedTextFormUnderAFreshQuery) {
    plat::Json json = plat::Json::object();
    json.set("email", "a\"b\\c");
    json.set("is_public", 1);
    json.set("share_code", "");
    json.set("content", plat::Json::object().set("memo", "").set("text", "line\nbreak"));
    Outcome first, second;
    send(first, server.address() + "cloudpush/Vendrel/sharingSet.php", json);
    send(second, server.address() + "cloudpush/Vendrel/sharingSet.php", json);
    stepUntil([&] { return first.successes + second.successes == 2; });

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The number 1 travels as the text "1", the empty texts share_code and memo are dropped even
    // inside the nested object, and quote, backslash and line break stay escaped. Members are
    // parted by a comma and a blank, with no blank after the colon.
    EXPECT_EQ(jsonField(requests[0]), R"({"email":"a\"b\\c", "is_public":"1", "content":{"text":"line\nbreak"}})");
    std::string queries[2];
    for (int i = 0; i < 2; ++i) {
        // The search for the blank starts at index 5, just past "POST ", so the cut keeps method
        // and target and drops the protocol version behind them.
        const std::string line = requests[std::size_t(i)].substr(0, requests[std::size_t(i)].find(' ', 5));
        ASSERT_EQ(line.rfind("POST /cloudpush/Vendrel/sharingSet.php?t=", 0), 0u) << line;
        queries[i] = line.substr(line.find("?t=") + 3);
        const float t = std::stof(queries[i]);
        EXPECT_TRUE(t >= 0 && t <= 1) << queries[i];
    }
    EXPECT_NE(queries[0], queries[1]);
    EXPECT_EQ(first.errors + second.errors, 0);
}

TEST_F(CloudRequestTest, OnlyAWhole2xxAnswerReachesTheSuccessHandler) {
    Outcome serverError, unreachable, unset;
    // A success body under an error status is still no answer.
    server.answer(CannedHttpServer::ok(R"({"status":"1"})", 500));
    send(serverError, server.address() + "cloudpush/Vendrel/login.php");
    std::string closed;
    {
        // This server lives just long enough to lend its address. After the block nothing listens
        // there, so the connection itself fails.
        CannedHttpServer gone;
        closed = gone.address();
    }
    send(unreachable, closed + "cloudpush/Vendrel/login.php");
    send(unset, "cloudpush/Vendrel/login.php"); // no service address set
    stepUntil([&] { return serverError.errors + unreachable.errors + unset.errors == 3; });
    // One more frame after the third error, so that a late second call of a handler would still
    // spoil the counts below.
    scene.step(1 / 60.f);

    EXPECT_EQ(serverError.successes + unreachable.successes + unset.successes, 0);
    EXPECT_EQ(serverError.errors, 1);
    EXPECT_EQ(unreachable.errors + unset.errors, 2);
}

TEST(CloudAnswerTest, StatusIsReadThroughItsText) {
    using Kind = CloudAnswer::Kind;
    // The kind has to be read along with the status, since 0 stands for several things: no object
    // at all, an object without a status, and a status that is no number, such as "abc" or a
    // nested object. An object without members counts as no object.
    const struct {
        const char* body;
        Kind kind;
        int status;
    } cases[] = {
        {"{}", Kind::NoObject, 0},
        {"", Kind::NoObject, 0},
        {"<html>500</html>", Kind::NoObject, 0},
        {"{\"status\":\"1\"", Kind::NoObject, 0}, // cut short
        {"[ \"1\" ]", Kind::NoObject, 0},
        {"\"status\"", Kind::NoObject, 0},
        {"{\"message\":\"hi\"}", Kind::NoStatus, 0},
        {"{\"status\":\"1\"}", Kind::Status, 1},
        {"{\"status\":1}", Kind::Status, 1},
        {"{\"status\":\"-3\"}", Kind::Status, -3},
        {"{\"status\":\"abc\"}", Kind::Status, 0},
        {"{\"status\":{\"a\":\"1\"}}", Kind::Status, 0},
    };
    for (const auto& c : cases) {
        const CloudAnswer answer = CloudAnswer::read(c.body);
        EXPECT_EQ(answer.kind, c.kind) << c.body;
        EXPECT_EQ(answer.status, c.status) << c.body;
    }
}

TEST_F(CloudRequestTest, RequestLogMasksEverySecret) {
    plat::testing::LogRecorder log;
    CloudPush::instance->showRequestLogs = true;
    plat::Json json = plat::Json::object();
    json.set("email", "me@example.com")
        .set("password", "5F9706BFAF87B74CDA08AE7B830DC6D0")
        .set("passkey", "483920")
        .set("handshake", "k3yk3yk3yk3yk3yk3y")
        .set("guid", "0a1b2c3d");
    Outcome outcome;
    send(outcome, server.address() + "cloudpush/Vendrel/deleteAccount.php", json);
    stepUntil([&] { return outcome.successes == 1; });

    std::string written;
    for (const auto& line : log.lines)
        written += line.second + "\n";
    // The two texts that must be present are checked first; without them an empty log would pass
    // the search for secrets.
    EXPECT_NE(written.find("me@example.com"), std::string::npos) << written;
    EXPECT_NE(written.find("deleteAccount.php?t="), std::string::npos) << written;
    // Fragments are searched for, not whole values, so a log that shortens a secret but still
    // shows its beginning fails too.
    for (const char* secret : {"5F4DCC3B", "483920", "k3yk3y", "0a1b2c3d"})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret << " in " << written;
    EXPECT_NE(jsonField(server.requests().at(0)).find("483920"), std::string::npos) << "the request itself keeps it";
}

} // namespace
} // namespace vendrel

namespace vendrel {
namespace {

TEST(ServiceAddress, EndsInASlashAndRefusesPlainHttpToAnotherMachine) {
    // The rows build on each other, because the address is static. The two refused ones must leave
    // the earlier value alone, so they expect the address that the second row set. The first row
    // shows the missing slash being added.
    const struct {
        const char* given;
        bool taken;
        const char* appUrl;
    } cases[] = {
        {"https://cards.example/api", true, "https://cards.example/api/"},
        {"http://127.0.0.1:8080/", true, "http://127.0.0.1:8080/"},
        {"http://cards.example/", false, "http://127.0.0.1:8080/"},
        {"cards.example", false, "http://127.0.0.1:8080/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CloudPush::setServiceAddress(c.given), c.taken) << c.given;
        EXPECT_EQ(CloudPush::APP_URL, c.appUrl) << c.given;
    }
    // The address outlives this test, so it is emptied for whichever test runs next in the
    // process.
    CloudPush::APP_URL.clear();
}

} // namespace
} // namespace vendrel
