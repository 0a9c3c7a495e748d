// Library read and write at 1,000, 10,000 and 100,000 cards beside nlohmann-json's parse and dump of the same
// document, the library owner's start-up beside reading the same file and parsing it with simdjson, the stored
// document read into records beside simdjson's DOM parse alone of its text, and the peak
// memory of a loaded 100,000-card library. Saves go to a folder under the temporary
// folder (TMPDIR) and include the atomic write's flush, so "write" depends on that disk; "write_text" does not.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/LibraryMaker.h"
#include "model/LibraryDocument.h"
#include "model/SaveData.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SaveStore.h"
#include "platform/text/Json.h"
#include "platform/text/JsonStream.h"
#include "testing/Harness.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using bench::LibraryMaker;
using bench::makeTempFolder;
using vendrel::Card;
using vendrel::FolderList;

constexpr int sizes[] = {1000, 10000, 100000};
constexpr int largest = 100000;

std::map<int, std::string>& documents() {
    static std::map<int, std::string> made;
    return made;
}

// One scene holding the library owner, its data folder a fresh temporary one.
struct Owner {
    Owner() : folder(makeTempFolder()) {
        plat::DataFolder::setPath(folder);
        scene.load([&](plat::Scene& s) { data = &s.create("core").add<vendrel::SaveData>(); });
    }
    ~Owner() {
        data->finishSaving(); // the writer thread's last save lands before its folder goes
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    plat::Scene scene;
    vendrel::SaveData* data = nullptr;
};

Owner* theOwner = nullptr; // made in main, so it goes before the runtime's own statics

Owner& owner() {
    return *theOwner;
}

void readLibrary(benchmark::State& state, int cards) {
    const std::string& document = documents().at(cards);
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = document; // the store hands over its own text, which the reader decodes in place
        state.ResumeTiming();
        auto parsed = plat::JsonDocument::parse(std::move(text));
        owner().data->readData(parsed->root());
        benchmark::DoNotOptimize(owner().data->folders.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(document.size()));
}

void nlohmannParse(benchmark::State& state, int cards) {
    const std::string& document = documents().at(cards);
    for (auto _ : state) {
        nlohmann::json parsed = nlohmann::json::parse(document);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(document.size()));
}

void loadOwner(int cards) {
    auto parsed = plat::JsonDocument::parse(documents().at(cards));
    owner().data->readData(parsed->root());
}

// The whole save of one edit (a bookmark set or cleared on a card in the middle of the library) until the
// document is on disk: copy, text, write, flush and rename.
void writeLibrary(benchmark::State& state, int cards) {
    loadOwner(cards);
    const vendrel::FolderList& folders = owner().data->folders;
    vendrel::Card& edited = *folders[folders.size() / 2]->cards->front();
    owner().data->saveData(); // the first save after start-up writes every part
    owner().data->finishSaving();
    for (auto _ : state) {
        edited.bookmarked = !edited.bookmarked;
        owner().data->saveData();
        benchmark::DoNotOptimize(owner().data->finishSaving());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(documents().at(cards).size()));
}

// The first save after start-up, which writes the text of every part.
void firstSave(benchmark::State& state, int cards) {
    for (auto _ : state) {
        state.PauseTiming();
        loadOwner(cards);
        state.ResumeTiming();
        owner().data->saveData();
        benchmark::DoNotOptimize(owner().data->finishSaving());
    }
}

// What a save costs the main thread: the copy of the records and the hand-over to the writer thread.
void saveOnMainThread(benchmark::State& state, int cards) {
    loadOwner(cards);
    for (auto _ : state) {
        benchmark::DoNotOptimize(owner().data->saveData());
        state.PauseTiming();
        owner().data->finishSaving();
        state.ResumeTiming();
    }
}

// The baseline of the save: the same bytes written to one file and flushed, nothing else.
void rawWrite(benchmark::State& state, int cards) {
    const std::string& document = documents().at(cards);
    const fs::path file = owner().folder / "raw";
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (std::size_t at = 0; fd >= 0 && at < document.size();) {
            const ssize_t n = ::write(fd, document.data() + at, document.size() - at);
            if (n <= 0)
                std::abort();
            at += std::size_t(n);
        }
        if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0)
            std::abort();
    }
}

// The writer alone, without the file write, to tell the two apart.
void writeText(benchmark::State& state, int cards) {
    loadOwner(cards);
    for (auto _ : state) {
        std::string text = owner().data->getSaveDataString();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(documents().at(cards).size()));
}

void nlohmannDump(benchmark::State& state, int cards) {
    // Parsed here and freed at the end, so its many small blocks do not lie between the records of the others.
    const nlohmann::json parsed = nlohmann::json::parse(documents().at(cards));
    for (auto _ : state) {
        std::string text = parsed.dump();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(documents().at(cards).size()));
}

std::map<int, fs::path>& storedFolders() {
    static std::map<int, fs::path> folders;
    return folders;
}

// The stored library of each size, written once into a data folder of its own.
const fs::path& storedLibrary(int cards) {
    auto [it, made] = storedFolders().try_emplace(cards);
    if (made) {
        it->second = makeTempFolder();
        if (!plat::DataFolder::writeFileAtomic(it->second / "userdata", documents().at(cards)))
            std::abort();
    }
    return it->second;
}

// What start-up costs the library owner: a scene whose SaveData reads, parses and turns the stored file into
// records. The scene's teardown is left out.
void startup(benchmark::State& state, int cards) {
    const fs::path& folder = storedLibrary(cards);
    for (auto _ : state) {
        plat::DataFolder::setPath(folder);
        auto scene = std::make_unique<plat::Scene>();
        vendrel::SaveData* data = nullptr;
        scene->load([&](plat::Scene& s) { data = &s.create("core").add<vendrel::SaveData>(); });
        benchmark::DoNotOptimize(data->getTotalCards());
        state.PauseTiming();
        scene.reset();
        bench::settleFreedBlocks();
        state.ResumeTiming();
    }
    theOwner->scene.makeCurrent();
    plat::DataFolder::setPath(theOwner->folder);
}

// The baseline of start-up: the same file read and parsed, with every value in reach, by simdjson.
void simdjsonReadAndParse(benchmark::State& state, int cards) {
    const std::string file = (storedLibrary(cards) / "userdata").string();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::padded_string text;
        if (simdjson::padded_string::load(file).get(text))
            std::abort();
        simdjson::dom::element root;
        if (parser.parse(text).get(root))
            std::abort();
        benchmark::DoNotOptimize(root);
    }
}

// The document of the stored file read into records as start-up reads it: the file in pieces straight into
// records, with no tree of it in between. The records are freed outside the timing.
void load(benchmark::State& state, int cards) {
    const fs::path file = storedLibrary(cards) / "userdata";
    for (auto _ : state) {
        std::optional<plat::DataFolder::Reader> reader = plat::DataFolder::openToRead(file);
        if (!reader)
            std::abort();
        plat::JsonStream stream([&reader](char* into, std::size_t room) { return reader->read(into, room); });
        vendrel::LibraryDocument document;
        std::optional<FolderList> folders = document.readLibrary(stream);
        if (!folders || folders->empty())
            std::abort();
        state.PauseTiming();
        folders.reset();
        bench::settleFreedBlocks();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(documents().at(cards).size()));
}

// The baseline of the load: simdjson's DOM parse alone of the same file's text, which is already in memory.
void simdjsonParse(benchmark::State& state, int cards) {
    const simdjson::padded_string text(documents().at(cards));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root))
            std::abort();
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

long peakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// In a fresh process, so nothing of the benchmarks above is counted: the peak resident size reached while the
// library owner starts up and loads the stored document (file text, parsed tree and records all count), less
// the peak before it. Prints the growth in bytes and the number of cards loaded.
int loadAndReport(const char* folder) {
    long before = peakResidentKilobytes();
    plat::DataFolder::setPath(folder);
    plat::Scene scene;
    vendrel::SaveData* data = nullptr;
    scene.load([&](plat::Scene& s) { data = &s.create("core").add<vendrel::SaveData>(); });
    long after = peakResidentKilobytes();
    std::printf("%ld %zu\n", (after - before) * 1024, data->getTotalCards());
    return 0;
}

// One edit in the running app at 100,000 cards (a folder typed and added), frame by frame: the worst frame's
// time over the frame budget. The save's disk work is on the writer thread, so it is not in these frames.
void reportEditFrame() {
    using Clock = std::chrono::steady_clock;
    const fs::path folder = makeTempFolder();
    if (!plat::DataFolder::writeFileAtomic(folder / "userdata", documents().at(largest)))
        std::abort();
    double worst = 0;
    {
        vendrel::testing::Harness app({.dataFolder = folder});
        auto frame = [&](const std::function<void()>& run) {
            const auto start = Clock::now();
            run();
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        // Past the start-up's delayed first build of the folder list, so the idle frame is one at rest.
        for (int i = 0; i < 60; ++i)
            frame([&] { app.driver().step(1); });
        const double idle = frame([&] { app.driver().step(1); });
        const std::size_t roots = vendrel::SaveData::instance->folders.size();
        const std::string folders = "Canvas/Panels/Panel folders/";
        app.tap(folders + "Content/Button add folder");
        app.step(30);
        app.type(folders + "Popup new folder/panel/container/InputField name", "Edit");
        // A tap is two frames, press and release; the edit lands in one of them, so both count as one frame
        // (an upper bound by the idle frame's time).
        const double tap = frame([&] { app.tap(folders + "Popup new folder/panel/container/Button create"); });
        std::printf("idle frame %.1f ms, the tap's two frames %.1f ms\n", idle, tap);
        worst = tap;
        for (int i = 0; i < 10; ++i)
            worst = std::max(worst, frame([&] { app.driver().step(1); }));
        if (vendrel::SaveData::instance->folders.size() != roots + 1)
            worst = -1; // the edit did not happen: say so rather than report a fast frame
        vendrel::SaveData::instance->finishSaving();
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    std::printf("edit at 100k cards: worst frame %.1f ms\n", worst);
    bench::RatioReporter::print("edit_100k_worst_frame_vs_budget",
                                worst < 0 ? std::nullopt : std::optional<double>(worst / (1000.0 / 60)));
}

void reportPeakMemory() {
    fs::path folder = makeTempFolder();
    const std::string& document = documents().at(largest);
    if (!plat::DataFolder::writeFileAtomic(folder / "userdata", document))
        std::abort();
    int out[2];
    if (pipe(out) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = fs::read_symlink("/proc/self/exe").string(), flag = "--load-library", where = folder.string();
    char* argv[] = {self.data(), flag.data(), where.data(), nullptr};
    pid_t child = 0;
    bool spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned)
        waitpid(child, &status, 0);
    std::error_code ec;
    fs::remove_all(folder, ec);

    long long growth = 0;
    std::size_t cards = 0;
    if (!spawned || std::sscanf(answer.c_str(), "%lld %zu", &growth, &cards) != 2 || cards != std::size_t(largest)) {
        std::printf("RATIO peak_memory_vs_document_100k n/a\n");
        return;
    }
    std::printf("peak memory growth %.1f MB for a %.1f MB document of %zu cards\n", double(growth) / 1e6,
                double(document.size()) / 1e6, cards);
    std::printf("RATIO peak_memory_vs_document_100k %.2f\n", double(growth) / double(document.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--load-library")
        return loadAndReport(argv[2]);

    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    for (int cards : sizes) {
        documents()[cards] = vendrel::LibraryDocument::write(LibraryMaker(cards).make());
        std::string n = std::to_string(cards);
        // Ours first, so the records are not laid out in the holes of the baseline's many small blocks.
        using Run = void (*)(benchmark::State&, int);
        const std::pair<const char*, Run> runs[] = {{"read/", readLibrary},
                                                    {"write/", writeLibrary},
                                                    {"first_save/", firstSave},
                                                    {"raw_write/", rawWrite},
                                                    {"save_main_thread/", saveOnMainThread},
                                                    {"write_text/", writeText},
                                                    {"startup/", startup},
                                                    {"simdjson_read_and_parse/", simdjsonReadAndParse},
                                                    {"load/", load},
                                                    {"simdjson_parse/", simdjsonParse},
                                                    {"nlohmann_parse/", nlohmannParse},
                                                    {"nlohmann_dump/", nlohmannDump}};
        for (auto [name, run] : runs)
            benchmark::RegisterBenchmark((name + n).c_str(), run, cards)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
    }

    bench::RatioReporter reporter;
    auto made = std::make_unique<Owner>();
    theOwner = made.get();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    made.reset();
    for (const auto& [cards, folder] : storedFolders()) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string big = std::to_string(largest);
    auto ms = [&](const std::string& name) { return reporter.milliseconds(name + big); };
    bench::RatioReporter::print("read_vs_nlohmann_100k",
                                bench::RatioReporter::over(ms("nlohmann_parse/"), ms("read/")));
    // Text beside text: nlohmann's dump writes no file, so neither does the writer here; the save with its flush
    // beside a plain write and flush of the same bytes.
    bench::RatioReporter::print("write_vs_nlohmann_100k",
                                bench::RatioReporter::over(ms("nlohmann_dump/"), ms("write_text/")));
    bench::RatioReporter::print("save_vs_raw_write_100k", bench::RatioReporter::over(ms("write/"), ms("raw_write/")));
    bench::RatioReporter::print("save_main_thread_100k_vs_frame",
                                bench::RatioReporter::over(ms("save_main_thread/"), 1000.0 / 60));
    bench::RatioReporter::print("startup_100k_vs_read_and_parse",
                                bench::RatioReporter::over(ms("startup/"), ms("simdjson_read_and_parse/")));
    bench::RatioReporter::print("load_100k_vs_simdjson_parse",
                                bench::RatioReporter::over(ms("load/"), ms("simdjson_parse/")));
    reportEditFrame();
    std::fflush(stdout);
    reportPeakMemory();
    benchmark::Shutdown();
    return 0;
}
