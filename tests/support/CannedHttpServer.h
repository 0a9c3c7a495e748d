// A loopback HTTP server for client tests: takes each request whole, keeps it, and answers with fixed bytes (a full
// answer, an answer cut short, or nothing at all before closing).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace plat::testing {

// Serves scripted replies from one background thread, which takes connections one after another:
// read the request, pick the reply, record the request, send, close. The test's thread sets
// replies and reads the recorded requests, so those members are shared under the mutex. The
// listening socket and port are set before the thread starts. Destruction shuts the socket down to
// end the thread's loop and then joins it.
class CannedHttpServer {
public:
    CannedHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at zero, so the system picks a free one and getsockname reads it back;
        // tests running side by side do not collide.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~CannedHttpServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // The shutdown wakes a blocked accept, which fails and ends serve. A request still being
        // read is waited for, so clients must be done or closed by now.
        thread_.join();
    }
    CannedHttpServer(const CannedHttpServer&) = delete;
    CannedHttpServer& operator=(const CannedHttpServer&) = delete;

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // The bytes every later connection gets before it is closed ("" closes without an answer).
    void answer(std::string bytes) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(bytes);
    }
    // The bytes for requests whose path (before any query) ends in `pathEnd`, before the general answer.
    void answer(std::string pathEnd, std::string bytes) {
        std::lock_guard lock(mutex_);
        // Later entries win over earlier ones, and any match wins over the general answer,
        // whichever was set last.
        byPath_.emplace_back(std::move(pathEnd), std::move(bytes));
    }
    static std::string ok(const std::string& body, int status = 200) {
        // The length counts bytes, not characters: a body of "{}" gives 2.
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    // Each request as received: head and body.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0)
                return;
            // Read before taking the lock, so a slow client does not block answer() or requests().
            std::string request = readRequest(connection);
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                reply = answer_;
                // Stops at the query or the next space. "GET /a/b?x=1 HTTP/1.1" gives "GET /a/b";
                // the method stays in front, which does no harm as only the end is compared.
                const std::string path = request.substr(0, request.find_first_of("? ", request.find(' ') + 1));
                for (const auto& [end, bytes] : byPath_)
                    if (path.ends_with(end))
                        reply = bytes;
                // Recorded before the reply is sent, so a client that has its answer will find its
                // request in the list.
                requests_.push_back(std::move(request));
            }
            for (std::size_t sent = 0; sent < reply.size();) {
                // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client
                // that has hung up into an error return instead of a signal that kills the test.
                const ssize_t n = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += std::size_t(n);
            }
            ::close(connection);
        }
    }

    static std::string readRequest(int connection) {
        std::string text;
        char buffer[65536];
        // npos means the head is not complete yet, so the total length is unknown.
        std::size_t wanted = std::string::npos;
        while (wanted == std::string::npos || text.size() < wanted) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            text.append(buffer, std::size_t(n));
            const std::size_t headEnd = text.find("\r\n\r\n");
            if (wanted == std::string::npos && headEnd != std::string::npos)
                wanted = headEnd + 4 + contentLength(text.substr(0, headEnd));
        }
        return text;
    }

    static std::size_t contentLength(const std::string& head) {
        for (const char* name : {"Content-Length: ", "content-length: "}) {
            const std::size_t at = head.find(name);
            if (at != std::string::npos)
                return std::stoul(head.substr(at + std::string(name).size()));
        }
        // Without the header there is no body to wait for, and the request ends with its head.
        return 0;
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string answer_ = ok("{}");
    std::vector<std::pair<std::string, std::string>> byPath_;
    std::vector<std::string> requests_;
};

} // namespace plat::testing
