#include "tools/cloud-server/LimitedServer.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace vendrel::cloudserver {
namespace {

using Clock = std::chrono::steady_clock;

// The request line and headers together, far above what any real client sends. httplib limits each line but not
// their number, so without this a client could fill memory within the deadline with millions of short headers.
constexpr std::size_t MAX_HEADER_BYTES = 64 * 1024;

std::chrono::microseconds timeout(time_t sec, time_t usec) {
    return std::chrono::seconds(sec) + std::chrono::microseconds(usec);
}

// One end of a connection: its numeric address and port, empty and 0 when they cannot be told.
struct Endpoint {
    std::string address;
    int port = 0;
};

Endpoint socketName(int sock, bool peer) {
    sockaddr_storage name{};
    socklen_t size = sizeof name;
    auto* raw = reinterpret_cast<sockaddr*>(&name);
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if ((peer ? getpeername(sock, raw, &size) : getsockname(sock, raw, &size)) != 0 ||
        getnameinfo(raw, size, host.data(), host.size(), service.data(), service.size(),
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return {};
    return {host.data(), std::atoi(service.data())};
}

// A connection's socket for httplib, read through a buffer. Every wait for the socket ends at the read or write
// time-out, at halt, and, while the request's headers are still coming, at their deadline: a client cannot stretch
// its headers out by sending a byte now and then. The headers end, as a failed read, at MAX_HEADER_BYTES too.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int sock, Endpoint peer, int haltSignal, Clock::time_point headerDeadline,
                   Clock::duration readTimeout, Clock::duration writeTimeout)
        : sock(sock), peer(std::move(peer)), haltSignal(haltSignal), headerDeadline(headerDeadline),
          readTimeout(readTimeout), writeTimeout(writeTimeout) {}

    void headersRead() { headerDeadline.reset(); }

    bool is_readable() const override { return begin < end || waitFor(POLLIN); }
    bool is_writable() const override { return waitFor(POLLOUT); }

    ssize_t read(char* ptr, size_t size) override {
        if (!headerDeadline)
            return readBuffered(ptr, size);
        if (headerBytes == MAX_HEADER_BYTES)
            return -1;
        const ssize_t got = readBuffered(ptr, std::min(size, MAX_HEADER_BYTES - headerBytes));
        headerBytes += std::size_t(std::max<ssize_t>(got, 0));
        return got;
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!waitFor(POLLOUT))
            return -1;
        ssize_t sent;
        do
            sent = ::send(sock, ptr, size, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peer.address;
        port = peer.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        const Endpoint local = socketName(sock, false);
        ip = local.address;
        port = local.port;
    }
    socket_t socket() const override { return sock; }

private:
    ssize_t readBuffered(char* ptr, size_t size) {
        if (begin == end) {
            // Large reads (a body) go straight to the caller; the byte-wise reads of the headers come from the buffer.
            if (size >= buffer.size())
                return receive(ptr, size);
            const ssize_t got = receive(buffer.data(), buffer.size());
            if (got <= 0)
                return got;
            begin = 0;
            end = std::size_t(got);
        }
        const std::size_t n = std::min(size, end - begin);
        std::memcpy(ptr, buffer.data() + begin, n);
        begin += n;
        return ssize_t(n);
    }

    ssize_t receive(char* ptr, std::size_t size) {
        if (!waitFor(POLLIN))
            return -1;
        ssize_t got;
        do
            got = recv(sock, ptr, size, 0);
        while (got < 0 && errno == EINTR);
        return got;
    }

    // Whether the socket is ready for `events` (or has failed, which the next call then reports) before the wait
    // is over; false on time-out and once halted.
    bool waitFor(short events) const {
        Clock::time_point until = Clock::now() + (events == POLLIN ? readTimeout : writeTimeout);
        if (headerDeadline)
            until = std::min(until, *headerDeadline);
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0)
                return false;
            std::array<pollfd, 2> fds{{{sock, events, 0}, {haltSignal, POLLIN, 0}}};
            const int ready = poll(fds.data(), fds.size(), int(std::min<long>(left, 60000)));
            if (ready < 0 && errno != EINTR)
                return false;
            if (fds[1].revents != 0)
                return false;
            if (fds[0].revents != 0)
                return true;
        }
    }

    const int sock;
    const Endpoint peer;
    const int haltSignal;
    std::optional<Clock::time_point> headerDeadline;
    const Clock::duration readTimeout, writeTimeout;
    std::array<char, 16 * 1024> buffer; // left unset: only what was received is read
    std::size_t begin = 0, end = 0;     // the buffered bytes not yet read
    std::size_t headerBytes = 0;        // read so far of the request line and headers
};

// httplib's accept loop hands each accepted socket to its task queue. This one makes the hand-over at once, on the
// accepting thread, where the server admits or refuses the connection before it waits for a worker.
class AtOnce : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> handOver) override { handOver(); }
    void shutdown() override {}
};

} // namespace

LimitedServer::LimitedServer(ConnectionLimits limits)
    : limits(limits), haltSignal(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    new_task_queue = [] { return new AtOnce; };
}

LimitedServer::~LimitedServer() {
    ::close(haltSignal);
}

bool LimitedServer::serve() {
    eventfd_t pending = 0;
    eventfd_read(haltSignal, &pending); // clears a halt of an earlier run; fails harmlessly when there was none
    // httplib listens with a backlog of 5: a burst of connections would wait out the client's SYN retransmission
    // (a second or more) while the accept loop catches up. Listening again only widens the queue.
    ::listen(svr_sock_, SOMAXCONN);
    workers = std::make_unique<GrowingPool>(std::size_t(std::max(limits.workers, 1)));
    const bool listened = listen_after_bind();
    workers.reset(); // lets the connections still open finish (at once, when halted)
    return listened;
}

void LimitedServer::halt() {
    eventfd_write(haltSignal, 1);
    stop();
}

bool LimitedServer::process_and_close_socket(socket_t sock) {
    const auto accepted = Clock::now();
    Endpoint peer = socketName(sock, true);
    if (!admit(peer.address)) {
        ::close(sock);
        return false;
    }
    workers->enqueue([this, sock, peer = std::move(peer), accepted] {
        DeadlineStream stream(sock, peer, haltSignal, accepted + limits.headerDeadline,
                              timeout(read_timeout_sec_, read_timeout_usec_),
                              timeout(write_timeout_sec_, write_timeout_usec_));
        bool closedByClient = false;
        process_request(stream, true, closedByClient, [&stream](httplib::Request&) { stream.headersRead(); });
        leave(peer.address);
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
    });
    return true;
}

bool LimitedServer::admit(const std::string& address) {
    std::lock_guard lock(mutex);
    const auto it = open.find(address);
    if ((it == open.end() ? 0 : it->second) >= limits.perAddress)
        return false;
    ++open[address];
    return true;
}

void LimitedServer::leave(const std::string& address) {
    std::lock_guard lock(mutex);
    if (const auto it = open.find(address); it != open.end() && --it->second <= 0)
        open.erase(it);
}

} // namespace vendrel::cloudserver
