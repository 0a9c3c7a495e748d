// The library sync as a person meets it: the app paced at 60 frames a second as the window paces it, against the
// test service on loopback, beside curl moving the same bytes to the same service; and the service under 200
// clients at once. Prints RATIO lines.
//   SYNC_BENCH_CARDS (default 100000), SYNC_BENCH_PHOTOS (200), SYNC_BENCH_ROUNDS (5) of the app and curl, each
//   figure the median of the rounds; SYNC_BENCH_1M=1 to add the 1,000,000-card frame check (SYNC_BENCH_1M_ROUNDS,
//   3), SYNC_BENCH_LOAD_SECONDS (60) for the load part.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BenchSupport.h"
#include "cloud/CloudPush.h"
#include "model/SaveData.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/GameObject.h"
#include "platform/store/DataFolder.h"
#include "platform/store/FileWriter.h"
#include "testing/Harness.h"
#include "tests/support/TempFolder.h"
#include "tools/cloud-server/CloudServer.h"
#include "ui/messages/ErrorMessageUI.h"

namespace {

using Clock = std::chrono::steady_clock;
using vendrel::CloudPush;

// About 16.67 ms. Device::frame paces by it, and the worst-frame ratios divide by it, so 1.0 means
// the slowest frame just fits.
constexpr double frameBudgetMs = 1000.0 / 60.0;
// Every account here shares this password. The app is given it as it stands, while the curl and
// load requests send its getMD5Hash.
constexpr const char* password = "secret1";

// An unset or empty variable gives the fallback. Text that does not begin with a number reads as
// 0, which is why main clamps the round counts to at least 1.
long setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Sorts its own copy, so the caller's order stays. An even count takes the upper middle value: of
// 4 values, index 2. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A library of `cards` cards in folders of 500; every tenth card shows one of the photos.
std::string library(long cards, long photos) {
    std::string text = "{\"folders\":[ ";
    for (long card = 0; card < cards; ++card) {
        // Card 0 only opens a folder. Card 500 first closes Folder 0 with "]}," and then opens
        // Folder 1. The other cards get a comma instead, so the first card of a folder has none
        // before it.
        if (card % 500 == 0)
            text += std::string(card ? "]}," : "") + "{\"name\":\"Folder " + std::to_string(card / 500) +
                    "\",\"staticID\":\"s" + std::to_string(card / 500) + "\",\"subfolders\":[],\"cards\":[";
        else
            text += ',';
        text += "{\"front\":\"word " + std::to_string(card) + "\",\"back\":\"\xE5\x8D\x98\xE8\xAA\x9E\",\"memo\":\"m\"," +
                "\"colorID\":3,\"langF\":\"en-US\",\"langB\":\"ja-JP\"";
        // The division comes before the remainder: with 200 photos, card 2010 gives 201 % 200 and
        // shows p1.png. The test for photos keeps the remainder from dividing by zero when the
        // library is made without any.
        if (card % 10 == 0 && photos > 0)
            text += ",\"imageUriF\":\"p" + std::to_string(card / 10 % photos) + ".png,0,0,1,0\"";
        text += "}";
    }
    // The last folder is still open here, unless there were no cards and none was ever opened.
    return text + (cards ? "]}" : "") + " ]}";
}

// Each file is the 8-byte PNG signature and 100 KiB of filler, 102,408 bytes in all, so it has a
// PNG's start but no picture in it. The names match the imageUriF values that library() writes.
void writePhotos(const std::filesystem::path& folder, long photos) {
    std::filesystem::create_directories(folder / "photos");
    const std::string bytes = std::string("\x89PNG\r\n\x1a\n") + std::string(100 << 10, 'x');
    for (long i = 0; i < photos; ++i)
        std::ofstream(folder / "photos" / ("p" + std::to_string(i) + ".png"), std::ios::binary) << bytes;
}

// One device: the app on its own data folder, stepped at the window's pace; the slowest frame is kept.
struct Device {
    // The path is set before the app is built, so that the app starts on this device's folder.
    explicit Device(const std::filesystem::path& folder) {
        plat::DataFolder::setPath(folder);
        app.emplace(vendrel::testing::Harness::Options{.dataFolder = folder});
    }
    // Runs one frame: `inside` stands for what the person does in it, such as a tap, and its cost
    // counts as part of the frame. An empty function means a plain frame.
    void frame(const std::function<void()>& inside = {}) {
        // The harness waits for the file writer's pending saves before each step, as tests need; the window never
        // does (the writer's thread goes on beside the frames), so that wait is kept out of the frame's time.
        plat::FileWriter::flush();
        const auto start = Clock::now();
        if (inside)
            inside();
        app->step(1);
        // Taken before the sleep, so the pacing itself never counts as frame time.
        worstMs = std::max(worstMs, msSince(start));
        // Sleeps until a point counted from the frame's start, so a frame of 5 ms waits about 11.7
        // ms more. A frame over budget does not wait at all, and the next one starts late without
        // catching up.
        std::this_thread::sleep_until(start + std::chrono::microseconds(long(frameBudgetMs * 1000)));
    }
    // Tests `done` before each frame, so a condition that already holds returns true without a
    // step. False means the time ran out, and the caller decides what that means.
    bool runUntil(const std::function<bool()>& done, double seconds = 600) {
        const auto start = Clock::now();
        while (!done()) {
            if (msSince(start) > seconds * 1000)
                return false;
            frame();
        }
        return true;
    }
    // appSync takes the message box as the sign that a sync has ended, so a box left open from
    // before would end its wait at once.
    bool messageShown() const { return app->find("Canvas/Message box").activeInHierarchy(); }
    std::string message() const { return app->text("Canvas/Message box/container/Text message"); }
    void closeMessage() {
        if (vendrel::ErrorMessageUI::instance)
            vendrel::ErrorMessageUI::instance->close();
    }
    // Signs in and leaves the device ready to be timed: the sign-in's message is closed so that
    // messageShown() can wait for the next one, and a few frames let the app settle.
    void signIn(const std::string& email, bool create) {
        frame([&] {
            create ? CloudPush::instance->createAccount(email, password) : CloudPush::instance->login(email, password);
        });
        runUntil([&] { return CloudPush::instance->hasCredentials(); }, 30);
        closeMessage();
        for (int i = 0; i < 5; ++i)
            frame();
        // Forgets the slow frames of start-up and sign-in, so that worstMs covers only the sync
        // that follows.
        worstMs = 0;
    }

    // Optional because the harness must be built in the constructor's body, after the data
    // folder's path is set; a plain member would be built before it.
    std::optional<vendrel::testing::Harness> app;
    double worstMs = 0;
};

// ---- curl moving the same bytes

size_t keep(char* data, size_t size, size_t count, void* out) {
    // curl's write callback, which may be called many times for one answer. It has to return the
    // full byte count, since curl takes a smaller one as an error and ends the transfer.
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A GET written to a file as curl's "-o" writes it (not flushed to the disk), as the app keeps each media file.
bool curlGetToFile(const std::string& url, const std::filesystem::path& file) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    CURL* get = curl_easy_init();
    curl_easy_setopt(get, CURLOPT_URL, url.c_str());
    // With no write callback set, curl writes the body to this FILE itself.
    curl_easy_setopt(get, CURLOPT_WRITEDATA, out);
    const bool done = curl_easy_perform(get) == CURLE_OK;
    curl_easy_cleanup(get);
    // fclose stands first so that the file is closed even after a failed transfer. It also flushes
    // the buffer, so a write that fails only then still makes the result false.
    return std::fclose(out) == 0 && done;
}

// Sends one POST and returns the answer's body, which stays empty if nothing came back. When
// `mime` is given, `form` is ignored, and the caller still owns the mime and frees it afterwards.
// Each call makes its own handle, so no connection is carried over from one request to the next.
std::string curlPost(const std::string& url, const std::string& form, curl_mime* mime = nullptr) {
    CURL* easy = curl_easy_init();
    std::string answer;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    if (mime)
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
    else {
        // curl keeps only the pointer here and does not copy the text, so `form` must live until
        // the transfer is done. The size is passed as well, so curl need not look for the end of
        // the string.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(form.size()));
    }
    // A header name with nothing after the colon removes that header. Otherwise curl may send
    // "Expect: 100-continue" with a large body and hold the body back while it waits for the
    // service's reply.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
    curl_easy_perform(easy);
    // The list is still in use during the transfer, so it can be freed only after
    // curl_easy_perform.
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return answer;
}

// The service takes its JSON as one form field. It is escaped because a bare & or + in a card's
// text would split or change the field.
std::string cloudForm(const nlohmann::json& body) {
    return "json=" + plat::HttpClient::escape(body.dump());
}

// The upload's and the download's requests, one after the other, as curl sends them; milliseconds each.
std::pair<double, double> curlBaseline(const std::string& base, const std::string& email,
                                       const std::string& libraryText, const std::filesystem::path& photos,
                                       const std::filesystem::path& downloaded) {
    const std::string hash = CloudPush::getMD5Hash(password);
    curlPost(base + "cloudpush/Vendrel/createAccount.php", cloudForm({{"email", email}, {"password", hash}}));
    // The account and the upload's form are made before the clock starts, so parsing and escaping
    // the library do not count against curl.
    const std::string uploadForm = cloudForm(
        {{"email", email}, {"password", hash}, {"userdata", nlohmann::json::parse(libraryText)}});
    const auto guidOf = [&] {
        return nlohmann::json::parse(curlPost(base + "cloudpush/Vendrel/getOrCreateGuid.php",
                                              cloudForm({{"email", email}, {"password", hash}})))
            .value("guid", "");
    };

    const auto uploadStart = Clock::now();
    curlPost(base + "cloudpush/Vendrel/dataUpload.php", uploadForm);
    const std::string guid = guidOf();
    CURL* easy = curl_easy_init();
    curl_mime* mime = curl_mime_init(easy);
    curl_mimepart* field = curl_mime_addpart(mime);
    curl_mime_name(field, "guid");
    curl_mime_data(field, guid.c_str(), CURL_ZERO_TERMINATED);
    // The names sent are kept, so the download can ask for the same files without reading a list
    // out of the service's answer.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(photos)) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, "files[]");
        // Only the path is given here; curl reads the file while it sends. All the photos go in
        // one multipart request.
        curl_mime_filedata(part, entry.path().c_str());
        curl_mime_type(part, "application/octet-stream");
        names.push_back(entry.path().filename().string());
    }
    curlPost(base + "cloudstore/Uploader.php", "", mime);
    curl_mime_free(mime);
    curl_easy_cleanup(easy);
    const double uploadMs = msSince(uploadStart);

    const auto downloadStart = Clock::now();
    curlPost(base + "cloudpush/Vendrel/dataDownload.php", cloudForm({{"email", email}, {"password", hash}}));
    const std::string downloadGuid = guidOf();
    curlPost(base + "cloudstore/Downloader.php", "guid=" + downloadGuid);
    // The photos are fetched one at a time, each over a new handle. A failed fetch is reported but
    // does not stop the round.
    for (const std::string& name : names)
        if (!curlGetToFile(base + "cloudstore/" + downloadGuid + "/" + name, downloaded / name))
            std::fprintf(stderr, "sync_bench: curl did not fetch %s\n", name.c_str());
    return {uploadMs, msSince(downloadStart)};
}

// ---- the app

struct AppTimes {
    double uploadMs = 0, downloadMs = 0, worstFrameMs = 0;
};

// The first device uploads its library and photos; the second signs in to the same account and
// downloads them. Both times are wall time through paced frames, so they include the waits between
// frames, and the end of a sync is noticed only at a frame's edge.
AppTimes appSync(const std::string& base, long cards, long photos, const std::string& email) {
    AppTimes times;
    CloudPush::APP_URL = base;
    plat::testing::TempFolder first, second;
    plat::DataFolder::setPath(first.path());
    plat::DataFolder::writeFileAtomic(first.path() / "userdata", library(cards, photos));
    writePhotos(first.path(), photos);
    {
        // The block ends the first app before the second starts, since both would share the same
        // static instances and data folder path.
        Device device(first.path());
        device.signIn(email, true);
        const auto start = Clock::now();
        device.frame([] { CloudPush::instance->uploadData(); });
        if (!device.runUntil([&] { return device.messageShown(); }))
            std::fprintf(stderr, "sync_bench: the upload did not end\n");
        times.uploadMs = msSince(start);
        std::fprintf(stderr, "upload: %s (%.0f ms, worst frame %.1f ms)\n", device.message().c_str(), times.uploadMs,
                     device.worstMs);
        times.worstFrameMs = device.worstMs;
    }
    // The second device already holds a library of full size, so its frames carry the same load,
    // but no photos are written for it: those in its folder at the end came with the download.
    plat::DataFolder::writeFileAtomic(second.path() / "userdata", library(cards, photos));
    {
        Device device(second.path());
        device.signIn(email, false);
        const auto start = Clock::now();
        device.frame([] { CloudPush::instance->downloadData(); });
        // The download has two steps: the data arrives first, and the app then waits for a
        // confirmation. It is given in the next frame, so no person's thinking time is in the
        // figure.
        device.runUntil([] { return !CloudPush::instance->receivedData.empty(); });
        device.frame([] { CloudPush::instance->onConfirmation(); });
        if (!device.runUntil([&] { return device.messageShown(); }))
            std::fprintf(stderr, "sync_bench: the download did not end\n");
        times.downloadMs = msSince(start);
        // A default-made directory_iterator is the end, so this counts the entries in the folder.
        const auto landed = std::distance(std::filesystem::directory_iterator(second.path() / "photos"), {});
        if (landed != photos)
            std::fprintf(stderr, "sync_bench: %ld of %ld photos landed\n", long(landed), photos);
        std::fprintf(stderr, "download: %s (%.0f ms, worst frame %.1f ms)\n", device.message().c_str(),
                     times.downloadMs, device.worstMs);
        times.worstFrameMs = std::max(times.worstFrameMs, device.worstMs);
    }
    return times;
}

// ---- the service under load

struct Load {
    // `mixed` counts downloads whose userdata differs from what that client had just uploaded.
    // `errors` can grow by two for one answer: once for not being a JSON object and once for
    // lacking the status "1".
    long requests = 0, errors = 0, mixed = 0;
    double p50 = 0, p99 = 0;
};

// Each client sends its next request only after the last one is answered, so at most `clients`
// requests are open at once.
Load serviceLoad(const std::string& base, int clients, long seconds) {
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<long> errors{0}, mixed{0};
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // `c` is copied because the loop changes it while the threads start. The rest can be held
        // by reference, since all threads are joined before this function returns.
        threads.emplace_back([&, c] {
            const nlohmann::json account = {{"email", "load" + std::to_string(c) + "@example.org"},
                                            {"password", CloudPush::getMD5Hash(password)}};
            // Each thread gathers its own latencies and takes the lock once at the end, so the
            // clients never wait for one another while they are being timed.
            std::vector<double> mine;
            auto call = [&](const char* endpoint, const nlohmann::json& body) {
                const auto start = Clock::now();
                const std::string text = curlPost(base + "cloudpush/Vendrel/" + endpoint, cloudForm(body));
                mine.push_back(msSince(start));
                // With exceptions off, an answer that is not JSON gives a discarded value, which
                // is no object. A parse exception leaving the thread would end the whole program.
                const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
                if (!answer.is_object())
                    ++errors;
                return answer.is_object() ? answer : nlohmann::json::object();
            };
            call("createAccount.php", account);
            // The time is checked only between rounds, so a round begun just before the end still
            // runs all three of its requests.
            for (int round = 0; Clock::now() < end; ++round) {
                const nlohmann::json userdata = {
                    {"folders", {{{"name", account["email"].get<std::string>() + std::to_string(round)}}}}};
                nlohmann::json upload = account;
                upload["userdata"] = userdata;
                errors += call("login.php", account).value("status", "") != "1";
                errors += call("dataUpload.php", upload).value("status", "") != "1";
                const nlohmann::json back = call("dataDownload.php", account);
                errors += back.value("status", "") != "1";
                // Compared as JSON values, so spacing and key order do not matter. An answer
                // without userdata is not counted as mixed.
                mixed += back.contains("userdata") && back["userdata"] != userdata;
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& t : threads)
        t.join();
    Load load;
    load.requests = long(latencies.size());
    load.errors = errors;
    load.mixed = mixed;
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        load.p50 = latencies[latencies.size() / 2];
        // Of 1,000 sorted latencies this takes index 990, so 990 of them lie at or before it in
        // the order.
        load.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
    return load;
}

// ---- the service's memory for one large upload

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
long statusBytes(const std::string& field) {
    // A line reads like "VmRSS:    1234 kB". strtol skips the blanks and stops at the unit, and
    // the kernel's kB is 1,024 bytes, so this gives 1,263,616. A field that is not found gives 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":"))
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10) * 1024;
    return 0;
}

// How much the process's peak memory grows while the service takes one upload of `megabytes` (curl streams it from
// disk), as a share of the upload's size; nullopt when the peak cannot be reset or the upload fails.
std::optional<double> peakMemoryVsUpload(const std::string& base, const std::filesystem::path& folder, long megabytes) {
    // The service runs inside this process, so the process's own figures cover it, and curl's side
    // too. That is why the file is written in blocks and streamed: holding it whole here would
    // count as the service's memory.
    const std::string email = "memory@example.org", hash = CloudPush::getMD5Hash(password);
    curlPost(base + "cloudpush/Vendrel/createAccount.php", cloudForm({{"email", email}, {"password", hash}}));
    const std::string guid = nlohmann::json::parse(curlPost(base + "cloudpush/Vendrel/getOrCreateGuid.php",
                                                            cloudForm({{"email", email}, {"password", hash}})),
                                                   nullptr, false)
                                 .value("guid", "");
    const std::filesystem::path file = folder / "large.wav";
    {
        // The block closes the file, so everything is written out before its size is read.
        std::ofstream out(file, std::ios::binary);
        const std::string block(1 << 20, 'x');
        out << "RIFF";
        for (long i = 0; i < megabytes; ++i)
            out << block;
    }
    const long size = long(std::filesystem::file_size(file));
    // Writing 5 resets the kernel's peak mark, VmHWM, to the present resident size. Without that,
    // the peak could come from the sync rounds that ran before.
    if (!std::ofstream("/proc/self/clear_refs") || !(std::ofstream("/proc/self/clear_refs") << "5"))
        return std::nullopt;
    const long before = statusBytes("VmRSS");
    CURL* easy = curl_easy_init();
    curl_mime* mime = curl_mime_init(easy);
    curl_mimepart* field = curl_mime_addpart(mime);
    curl_mime_name(field, "guid");
    curl_mime_data(field, guid.c_str(), CURL_ZERO_TERMINATED);
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, "files[]");
    curl_mime_filedata(part, file.c_str());
    const std::string answer = curlPost(base + "cloudstore/Uploader.php", "", mime);
    curl_mime_free(mime);
    curl_easy_cleanup(easy);
    const long peak = statusBytes("VmHWM");
    std::printf("upload of %ld MB: peak memory %ld MB over %ld MB before; answer %s\n", size >> 20,
                (peak - before) >> 20, before >> 20, answer.c_str());
    // A refused upload might use hardly any memory and would look like a good figure, so it gives
    // none.
    if (nlohmann::json::parse(answer, nullptr, false).value("status", "") != "1")
        return std::nullopt;
    // A growth of 100 MB over an upload of 400 MB gives 0.25; a service that held the whole upload
    // in memory would come to 1 or more.
    return double(peak - before) / double(size);
}

} // namespace

int main() {
    bench::showOnlyWarnings();
    // Done before the service and the load's threads start, as curl's global set-up belongs before
    // other threads use it.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const long cards = setting("SYNC_BENCH_CARDS", 100000), photos = setting("SYNC_BENCH_PHOTOS", 200);
    // Declared before the server, so the server is destroyed first and its folder outlives it.
    plat::testing::TempFolder store, photoFolder;
    // The load's 200 clients all come from 127.0.0.1, and each may reconnect before its last connection is closed.
    vendrel::cloudserver::CloudServer server(store.path(), {.perAddress = 512});
    if (!server.start()) {
        std::fprintf(stderr, "sync_bench: the test service does not start\n");
        return 1;
    }
    // The request paths are joined to this directly, so it has to end in a slash.
    const std::string base = server.baseAddress();

    // Rounds of the app and curl one after the other, so both meet the same load; the medians are compared.
    writePhotos(photoFolder.path(), photos);
    // The same text that appSync writes for its devices, so both sides upload the same cards.
    const std::string libraryText = library(cards, photos);
    std::vector<double> appUpload, appDownload, worstFrame, curlUpload, curlDownload;
    for (long round = 0; round < std::max(1L, setting("SYNC_BENCH_ROUNDS", 5)); ++round) {
        const std::string suffix = std::to_string(round) + "@example.org";
        const AppTimes app = appSync(base, cards, photos, "app" + suffix);
        plat::testing::TempFolder curlFolder;
        const auto [upload, download] =
            curlBaseline(base, "curl" + suffix, libraryText, photoFolder.path() / "photos", curlFolder.path());
        std::printf("sync of %ld cards and %ld photos: app upload %.0f ms, curl %.0f ms; app download %.0f ms, curl"
                    " %.0f ms; worst frame %.1f ms\n",
                    cards, photos, app.uploadMs, upload, app.downloadMs, download, app.worstFrameMs);
        appUpload.push_back(app.uploadMs);
        appDownload.push_back(app.downloadMs);
        worstFrame.push_back(app.worstFrameMs);
        curlUpload.push_back(upload);
        curlDownload.push_back(download);
    }
    std::printf("worst frame of all rounds %.1f ms\n", *std::max_element(worstFrame.begin(), worstFrame.end()));
    // Above 1 the app is slower than curl: medians of 900 ms and 600 ms give 1.5.
    bench::RatioReporter::print("sync_upload_100k_vs_curl", median(appUpload) / median(curlUpload));
    bench::RatioReporter::print("sync_download_100k_vs_curl", median(appDownload) / median(curlDownload));
    bench::RatioReporter::print("sync_worst_frame_vs_budget_100k", median(worstFrame) / frameBudgetMs);
    if (setting("SYNC_BENCH_1M", 0)) {
        std::vector<double> millionWorst;
        // Run without photos, so the frames show the cost of the library's size alone.
        for (long round = 0; round < std::max(1L, setting("SYNC_BENCH_1M_ROUNDS", 3)); ++round)
            millionWorst.push_back(
                appSync(base, 1000000, 0, "million" + std::to_string(round) + "@example.org").worstFrameMs);
        std::printf("worst frame at 1,000,000 cards: %.1f ms of all rounds\n",
                    *std::max_element(millionWorst.begin(), millionWorst.end()));
        bench::RatioReporter::print("sync_worst_frame_vs_budget_1m", median(millionWorst) / frameBudgetMs);
    } else {
        // The ratio is still printed under its name, with no value, when the large check is off.
        bench::RatioReporter::print("sync_worst_frame_vs_budget_1m", std::nullopt);
    }

    // The load comes after the sync rounds, so its 200 clients do not slow the times compared
    // above.
    const Load load = serviceLoad(base, 200, setting("SYNC_BENCH_LOAD_SECONDS", 60));
    std::printf("service, 200 clients: %ld requests, %ld errors, %ld mixed, p50 %.1f ms, p99 %.1f ms\n", load.requests,
                load.errors, load.mixed, load.p50, load.p99);
    bench::RatioReporter::print("service_200_clients_p99_vs_1s", load.p99 / 1000.0);
    bench::RatioReporter::print("service_peak_memory_vs_upload",
                                peakMemoryVsUpload(base, photoFolder.path(), setting("SYNC_BENCH_UPLOAD_MB", 400)));
    // The exit code rests on the load's errors and mixed answers alone; a poor ratio does not
    // change it.
    return load.errors == 0 && load.mixed == 0 ? 0 : 1;
}
