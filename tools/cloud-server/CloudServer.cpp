// The test web service's HTTP side: routes, fault knobs and request counts, on cpp-httplib.
#include "tools/cloud-server/CloudServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <httplib.h>
#include <map>
#include <mutex>
#include <semaphore>
#include <sys/socket.h>
#include <thread>

#include "tools/cloud-server/CloudService.h"
#include "tools/cloud-server/FormBody.h"
#include "tools/cloud-server/LimitedServer.h"

namespace vendrel::cloudserver {
namespace {

// Turns HTTP requests into calls on CloudService and can spoil the answers on demand. The
// constructor registers the routes, start() binds the port and runs the listener on its own
// thread, and each routed request goes through Impl::handle, which counts it, looks up a fault and
// then either runs the normal work or fakes an answer. Handlers run on pool threads while a test
// calls the setters, so faults, counts and the stop flag share one mutex; it is released before
// the service is called, which has a lock of its own.
constexpr const char* HOST = "127.0.0.1";
constexpr std::size_t MAX_REQUEST_BYTES = std::size_t(512) << 20;

std::string lastPathPart(const std::string& path) {
    // Gives "login.php" for "/cloudpush/Vendrel/login.php". Without a slash, npos + 1 wraps to 0
    // and the whole text is returned.
    return path.substr(path.find_last_of('/') + 1);
}

// A fault that only sets a delay yields false, so the real work still runs after the wait. The
// optional fields count by presence: a raw body set to an empty string replaces the answer too.
bool replacesAnswer(const Fault& f) {
    return f.httpStatus != 0 || f.rawBody || f.forcedStatus || f.dropConnection || f.shortBody;
}

// Closes the accepted socket of one request under httplib's feet, so the client sees the connection end without a
// byte of answer. httplib keeps the descriptor and closes it itself; its own write then just fails.
void shutDownConnection(uint16_t serverPort, int clientPort) {
    std::error_code ec;
    // Searches the process's own open descriptors, because the handler is given no socket. If the
    // directory can't be opened, the error code makes the loop run zero times instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_in local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Skips descriptors that are not IPv4 sockets, and the listening socket, which has no
        // peer.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        // All accepted sockets share the server port, so the client's port is what singles out
        // this request.
        if (ntohs(local.sin_port) == serverPort && ntohs(peer.sin_port) == clientPort) {
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// The whole body of a request, read by the route itself; nullopt when it is larger than a request may be.
std::optional<std::string> wholeBody(const httplib::ContentReader& reader) {
    std::string body;
    const bool read = reader([&body](const char* data, std::size_t size) {
        if (body.size() + size > MAX_REQUEST_BYTES)
            return false;
        body.append(data, size);
        return true;
    });
    return read ? std::optional(std::move(body)) : std::nullopt;
}

} // namespace

struct CloudServer::Impl {
    Impl(const std::filesystem::path& storeDir, ConnectionLimits limits) : service(storeDir), http(limits) {}

    CloudService service;
    LimitedServer http;
    std::thread thread;
    uint16_t port = 0;

    mutable std::mutex mutex; // guards the fields below
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::string, Fault> faults;
    std::map<std::string, int> counts;

    // Far more connections may be open than there are cores, but only as many answers are worked out at once (the
    // password hash, the database): more would crowd each other off the cores and queue on the database's write lock.
    std::counting_semaphore<1024> answering{std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(), 2, 1024)};

    // Counts the request even when a fault will replace its answer. The fault is returned as a
    // copy and stays in the map, so it also hits later requests, and the caller works without the
    // lock.
    std::optional<Fault> takeRequest(const std::string& endpoint) {
        std::lock_guard lock(mutex);
        ++counts[endpoint];
        // The endpoint's own fault wins over the one set for "*".
        for (const std::string& key : {endpoint, std::string("*")}) {
            if (const auto it = faults.find(key); it != faults.end())
                return it->second;
        }
        return std::nullopt;
    }

    void wait(int ms) {
        std::unique_lock lock(mutex);
        // Waiting releases the mutex, so other requests go on meanwhile. The predicate ends the
        // wait at once if stop() has already run, and ignores spurious wake-ups.
        stopping.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped; });
    }

    // Every request passes here: it is counted, then answered by its fault or by `normal`.
    void handle(const httplib::Request& req, httplib::Response& res,
                const std::function<CloudService::Answer()>& normal) {
        const std::optional<Fault> fault = takeRequest(lastPathPart(req.path));
        if (fault && fault->delayMs > 0)
            wait(fault->delayMs);
        if (!fault || !replacesAnswer(*fault)) {
            const CloudService::Answer a = [&] {
                answering.acquire();
                struct Release {
                    std::counting_semaphore<1024>& s;
                    ~Release() { s.release(); }
                } release{answering};
                return normal();
            }();
            res.status = a.httpStatus;
            res.set_content(a.body, a.contentType.c_str());
            return;
        }
        if (fault->dropConnection) {
            shutDownConnection(port, req.remote_port);
            return;
        }
        std::string body = fault->rawBody        ? *fault->rawBody
                           : fault->forcedStatus ? "{\"status\":\"" + std::to_string(*fault->forcedStatus) + "\"}"
                           : fault->shortBody    ? std::string("{\"status\":\"1\"}")
                                                 : std::string();
        res.status = fault->httpStatus != 0 ? fault->httpStatus : 200;
        if (!fault->shortBody) {
            res.set_content(body, "application/json");
            return;
        }
        // Half of the body, then the connection ends: the announced length is never reached.
        res.set_content_provider(body.size() + 64, "application/json",
                                 [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                     sink.write(body.data(), body.size() / 2);
                                     return false;
                                 });
    }

    // An upload's fields: the media store id and the received files; whatever the service did not take is removed
    // with it.
    struct Upload {
        std::string guid;
        std::vector<CloudService::UploadedFile> files;
        ~Upload() {
            std::error_code ec;
            for (const CloudService::UploadedFile& file : files)
                std::filesystem::remove(file.received, ec);
        }
    };

    // Reads an upload's body, a multipart form or a url-encoded one with just the id; false when it is too large,
    // cut short or a file cannot be written.
    bool receive(const httplib::Request& req, const httplib::ContentReader& reader, Upload& upload) {
        if (!req.is_multipart_form_data()) {
            const std::optional<std::string> body = wholeBody(reader);
            upload.guid = body ? FormBody::field(*body, "guid").value_or("") : "";
            return body.has_value();
        }
        std::size_t total = 0;
        std::ofstream file;
        std::string* field = nullptr; // the text field being read, or none (a file, or a field nobody reads)
        bool written = true;
        const bool read = reader(
            [&](const httplib::MultipartFormData& part) {
                if (!finish(file))
                    return written = false;
                field = nullptr;
                if (part.name == "guid") {
                    field = &upload.guid;
                    upload.guid.clear();
                } else if (part.name == "files[]") {
                    const std::optional<std::filesystem::path> path = service.receivingFile();
                    if (!path)
                        return written = false;
                    upload.files.push_back({part.filename, *path});
                    file.open(*path, std::ios::binary | std::ios::trunc);
                }
                return true;
            },
            [&](const char* data, std::size_t size) {
                total += size;
                if (total > MAX_REQUEST_BYTES || (field && field->size() + size > 4096))
                    return false;
                if (field)
                    field->append(data, size);
                else if (file.is_open() && !file.write(data, std::streamsize(size)))
                    return written = false;
                return true;
            });
        return read && written && finish(file);
    }

    // Closes a received file, if one is open; false when it was not written whole.
    static bool finish(std::ofstream& file) {
        if (!file.is_open())
            return true;
        file.close();
        return !file.fail();
    }

    void route() {
        http.set_payload_max_length(MAX_REQUEST_BYTES);
        // One request a connection: an idle kept-alive connection would hold stop() back for its time-out.
        http.set_keep_alive_max_count(1);
        // A slow or silent client is dropped after a while instead of holding a worker.
        http.set_read_timeout(10);
        http.set_write_timeout(10);
        // The form is read here: the library's own form parser refuses anything over 8 KB.
        http.Post(R"(/cloudpush/Vendrel/([A-Za-z]+\.php))",
                  [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                      const std::optional<std::string> body = wholeBody(reader);
                      if (!body) {
                          res.status = 413;
                          return;
                      }
                      const std::string json = FormBody::field(*body, "json").value_or("");
                      handle(req, res, [&] { return service.cloudRequest(req.matches[1], json, req.remote_addr); });
                  });
        // Uploaded files go to disk as they arrive, so an upload costs its size in memory at most once.
        http.Post("/cloudstore/Uploader.php",
                  [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                      Upload upload;
                      if (!receive(req, reader, upload)) {
                          res.status = 413;
                          return;
                      }
                      handle(req, res, [&] { return service.uploadFiles(upload.guid, upload.files); });
                  });
        http.Post("/cloudstore/Downloader.php", [this](const httplib::Request& req, httplib::Response& res) {
            handle(req, res, [&] { return service.listFiles(req.get_param_value("guid")); });
        });
        http.Get(R"(/cloudstore/([^/]+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            handle(req, res, [&] { return service.storedFile(req.matches[1], req.matches[2]); });
        });
    }
};

CloudServer::CloudServer(std::filesystem::path storeDir, ConnectionLimits limits)
    : impl(std::make_unique<Impl>(storeDir, limits)) {
    impl->route();
}

CloudServer::~CloudServer() {
    stop();
}

bool CloudServer::start(uint16_t port) {
    if (impl->thread.joinable() || !impl->service.open())
        return false;
    // A client that goes away mid-answer must not end the whole process; httplib writes without MSG_NOSIGNAL.
    std::signal(SIGPIPE, SIG_IGN);
    const int bound = port == 0 ? impl->http.bind_to_any_port(HOST) : (impl->http.bind_to_port(HOST, port) ? port : -1);
    if (bound <= 0)
        return false;
    impl->port = uint16_t(bound);
    {
        std::lock_guard lock(impl->mutex);
        impl->stopped = false;
    }
    impl->thread = std::thread([this] { impl->http.serve(); });
    // Until the loop runs, a stop would not reach it and would wait for it forever.
    for (int waited = 0; !impl->http.is_running() && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void CloudServer::stop() {
    {
        std::lock_guard lock(impl->mutex);
        impl->stopped = true;
    }
    impl->stopping.notify_all();
    if (impl->thread.joinable()) {
        impl->http.halt();
        impl->thread.join();
    }
}

uint16_t CloudServer::port() const {
    return impl->port;
}

std::string CloudServer::baseAddress() const {
    return "http://" + std::string(HOST) + ":" + std::to_string(port()) + "/";
}

void CloudServer::setFault(const std::string& endpoint, Fault f) {
    std::lock_guard lock(impl->mutex);
    impl->faults[endpoint] = std::move(f);
}

void CloudServer::clearFaults() {
    std::lock_guard lock(impl->mutex);
    impl->faults.clear();
}

std::string CloudServer::passkeyFor(const std::string& email) const {
    return impl->service.passkeyFor(email);
}

int CloudServer::requestCount(const std::string& endpoint) const {
    std::lock_guard lock(impl->mutex);
    const auto it = impl->counts.find(endpoint);
    // An endpoint that was never requested gives 0. Counts are kept by exact last path part, so
    // "*" is not a total here.
    return it == impl->counts.end() ? 0 : it->second;
}

void CloudServer::setHandshake(std::string handshake) {
    impl->service.setHandshake(std::move(handshake));
}

std::vector<std::string> CloudServer::postLog() const {
    return impl->service.postLog();
}

} // namespace vendrel::cloudserver
