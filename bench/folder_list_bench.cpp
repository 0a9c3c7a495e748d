// The folders panel's list on the real scene: every row destroyed and the list made again on libraries of 2,002 and
// 20,020 folders (154 and 1,540 at the top, three levels deep, every folder closed as after a start), so the two
// show how the time grows with the library, and adding one folder to a library of 10,010 folders, beside the frame
// budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "library/FolderList.h"
#include "model/LibraryDocument.h"
#include "model/SaveData.h"
#include "platform/scene/GameObject.h"
#include "testing/Harness.h"

namespace {

using vendrel::library::FolderList;
using vendrel::testing::Harness;

constexpr double frameBudgetMs = 1000.0 / 60; // 16.7 ms

// A folder with one card and, above the third level, three sub-folders: 13 folders under each top-level one.
vendrel::FolderPtr makeFolder(int depth, int number) {
    auto folder = std::make_shared<vendrel::Folder>();
    folder->name = "Folder " + std::to_string(number);
    folder->staticID = vendrel::LibraryDocument::createUniqueID();
    folder->created = "2024-05-01 09:30:00";
    folder->cards = std::make_shared<vendrel::CardList>();
    folder->cards->push_back(std::make_shared<vendrel::Card>(vendrel::Card{.front = "apple", .back = "りんご"}));
    folder->subfolders = std::make_shared<vendrel::FolderList>();
    if (depth < 2)
        for (int i = 0; i < 3; ++i)
            folder->subfolders->push_back(makeFolder(depth + 1, number * 3 + i));
    return folder;
}

std::string libraryOf(int topLevelFolders) {
    vendrel::FolderList roots;
    for (int i = 0; i < topLevelFolders; ++i)
        roots.push_back(makeFolder(0, i));
    return vendrel::LibraryDocument::write(roots);
}

// The scene on the library, with its list built (the first build waits for a delayed call) and the rows' first
// frame behind them.
std::unique_ptr<Harness> openOn(int topLevelFolders) {
    auto app = std::make_unique<Harness>(Harness::Options{.libraryText = libraryOf(topLevelFolders)});
    app->stepUntil([] { return FolderList::instance && !FolderList::instance->list.empty(); }, 60);
    app->step();
    return app;
}

void openEvery(const vendrel::FolderList& folders) {
    for (const auto& folder : folders) {
        folder->isOpen = true;
        if (folder->subfolders)
            openEvery(*folder->subfolders);
    }
}

// Every row destroyed and the list made again, with the frame that frees the old rows and lays out the new ones.
// `allOpen`: every folder expanded first, so every folder has a row that shows.
void rebuildAll(benchmark::State& state, int topLevelFolders, bool allOpen) {
    auto app = openOn(topLevelFolders);
    FolderList& list = *FolderList::instance;
    if (allOpen) {
        openEvery(vendrel::SaveData::instance->folders);
        list.createList();
        app->step();
    }
    for (auto _ : state) {
        for (const auto& row : list.list)
            if (row)
                row->destroy();
        list.list.clear();
        list.createList();
        app->step();
    }
    state.counters["rows"] = double(list.list.size());
}

// What a tap on "add folder" costs: the new folder saved, the list brought up to date, and the next frame. The
// save's disk work is the writer thread's, as in the app, so the frame does not wait for it; it is finished between
// taps, untimed, so every tap finds the writer idle.
void addFolder(benchmark::State& state, int topLevelFolders) {
    auto app = openOn(topLevelFolders);
    for (auto _ : state) {
        FolderList::instance->onAdd("New folder");
        app->driver().step(1);
        state.PauseTiming();
        app->step();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(FolderList::instance->list.size());
}

void restingFrame(benchmark::State& state, int topLevelFolders) {
    auto app = openOn(topLevelFolders);
    for (auto _ : state)
        app->step();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    for (int folders : {154, 1540})
        benchmark::RegisterBenchmark(("rebuild_all/" + std::to_string(folders)).c_str(), rebuildAll, folders, false)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rebuild_all_open/1540", rebuildAll, 1540, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("add_folder/770", addFolder, 770)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("frame_at_rest/770", restingFrame, 770)->Unit(benchmark::kMillisecond);

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ms = [&](const char* name) { return reporter.milliseconds(name); };
    // Near 10 when the rebuild is linear in the rows.
    bench::RatioReporter::print("rebuild_20k_vs_2k",
                                bench::RatioReporter::over(ms("rebuild_all/1540"), ms("rebuild_all/154")));
    bench::RatioReporter::print("folder_list_rebuild_20k_vs_frame",
                                bench::RatioReporter::over(ms("rebuild_all/1540"), frameBudgetMs));
    bench::RatioReporter::print("add_folder_10k_vs_frame",
                                bench::RatioReporter::over(ms("add_folder/770"), frameBudgetMs));
    bench::RatioReporter::print("rest_frame_10k_vs_frame",
                                bench::RatioReporter::over(ms("frame_at_rest/770"), frameBudgetMs));
    benchmark::Shutdown();
    return 0;
}
