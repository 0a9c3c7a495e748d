// The test web service under clients that connect and then dawdle: a request's headers must arrive by a deadline,
// one address holds only so many connections, and everybody else goes on being served meanwhile.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>

#include "tests/tools/CloudServerFixture.h"

namespace vendrel::cloudserver::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A raw connection to the service from a loopback address of its own choosing: all of 127/8 reaches 127.0.0.1.
class RawConnection {
public:
    RawConnection(const char* from, uint16_t port) : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, from, &address.sin_addr);
        connected = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        address.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        connected = connected && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { close(fd); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void send(std::string_view bytes) { (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // What the service sent until it closed the connection, or nullopt when it is still open after `wait`.
    std::optional<std::string> answerWithin(milliseconds wait) {
        std::string answer;
        const auto end = Clock::now() + wait;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
            if (poll(&p, 1, int(std::max<long>(left, 0))) <= 0)
                return std::nullopt;
            char buffer[4096];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return answer; // the end, or a reset
            answer.append(buffer, std::size_t(n));
        }
    }

    const int fd;
    bool connected = false;
};

class CloudServerConnections : public CloudServerFixture {
protected:
    const Json ann = {{"email", "ann@example.org"}, {"password", "5F4DCC3B5AA765D61D8327DEB882CF99"}};

    std::vector<std::unique_ptr<RawConnection>> connect(const char* from, int count) {
        std::vector<std::unique_ptr<RawConnection>> connections;
        for (int i = 0; i < count; ++i) {
            connections.push_back(std::make_unique<RawConnection>(from, server->port()));
            EXPECT_TRUE(connections.back()->connected) << from;
        }
        return connections;
    }
    // Sign-in, upload and download of one account, each of which must be answered within a second; the slowest.
    milliseconds syncRound(int round) {
        Json upload = ann;
        upload["userdata"] = {{"folders", {{{"name", "round " + std::to_string(round)}}}}};
        milliseconds slowest{0};
        for (const auto& [endpoint, body] :
             {std::pair{"login.php", ann}, std::pair{"dataUpload.php", upload}, std::pair{"dataDownload.php", ann}}) {
            const auto begin = Clock::now();
            EXPECT_EQ(status(endpoint, body), "1") << endpoint << " in round " << round;
            slowest = std::max(slowest, std::chrono::duration_cast<milliseconds>(Clock::now() - begin));
        }
        return slowest;
    }
};

TEST_F(CloudServerConnections, ClientsDrippingTheirHeadersNeitherStarveOthersNorOutlastTheDeadline) {
    serveWith({.perAddress = 64, .headerDeadline = milliseconds(1000)});
    client->set_read_timeout(3, 0);
    ASSERT_EQ(signUp("ann@example.org"), "1");

    // Far more connections than cores, each a byte of a header line every 100 ms: never idle long enough for a
    // time-out on any single read. Accepted as fast as they come, without waiting out a SYN retransmission.
    const auto connecting = Clock::now();
    auto slow = connect("127.0.0.2", 60);
    EXPECT_LT(Clock::now() - connecting, milliseconds(500));
    for (auto& c : slow)
        c->send("POST /cloudpush/Vendrel/login.php HTTP/1.1\r\n");
    std::atomic<bool> dripping = true;
    std::thread drip([&] {
        const std::string_view line = "X-Slow: y\r\n";
        for (std::size_t i = 0; dripping; ++i, std::this_thread::sleep_for(milliseconds(100)))
            for (auto& c : slow)
                c->send(line.substr(i % line.size(), 1));
    });

    const auto begin = Clock::now();
    milliseconds slowest{0};
    for (int round = 0; Clock::now() - begin < milliseconds(2500); ++round)
        slowest = std::max(slowest, syncRound(round));
    dripping = false;
    drip.join();
    EXPECT_LT(slowest, milliseconds(1000));

    // Well past the deadline now: the service has given up on every one of them.
    int open = 0;
    for (auto& c : slow)
        open += !c->answerWithin(milliseconds(200));
    EXPECT_EQ(open, 0);
}

TEST_F(CloudServerConnections, AFloodOfHeadersEndsTheConnectionLongBeforeTheDeadline) {
    // Each header line is short, but a megabyte of them would be held in memory as they come.
    RawConnection flood("127.0.0.5", server->port());
    flood.send("POST /cloudpush/Vendrel/login.php HTTP/1.1\r\n");
    std::string headers;
    for (int i = 0; i < 100000; ++i)
        headers += "X-" + std::to_string(i) + ": y\r\n";
    flood.send(headers);
    EXPECT_TRUE(flood.answerWithin(milliseconds(2000)));
    EXPECT_EQ(signUp("ann@example.org"), "1");
}

TEST_F(CloudServerConnections, AnAddressBeyondItsCapIsClosedAtOnceWhileOthersAreServed) {
    serveWith({.perAddress = 4});
    auto held = connect("127.0.0.3", 6);
    std::this_thread::sleep_for(milliseconds(300));
    int closed = 0;
    for (auto& c : held)
        closed += c->answerWithin(milliseconds(0)) == std::string();
    EXPECT_EQ(closed, 2);

    const std::string request = "GET /cloudstore/0123/a.png HTTP/1.1\r\nHost: x\r\n\r\n";
    RawConnection other("127.0.0.4", server->port());
    other.send(request);
    EXPECT_TRUE(other.answerWithin(milliseconds(1000)).value_or("").starts_with("HTTP/1.1 ")) << "another address";
    EXPECT_EQ(signUp("ann@example.org"), "1");

    // Once the held connections end, the address is welcome again.
    held.clear();
    std::string again;
    for (const auto end = Clock::now() + milliseconds(2000); Clock::now() < end && again.empty();) {
        RawConnection retry("127.0.0.3", server->port());
        retry.send(request);
        again = retry.answerWithin(milliseconds(500)).value_or("");
    }
    EXPECT_TRUE(again.starts_with("HTTP/1.1 "));
}

TEST_F(CloudServerConnections, BeyondTheWorkersAConnectionWaitsItsTurn) {
    serveWith({.workers = 2});
    auto idle = connect("127.0.0.6", 2);
    RawConnection waiting("127.0.0.7", server->port());
    waiting.send("GET /cloudstore/0123/a.png HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_FALSE(waiting.answerWithin(milliseconds(300))) << "answered with every worker busy";
    idle.clear();
    EXPECT_TRUE(waiting.answerWithin(milliseconds(2000)).value_or("").starts_with("HTTP/1.1 "));
}

} // namespace
} // namespace vendrel::cloudserver::testing
