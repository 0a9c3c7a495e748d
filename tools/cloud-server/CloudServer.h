// A loopback web service that speaks the app's cloud protocol (account, library copy, media file store, folder
// sharing, post log), for tests and local use. It binds 127.0.0.1 only and can be told to misbehave per endpoint.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vendrel::cloudserver {

// What the next answers of one endpoint do instead of the normal answer, until the faults are cleared. Any knob but
// `delayMs` replaces the endpoint's work: the request changes nothing on the service.
struct Fault {
    int httpStatus = 0;                      // non-zero: answer with this HTTP status (body as below, else empty)
    std::optional<std::string> rawBody = {}; // answer exactly this body
    std::optional<int> forcedStatus = {};    // answer {"status":"N"} without doing anything
    int delayMs = 0;                         // wait before answering
    bool dropConnection = false;             // close the connection without an answer
    bool shortBody = false;                  // announce a longer Content-Length than is sent, then close
};

// How many connections the service holds and for how long, so that clients which connect and then dawdle cannot
// keep the others waiting. A connection counts until the service has closed it: a client that reconnects at once
// after an answer may briefly hold two.
struct ConnectionLimits {
    int perAddress = 16; // open connections from one client address; any beyond are closed at once, unread
    int workers = 128;   // connections served at once; any beyond wait for a worker in the order they came
    std::chrono::milliseconds headerDeadline{10000}; // from accepting a connection to the end of its request's headers
};

class CloudServer {
public:
    // Its SQLite file and file store live inside `storeDir`.
    explicit CloudServer(std::filesystem::path storeDir, ConnectionLimits limits = {});
    ~CloudServer(); // stops
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    bool start(uint16_t port = 0); // 0: any free port; false when the port cannot be bound or the store not opened
    void stop();
    uint16_t port() const;
    std::string baseAddress() const; // "http://127.0.0.1:<port>/"

    // endpoint as its path's last part, e.g. "login.php" or a stored file's name; "*" for all
    void setFault(const std::string& endpoint, Fault f);
    void clearFaults();

    std::string passkeyFor(const std::string& email) const; // the pass key the service would have mailed
    int requestCount(const std::string& endpoint) const;

    // The account deletion's handshake text. Taken from the environment variable VENDREL_HANDSHAKE at construction;
    // while it is empty every deletion is refused as a wrong handshake.
    void setHandshake(std::string handshake);
    // The post-log records received so far, oldest first: "snsGuid mplat splat" each.
    std::vector<std::string> postLog() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace vendrel::cloudserver
