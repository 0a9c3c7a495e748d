// HttpClient: libcurl easy handles on one multi handle, moved by a thread of the client's own; the main thread only
// hands out finished requests.
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"

namespace plat {

namespace {

// An answer kept in memory is at most this large (a library of several million cards fits).
constexpr std::size_t maxBodyBytes = std::size_t(1) << 30;

// Requests moving at once, as many as a browser opens to one host; more wait their turn.
constexpr long maxConnections = 6;
// Threads that land downloaded files. Flushes made at the same time share the disk's commits, and one commit can take
// as long as several files take to arrive, so there are more of them than connections.
constexpr int landingThreads = 16;

// Called from the constructor and from isAllowedAddress, because the latter is static and may run
// before any client exists. The once_flag makes the repeated calls harmless.
void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A part the address does not have comes back as an empty string. The text belongs to curl, so it
// is copied before it is freed.
std::string urlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK)
        return {};
    std::string result(text);
    curl_free(text);
    return result;
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]")
        return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// Syncing a file does not by itself make a rename in its folder durable; the folder has to be
// synced as well. This is a best effort: a folder that cannot be opened is passed over. An empty
// path stands for the current directory.
void flushFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

struct HttpClient::Transfer {
    CURL* easy = curl_easy_init();
    std::string url;
    std::shared_ptr<HttpRequest> request = std::make_shared<HttpRequest>();
    std::string postFields;
    curl_mime* mime = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    // A GET to a file writes to `partial` beside `target` first, opened at the first bytes, so thousands of
    // downloads started at once do not hold thousands of open files while they wait for a connection.
    std::filesystem::path target, partial;
    std::FILE* out = nullptr;
    // The outcome, made on the transfer thread and given to `request` on the main thread.
    HttpRequest outcome;
    bool writeFailed = false;
    bool closedWhole = false; // the partial file was flushed and closed without an error
    HttpFileLimits limits;
    std::size_t written = 0;
    std::string head; // the file's first bytes, for `limits.accepts`

    bool openPartial() {
        // A fresh name each time, made here and only here (never through a link), so two downloads of one name
        // cannot write into each other; one that a killed run left is removed at the next start.
        partial = target.parent_path() / DataFolder::temporaryFileName(target.filename().string());
        const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (fd >= 0 && !out)
            ::close(fd);
        return out != nullptr;
    }

    ~Transfer() {
        if (out)
            std::fclose(out);
        if (!partial.empty()) { // not landed
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
        }
        curl_easy_cleanup(easy);
        curl_mime_free(mime);
        curl_slist_free_all(headers);
    }

    static size_t toBody(char* data, size_t size, size_t count, void* self) {
        Transfer& t = *static_cast<Transfer*>(self);
        std::string& body = t.outcome.body_;
        if (body.size() + count > maxBodyBytes)
            return 0; // curl ends the transfer with a write error
        body.append(data, count);
        return size * count;
    }
    static size_t toFile(char* data, size_t size, size_t count, void* self) {
        Transfer& t = *static_cast<Transfer*>(self);
        if (t.written + count > t.limits.maxBytes)
            return 0; // curl ends the transfer with a write error: the answer is too large
        if ((!t.out && !t.openPartial()) || std::fwrite(data, 1, count, t.out) != count) {
            t.writeFailed = true;
            return 0;
        }
        t.written += count;
        if (t.head.size() < 16)
            t.head.append(data, std::min(count, 16 - t.head.size()));
        return size * count;
    }
};

HttpClient::HttpClient() {
    initialiseCurl();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    stopTransfers();
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::awake() {
    instance = this;
    gameObject().scene().deliveryPhase.subscribe(this, &HttpClient::pump);
    thread_ = std::thread(&HttpClient::run, this);
    for (int i = 0; i < landingThreads; ++i)
        landingThreads_.emplace_back(&HttpClient::landFiles, this);
}

void HttpClient::onDestroy() {
    if (instance == this)
        instance = nullptr;
    stopTransfers();
    for (auto& transfer : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
        transfer->request->error_ = "the request was abandoned";
        transfer->request->result_ = HttpRequest::Result::ConnectionError;
    }
    transfers_.clear();
}

void HttpClient::stopTransfers() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    landingWanted_.notify_all();
    thread_.join();
    for (std::thread& thread : landingThreads_)
        thread.join();
    landingThreads_.clear();
}

void HttpClient::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    long moving = 0; // requests handed to curl and not yet done
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            // Requests wait here rather than inside curl, which looks at every waiting one each time a connection
            // ends: hundreds of files at once would cost that many looks per file.
            for (; !added_.empty() && moving < maxConnections; ++moving) {
                curl_multi_add_handle(multi, added_.front()->easy);
                added_.pop_front();
            }
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        bool ended = false;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            --moving;
            ended = true;
            finish(*transfer, code);
            if (transfer->target.empty()) {
                finished(transfer);
            } else {
                std::lock_guard lock(mutex_);
                landing_.push_back(transfer);
                landingWanted_.notify_one();
            }
        }
        // Sleeps until a socket is ready, a request is added, or curl's own timer is due; a request that ended may
        // make room for a waiting one at once.
        if (!ended)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

void HttpClient::landFiles() {
    for (;;) {
        Transfer* transfer = nullptr;
        {
            std::unique_lock lock(mutex_);
            landingWanted_.wait(lock, [this] { return stopping_ || !landing_.empty(); });
            if (stopping_)
                return; // what still waits is abandoned, and its partial file removed with its transfer
            transfer = landing_.front();
            landing_.pop_front();
        }
        land(*transfer);
        finished(transfer);
    }
}

void HttpClient::finished(Transfer* transfer) {
    std::lock_guard lock(mutex_);
    finished_.push_back(transfer);
}

std::size_t HttpClient::inFlight() const {
    return transfers_.size();
}

bool HttpClient::isAllowedAddress(const std::string& url) {
    initialiseCurl();
    CURLU* parsed = curl_url();
    bool allowed = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        const std::string scheme = urlPart(parsed, CURLUPART_SCHEME);
        allowed = scheme == "https" || (scheme == "http" && isLoopbackHost(urlPart(parsed, CURLUPART_HOST)));
    }
    curl_url_cleanup(parsed);
    return allowed;
}

std::string HttpClient::escape(const std::string& text) {
    // Letters, digits and "-._~" stay; every other byte is %XX. A table, since a whole library goes through here.
    static constexpr auto plain = [] {
        std::array<bool, 256> keep{};
        for (int c = 0; c < 256; ++c)
            keep[std::size_t(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                   c == '-' || c == '.' || c == '_' || c == '~';
        return keep;
    }();
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, three characters for each byte, cut to the real length at the end.
    // "a b" reserves 9 and keeps the 5 of "a%20b".
    out.resize(text.size() * 3);
    char* to = out.data();
    // The unsigned type matters: a UTF-8 byte above 127 would be a negative index where char is
    // signed. The two bytes C3 A9 become "%C3%A9".
    for (const unsigned char c : text) {
        if (plain[c]) {
            *to++ = char(c);
        } else {
            to[0] = '%';
            to[1] = hex[c >> 4];
            to[2] = hex[c & 15];
            to += 3;
        }
    }
    out.resize(std::size_t(to - out.data()));
    return out;
}

std::shared_ptr<HttpRequest> HttpClient::postForm(const std::string& url, const HttpFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += escape(name) + "=" + escape(value);
    }
    return postEncodedForm(url, std::move(body));
}

std::shared_ptr<HttpRequest> HttpClient::postEncodedForm(const std::string& url, std::string body) {
    auto transfer = std::make_unique<Transfer>();
    transfer->postFields = std::move(body);
    transfer->url = url;
    curl_easy_setopt(transfer->easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer->postFields.size()));
    curl_easy_setopt(transfer->easy, CURLOPT_POSTFIELDS, transfer->postFields.data());
    return start(std::move(transfer));
}

std::shared_ptr<HttpRequest> HttpClient::postMultipart(const std::string& url, const HttpFields& fields,
                                                       const std::vector<HttpFilePart>& files) {
    auto transfer = std::make_unique<Transfer>();
    transfer->mime = curl_mime_init(transfer->easy);
    for (const auto& [name, value] : fields) {
        curl_mimepart* part = curl_mime_addpart(transfer->mime);
        curl_mime_name(part, name.c_str());
        // The explicit length lets a value contain zero bytes, and curl takes a copy of the data.
        curl_mime_data(part, value.data(), value.size());
    }
    for (const HttpFilePart& file : files) {
        curl_mimepart* part = curl_mime_addpart(transfer->mime);
        curl_mime_name(part, file.field.c_str());
        // An unreadable file is reported here, before anything is sent; the Transfer's destructor
        // then frees the parts built so far. The contents are read during the transfer, so the
        // file must stay in place until the request is done.
        if (curl_mime_filedata(part, file.file.c_str()) != CURLE_OK)
            return failedAtOnce("cannot read the file to upload");
        // Set after curl_mime_filedata, which would otherwise put the local file's own name in its
        // place.
        curl_mime_filename(part, file.fileName.c_str());
        curl_mime_type(part, "application/octet-stream");
    }
    transfer->url = url;
    curl_easy_setopt(transfer->easy, CURLOPT_MIMEPOST, transfer->mime);
    return start(std::move(transfer));
}

std::shared_ptr<HttpRequest> HttpClient::getToFile(const std::string& url, const std::filesystem::path& file,
                                                   HttpFileLimits limits) {
    auto transfer = std::make_unique<Transfer>();
    transfer->target = file;
    transfer->url = url;
    if (limits.deadlineSeconds > 0)
        curl_easy_setopt(transfer->easy, CURLOPT_TIMEOUT, limits.deadlineSeconds);
    // An announced length over the cap ends the transfer before a byte is written.
    curl_easy_setopt(transfer->easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    transfer->limits = std::move(limits);
    curl_easy_setopt(transfer->easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(transfer->easy, CURLOPT_WRITEFUNCTION, &Transfer::toFile);
    return start(std::move(transfer));
}

std::shared_ptr<HttpRequest> HttpClient::start(std::unique_ptr<Transfer> transfer) {
    if (!instance)
        return failedAtOnce("no HTTP client in the scene");
    if (!isAllowedAddress(transfer->url))
        return failedAtOnce("only https, or plain http to this machine, may be requested");

    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // No overall time-out (a large library may take long), but a dead peer does not hold a request forever.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 60L);
    if (transfer->target.empty())
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::toBody);
    // Bodies go at once, without waiting for a "100 Continue" that not every service sends.
    transfer->headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());

    std::shared_ptr<HttpRequest> request = transfer->request;
    {
        std::lock_guard lock(instance->mutex_);
        instance->added_.push_back(transfer.get());
    }
    instance->transfers_.push_back(std::move(transfer));
    curl_multi_wakeup(static_cast<CURLM*>(instance->multi_));
    return request;
}

void HttpClient::pump() {
    std::vector<Transfer*> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (Transfer* transfer : finished) {
        auto owned = std::find_if(transfers_.begin(), transfers_.end(),
                                  [transfer](const std::unique_ptr<Transfer>& t) { return t.get() == transfer; });
        if (owned == transfers_.end())
            continue;
        HttpRequest& request = *transfer->request;
        request.responseCode_ = transfer->outcome.responseCode_;
        request.error_ = std::move(transfer->outcome.error_);
        request.body_ = std::move(transfer->outcome.body_);
        request.result_ = transfer->outcome.result_;
        transfers_.erase(owned);
    }
}

void HttpClient::finish(Transfer& transfer, int code) {
    HttpRequest& request = transfer.outcome;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &request.responseCode_);
    using Result = HttpRequest::Result;
    if (code == CURLE_OK) {
        // Only a 2xx status is an answer; a redirect is not followed, so it is no answer either.
        const bool answered = request.responseCode_ >= 200 && request.responseCode_ < 300;
        request.result_ = answered ? Result::Success : Result::ProtocolError;
        if (request.result_ == Result::ProtocolError)
            request.error_ = "HTTP/1.1 " + std::to_string(request.responseCode_);
    } else if (code == CURLE_WRITE_ERROR) {
        request.result_ = Result::DataProcessingError;
        request.error_ = transfer.writeFailed ? "cannot write the downloaded file" : "the answer is too large";
    } else if (code == CURLE_FILESIZE_EXCEEDED) {
        request.result_ = Result::DataProcessingError;
        request.error_ = "the answer is too large";
    } else {
        request.result_ = Result::ConnectionError;
        request.error_ = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(CURLcode(code));
    }
    // Sent; a large body is not left for the main thread to free.
    std::string().swap(transfer.postFields);
    if (transfer.target.empty())
        return;
    if (request.result_ == Result::Success && transfer.limits.accepts && !transfer.limits.accepts(transfer.head)) {
        request.result_ = Result::DataProcessingError;
        request.error_ = "the answer is not the kind of file expected";
    }
    if (request.result_ == Result::Success && !transfer.out)
        transfer.openPartial(); // an empty answer is an empty file
    // Closed here, so files waiting to land hold no open file each.
    if (transfer.out) {
        const bool written = std::fflush(transfer.out) == 0;
        transfer.closedWhole = std::fclose(transfer.out) == 0 && written;
        transfer.out = nullptr;
    }
}

void HttpClient::land(Transfer& transfer) {
    // Only a whole successful answer replaces the file; anything else leaves the old one untouched.
    HttpRequest& request = transfer.outcome;
    using Result = HttpRequest::Result;
    bool complete = request.result_ == Result::Success && transfer.closedWhole;
    if (complete) {
        const int fd = ::open(transfer.partial.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        complete = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    std::error_code error;
    if (complete)
        std::filesystem::rename(transfer.partial, transfer.target, error);
    if (!complete || error) {
        std::filesystem::remove(transfer.partial, error);
        if (request.result_ == Result::Success) {
            request.result_ = Result::DataProcessingError;
            request.error_ = "cannot write the downloaded file";
        }
    } else {
        flushFolder(transfer.target.parent_path());
    }
    transfer.partial.clear();
}

// The returned request is already done and never enters transfers_, so this works without a
// client.
std::shared_ptr<HttpRequest> HttpClient::failedAtOnce(const std::string& why) {
    Log::warning("web request not sent: " + why);
    auto request = std::make_shared<HttpRequest>();
    request->result_ = HttpRequest::Result::ConnectionError;
    request->error_ = why;
    return request;
}

} // namespace plat
