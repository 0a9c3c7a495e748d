// HttpClient: the app's web requests over libcurl's multi interface, moved on a thread of their own.
#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "platform/scene/Component.h"

namespace plat {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// What a GET to a file accepts: at most `maxBytes`, within `deadlineSeconds` overall (0: no deadline beyond the
// stall time-out), and only when `accepts` (when set) takes the file's first bytes (up to 16, fewer for a shorter
// file). Anything else fails and leaves the target as it was.
struct HttpFileLimits {
    std::size_t maxBytes = std::size_t(1) << 30;
    long deadlineSeconds = 0;
    std::function<bool(std::string_view head)> accepts;
};

// One file of a multipart upload: sent under the form field `field` with the file name `fileName`.
struct HttpFilePart {
    std::string field;
    std::filesystem::path file;
    std::string fileName;
};

// Lives on one object of the scene. The transfers run on the client's own thread, as fast as the peer allows and
// never paced by frames; each request finishes in the first phase of a later frame on the main thread, never inside
// the call that starts them, and a routine awaits the returned request. Plain http goes only to loopback hosts,
// everything else must be https with a verified certificate, and redirects are not followed. Without a client in the
// scene (or with an address that is not allowed) a request finishes at once as a connection error.
class HttpClient : public Component {
public:
    static inline HttpClient* instance = nullptr;

    // A POST whose body is the fields in application/x-www-form-urlencoded form, UTF-8.
    static std::shared_ptr<HttpRequest> postForm(const std::string& url, const HttpFields& fields);
    // The same with the body already in that form (each name and value through `escape`).
    static std::shared_ptr<HttpRequest> postEncodedForm(const std::string& url, std::string body);
    // A multipart/form-data POST of text fields and files.
    static std::shared_ptr<HttpRequest> postMultipart(const std::string& url, const HttpFields& fields,
                                                      const std::vector<HttpFilePart>& files);
    // A GET whose answer is written to `file`: into a temporary file beside it (named as the start-up sweep knows
    // temporary files), renamed over it only when the whole answer arrived with a success status within the
    // limits, so a failed download never leaves a broken file.
    static std::shared_ptr<HttpRequest> getToFile(const std::string& url, const std::filesystem::path& file,
                                                  HttpFileLimits limits = {});

    // The text percent-encoded for one segment of an address's path or query.
    static std::string escape(const std::string& text);

    // Requests started and not yet finished.
    std::size_t inFlight() const;

    // Whether the address may be requested: https, or http to 127.0.0.0/8, ::1 or localhost.
    static bool isAllowedAddress(const std::string& url);

    HttpClient();
    ~HttpClient() override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    struct Transfer;
    static std::shared_ptr<HttpRequest> start(std::unique_ptr<Transfer> transfer);
    static std::shared_ptr<HttpRequest> failedAtOnce(const std::string& why);
    void pump();           // main thread: hands finished transfers to their requests
    void run();            // the transfer thread
    void landFiles();      // a landing thread
    void stopTransfers();
    void finished(Transfer* transfer);
    static void finish(Transfer& transfer, int code); // on the transfer thread
    static void land(Transfer& transfer);             // on a landing thread

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_; // main thread: every transfer not yet handed over
    std::mutex mutex_;                                 // guards the fields below
    std::condition_variable landingWanted_;
    std::deque<Transfer*> added_;             // to start on the thread, in order
    std::vector<Transfer*> finished_;         // done, for the main thread
    std::deque<Transfer*> landing_;           // downloaded files to flush and rename
    bool stopping_ = false;
    std::thread thread_;
    // A downloaded file is flushed to disk before it replaces the old one, which waits for the disk: done here, the
    // transfer thread goes on moving the other files meanwhile, and flushes made together share the disk's commits.
    std::vector<std::thread> landingThreads_;
};

} // namespace plat
