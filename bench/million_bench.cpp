// A 1,000,000-card library in the running scene: start-up until the folder rows show, beside reading and parsing
// the same file with simdjson's DOM, and the slowest frame after it; listing five kept backups with their counts
// beside reading the same files; and quitting one frame after a start that begins a backup, beside the frame
// budget; and edits (a bookmark set in the viewer, a card saved from the editor) with their saves, frame by frame,
// beside the frame budget. Start-up is timed from the scene's build, so the program's own loading is not in it.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/LibraryMaker.h"
#include "library/FolderList.h"
#include "model/BackupManager.h"
#include "model/SaveData.h"
#include "platform/scene/Application.h"
#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "scene/MainScene.h"
#include "testing/Harness.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// MILLION_BENCH_CARDS sets another size, for the growth of each figure; the RATIO lines' goals are for 1,000,000.
const int cards = [] {
    const char* set = std::getenv("MILLION_BENCH_CARDS");
    const int n = set ? std::atoi(set) : 0;
    return n > 0 ? n : 1000000;
}();
constexpr double frameBudgetMs = 1000.0 / 60;

// A data folder holding the library and five backups of it, made once.
const fs::path& dataFolder() {
    static const fs::path folder = [] {
        const fs::path made = bench::makeTempFolder();
        const std::string text = vendrel::LibraryDocument::write(bench::LibraryMaker(cards).make());
        if (!plat::DataFolder::writeFileAtomic(made / "userdata", text))
            std::abort();
        for (int i = 0; i < 5; ++i)
            if (!plat::DataFolder::writeFileAtomic(made / ("backup_data_24-05-0" + std::to_string(i + 1) + " 09-30-00"),
                                                   text))
                std::abort();
        return made;
    }();
    return folder;
}

// What the backups panel's listing costs at start: no backup made, nothing pruned, every kept backup listed with
// its counts. `counted`: the counts kept from the last listing are there, as at every start but the first.
void backupList(benchmark::State& state, bool counted) {
    for (auto _ : state) {
        if (!counted) {
            state.PauseTiming();
            fs::remove(dataFolder() / std::string(vendrel::BackupManager::COUNTS_FILE));
            state.ResumeTiming();
        }
        const auto outcome = vendrel::BackupManager::run(dataFolder(), dataFolder() / "userdata", std::nullopt, 5);
        if (outcome.rows.size() != 5 || outcome.rows[0].cards != cards)
            state.SkipWithError("the backups were not listed");
    }
}

// The baseline: the same five files read in the same 64 KiB pieces, nothing done with the bytes.
void readBackups(benchmark::State& state, bool) {
    std::vector<char> piece(std::size_t(1) << 16);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& entry : plat::DataFolder::list(dataFolder())) {
            if (!vendrel::BackupManager::isBackupName(entry.path.filename().string()))
                continue;
            const int fd = ::open(entry.path.c_str(), O_RDONLY | O_CLOEXEC);
            for (ssize_t n; fd >= 0 && (n = ::read(fd, piece.data(), piece.size())) > 0;)
                total += std::size_t(n);
            if (fd >= 0)
                ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
}

// The folder list's first build waits for a delayed call, so start-up ends at the first frame whose rows show.
void startup(benchmark::State& state) {
    double worstAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = bench::makeTempFolder();
        fs::copy_file(dataFolder() / "userdata", folder / "userdata");
        state.ResumeTiming();
        const auto start = Clock::now();
        plat::DataFolder::open(folder);
        plat::Preferences::open(folder / "preferences.sqlite", false);
        auto scene = std::make_unique<plat::Scene>();
        {
            plat::HeadlessDriver driver(*scene);
            vendrel::MainScene::build(*scene, {.libraryText = std::nullopt, .resources = VENDREL_RESOURCES});
            const auto shown = [] {
                const auto* list = vendrel::library::FolderList::instance;
                return list && !list->list.empty() && list->list.front()->find("slider");
            };
            for (int frame = 0; frame < 600 && !shown(); ++frame)
                driver.step(1);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            if (!shown())
                state.SkipWithError("the folder rows never showed");
            // Frames at the display's pace while the backup worker goes on beside them.
            for (int frame = 0; frame < 120; ++frame) {
                const auto begin = Clock::now();
                driver.step(1);
                worstAfter = std::max(worstAfter, std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
            plat::Application::ON_QUIT.raise();
            plat::Scene::endWithoutFreeing(std::move(scene));
        }
        plat::Preferences::close();
        plat::DataFolder::unlock();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    state.counters["worst_frame_after_ms"] = worstAfter;
}

// The baseline of start-up: the same file read and parsed, with every value in reach, by simdjson.
void simdjsonReadAndParse(benchmark::State& state) {
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::padded_string text;
        if (simdjson::padded_string::load((dataFolder() / "userdata").string()).get(text))
            std::abort();
        simdjson::dom::element root;
        if (parser.parse(text).get(root))
            std::abort();
        benchmark::DoNotOptimize(root);
    }
}

// As the program runs: the scene built on a data folder with no backup time, so the first frame starts a backup
// of the whole library; then the program's own ending. The scene is left unfreed, as the program leaves it.
void quitDuringBackup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = bench::makeTempFolder();
        fs::copy_file(dataFolder() / "userdata", folder / "userdata");
        plat::DataFolder::open(folder);
        plat::Preferences::open(folder / "preferences.sqlite", false);
        auto scene = std::make_unique<plat::Scene>();
        {
            plat::HeadlessDriver driver(*scene);
            vendrel::MainScene::build(*scene, {.libraryText = std::nullopt, .resources = VENDREL_RESOURCES});
            driver.step(1);
            const auto start = Clock::now();
            plat::Application::ON_QUIT.raise();
            plat::Scene::endWithoutFreeing(std::move(scene));
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        plat::Preferences::close();
        plat::DataFolder::unlock();
        std::error_code ec;
        fs::remove_all(folder, ec);
        state.ResumeTiming();
    }
}

// The real program started headless on a copy of the data folder for one frame (which begins a backup), and its
// peak resident size over the document's size. It runs under /usr/bin/time, a small process of its own: a child
// spawned straight from this one would count this process's own peak as its start.
void reportProcessPeakMemory() {
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "vendrel";
    const fs::path folder = bench::makeTempFolder();
    fs::copy_file(dataFolder() / "userdata", folder / "userdata");
    const fs::path report = folder / "peak.txt";
    std::string time = "/usr/bin/time", format = "-f", kilobytes = "%M", output = "-o", reportPath = report.string(),
                path = program.string(), headless = "--headless", frames = "--frames", one = "1", data = "--data",
                where = folder.string();
    char* argv[] = {time.data(),     format.data(),   kilobytes.data(), output.data(), reportPath.data(),
                    path.data(),     headless.data(), frames.data(),    one.data(),    data.data(),
                    where.data(),    nullptr};
    pid_t child = 0;
    int status = 0;
    const bool ran = ::posix_spawn(&child, time.c_str(), nullptr, nullptr, argv, environ) == 0 &&
                     ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double document = double(fs::file_size(folder / "userdata"));
    long peakKilobytes = 0;
    if (std::FILE* file = std::fopen(report.c_str(), "r")) {
        if (std::fscanf(file, "%ld", &peakKilobytes) != 1)
            peakKilobytes = 0;
        std::fclose(file);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!ran || peakKilobytes <= 0) {
        bench::RatioReporter::print("process_peak_memory_vs_document_1m", std::nullopt);
        return;
    }
    const double peak = double(peakKilobytes) * 1024;
    std::printf("the program's peak resident size %.0f MB for a %.0f MB document\n", peak / 1e6, document / 1e6);
    bench::RatioReporter::print("process_peak_memory_vs_document_1m", peak / document);
}

// Edits at 1M cards in the running app, after the frames of a start-up at rest: the frames of each tap (press and
// release) and the frames after it, the slowest over the frame budget. Frames run at the display's pace and, as in
// the program, never wait for the writer thread, whose text and disk work is not in them.
void reportEditFrames() {
    const fs::path folder = bench::makeTempFolder();
    fs::copy_file(dataFolder() / "userdata", folder / "userdata");
    double worst = 0;
    {
        vendrel::testing::Harness app({.dataFolder = folder});
        plat::HeadlessDriver& driver = app.driver();
        auto frame = [&] {
            const auto begin = Clock::now();
            driver.step(1);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            return ms;
        };
        auto frames = [&](int count) {
            double slowest = 0;
            for (int i = 0; i < count; ++i)
                slowest = std::max(slowest, frame());
            return slowest;
        };
        auto tap = [&](const std::string& path) {
            driver.input().press(app.screenCentre(path));
            const double pressed = frame();
            driver.input().release();
            return std::max(pressed, frame());
        };
        // The work start-up leaves to the frames (the backup, the copy of the records ahead of the first save).
        frames(600);
        const std::string viewer = "Canvas/Panels/Panel card view/", editor = "Canvas/Panels/Panel card editor/";
        tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider");
        frames(60);
        std::printf("the viewer at rest at %d cards: worst frame %.1f ms\n", cards, frames(60));
        const vendrel::Card* card = vendrel::SaveData::instance->folders.at(0)->cards->at(0).get();
        auto edit = [&](const char* what, const std::string& button) {
            const double slowest = std::max(tap(button), frames(10));
            std::printf("%s at %d cards: worst frame %.1f ms\n", what, cards, slowest);
            worst = std::max(worst, slowest);
            frames(60);
        };
        for (int round = 0; round < 3; ++round) {
            const bool before = card->bookmarked;
            edit("bookmark", viewer + "Content/lower container/Button bookmark");
            if (card->bookmarked == before)
                worst = -1; // the edit did not happen: say so rather than report a fast frame
            tap(viewer + "Filters/Upper buttons/Button edit");
            frames(60);
            app.type(editor + "Content/InputField front", "+");
            const std::string front = card->front;
            edit("card editor save", editor + "Title bar/Button save");
            if (card->front == front)
                worst = -1;
        }
    vendrel::SaveData::instance->finishSaving();
        if (worst >= 0 && vendrel::SaveData::instance->lateChanges != 0)
            worst = -1; // an edit left out of its save is no fast edit
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    bench::RatioReporter::print("edit_1m_worst_frame_vs_budget",
                                worst < 0 ? std::nullopt : std::optional<double>(worst / frameBudgetMs));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    const std::string n = "/" + std::to_string(cards);
    using Run = void (*)(benchmark::State&, bool);
    const std::tuple<std::string, Run, bool> listings[] = {{"backup_list" + n, backupList, true},
                                                           {"backup_list_first" + n, backupList, false},
                                                           {"read_backups" + n, readBackups, false}};
    for (auto [name, run, counted] : listings)
        benchmark::RegisterBenchmark(name.c_str(), run, counted)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(("quit_during_backup" + n).c_str(), quitDuringBackup)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("startup_first_rows" + n).c_str(), startup)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("simdjson_read_and_parse" + n).c_str(), simdjsonReadAndParse)
        ->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::RatioReporter::print("backup_list_1m_vs_read",
                                bench::RatioReporter::over(reporter.milliseconds("backup_list" + n),
                                                           reporter.milliseconds("read_backups" + n)));
    bench::RatioReporter::print(
        "quit_1m_vs_frame",
        bench::RatioReporter::over(reporter.milliseconds("quit_during_backup" + n + "/iterations:1/manual_time"),
                                   frameBudgetMs));
    bench::RatioReporter::print(
        "startup_1m_first_rows_vs_read_and_parse",
        bench::RatioReporter::over(reporter.milliseconds("startup_first_rows" + n + "/iterations:1/manual_time"),
                                   reporter.milliseconds("simdjson_read_and_parse" + n)));
    bench::RatioReporter::print("startup_1m_worst_frame_vs_budget",
                                bench::RatioReporter::over(reporter.counter("startup_first_rows" + n + "/iterations:1/manual_time",
                                                                            "worst_frame_after_ms"),
                                                           frameBudgetMs));
    std::fflush(stdout);
    reportEditFrames();
    std::fflush(stdout);
    reportProcessPeakMemory();
    std::error_code ec;
    fs::remove_all(dataFolder(), ec);
    benchmark::Shutdown();
    return 0;
}
