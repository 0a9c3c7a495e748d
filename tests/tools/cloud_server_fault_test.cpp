// The test web service's fault knobs: each replaces the normal answer of its endpoint until the faults are cleared.
#include <chrono>

#include "tests/tools/CloudServerFixture.h"

namespace vendrel::cloudserver::testing {
namespace {

// Sets faults on a running server by endpoint name, sends ordinary requests and checks what the
// client receives. Faults stay until they are replaced or cleared, so tests clear them before
// checking that the service works normally again. Other tests cover the request counter and
// stopping the server while an answer is still waiting.
class CloudServerFault : public CloudServerFixture {
protected:
    const Json ann = {{"email", "ann@example.org"}, {"password", "5F9706BFAF87B74CDA08AE7B830DC6D0"}};
};

TEST_F(CloudServerFault, AnswersTheFaultInsteadOfDoingTheWork) {
    // The fault values are positional: HTTP status, raw body, forced status. An HTTP status of 0
    // leaves the answer at 200.
    struct Case {
        const char* name;
        Fault fault;
        int httpStatus;
        const char* body;
    } cases[] = {
        {"forced status", {0, std::nullopt, 7}, 200, R"({"status":"7"})"},
        {"raw body", {0, std::string("not json"), std::nullopt}, 200, "not json"},
        {"HTTP status alone", {500}, 500, ""},
        {"HTTP status with a body", {503, std::string("{}"), std::nullopt}, 503, "{}"},
    };
    for (const Case& c : cases) {
        // Each round replaces the endpoint's previous fault, so nothing has to be cleared in
        // between.
        server->setFault("createAccount.php", c.fault);
        auto res = postText("createAccount.php", ann.dump());
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.httpStatus) << c.name;
        EXPECT_EQ(res->body, c.body) << c.name;
    }
    server->clearFaults();
    EXPECT_EQ(status("login.php", ann), "-1"); // no faulted request made the account
    EXPECT_EQ(status("createAccount.php", ann), "1");
}

TEST_F(CloudServerFault, ADroppedOrShortAnswerFailsAtTheClient) {
    server->setFault("login.php", Fault{.dropConnection = true});
    auto dropped = postText("login.php", ann.dump());
    EXPECT_FALSE(dropped);

    server->setFault("login.php", Fault{.forcedStatus = 1, .shortBody = true});
    auto cut = postText("login.php", ann.dump());
    // The body ends early, which the client reports as a failed request instead of handing over
    // the part it got.
    EXPECT_FALSE(cut);

    server->clearFaults();
    EXPECT_EQ(status("login.php", ann), "-1"); // the service goes on answering
}

TEST_F(CloudServerFault, ADelayHoldsTheNormalAnswerBack) {
    server->setFault("createAccount.php", Fault{.delayMs = 300});
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(status("createAccount.php", ann), "1");
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(300));
}

TEST_F(CloudServerFault, AnEndpointsOwnFaultWinsOverTheOneForAll) {
    server->setFault("*", Fault{.forcedStatus = 9});
    server->setFault("login.php", Fault{.forcedStatus = 5});
    EXPECT_EQ(status("login.php", ann), "5");
    EXPECT_EQ(status("dataDownload.php", ann), "9");
    // The "*" fault also covers file fetches, not only the .php endpoints.
    EXPECT_EQ(client->Get("/cloudstore/0123/a.png")->body, R"({"status":"9"})");
}

TEST_F(CloudServerFault, CountsEveryRequestByItsLastPathPart) {
    server->setFault("login.php", Fault{.dropConnection = true});
    postText("login.php", "{}");
    server->clearFaults();
    postText("login.php", "{}");
    postText("createAccount.php", "{}");
    client->Get("/cloudstore/0123/photo.png");
    // The dropped request counts as well, which makes 2 with the one sent after clearing.
    EXPECT_EQ(server->requestCount("login.php"), 2);
    EXPECT_EQ(server->requestCount("createAccount.php"), 1);
    EXPECT_EQ(server->requestCount("photo.png"), 1);
    EXPECT_EQ(server->requestCount("dataUpload.php"), 0);
}

TEST_F(CloudServerFault, StopsPromptlyWhileAnAnswerIsDelayed) {
    server->setFault("login.php", Fault{.delayMs = 60000});
    std::thread waiting([&] { postText("login.php", ann.dump()); });
    // Gives the request time to reach the server, so that stop() meets an answer already being
    // delayed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto begin = std::chrono::steady_clock::now();
    server->stop();
    // The thread uses this test's members by reference, so it must end before the test does. It
    // can end early only if stop() cuts the 60-second delay short; the 5-second limit leaves room
    // for a slow machine.
    waiting.join();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

} // namespace
} // namespace vendrel::cloudserver::testing
