// The slowest frame of opening the card list of a 10,000-card folder and scrolling it end to end, of dragging a
// card row in it, and of a daily backup of a 100,000-card library, each beside the 60 fps frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "bench/BenchSupport.h"
#include "library/AutoBackup.h"
#include "library/FolderCardList.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/store/DataFolder.h"
#include "platform/scene/GameObject.h"
#include "testing/Harness.h"
#include "tests/support/TempFolder.h"

namespace {

using vendrel::testing::Harness;
using Clock = std::chrono::steady_clock;

// About 16.67 ms. The kept times are milliseconds too, so a worst frame of 25 ms prints as a ratio
// of 1.50.
constexpr double frameBudgetMs = 1000.0 / 60;
const std::string list = "Canvas/Panels/Panel card view/Card list/";

// The JSON is joined by hand, with a comma before every element but the first, so library(0, 0)
// still gives a well-formed empty folder list. Cards 0, 3, 6 and so on carry a memo and the others
// an empty one.
std::string library(int folders, int cardsPerFolder) {
    std::string json = R"({"folders":[)";
    for (int f = 0; f < folders; ++f) {
        json += std::string(f ? "," : "") + R"({"name":"F)" + std::to_string(f) + R"(","cards":[)";
        for (int c = 0; c < cardsPerFolder; ++c)
            json += std::string(c ? "," : "") + R"({"front":"front )" + std::to_string(c) +
                    R"(","back":"back )" + std::to_string(c) + R"(","memo":")" + (c % 3 ? "" : "memo") + R"("})";
        json += "]}";
    }
    return json + "]}";
}

// Runs `frame` (which steps one frame) until it returns false, and reports the slowest frame as the time.
void worstFrame(benchmark::State& state, const std::function<bool()>& frame) {
    double worst = 0;
    for (bool more = true; more;) {
        // The clock covers the whole call, and the call that returns false is measured like the
        // rest, so the last frame can be the slowest too.
        const auto start = Clock::now();
        more = frame();
        worst = std::max(worst, std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Google Benchmark takes this value in seconds, and uses it only for benchmarks registered
    // with UseManualTime; the registered unit turns it into milliseconds.
    state.SetIterationTime(worst);
}

void openFirstFolderList(Harness& app) {
    // The tap needs the folder's row to exist, so the app gets ten frames first; the forty after
    // it let the tap take effect before the caller goes on.
    app.step(10);
    app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider");
    app.step(40);
}

void cardListScroll(benchmark::State& state) {
    for (auto _ : state) {
        // Building the app and its library stays out of the result, because only what worstFrame
        // measures is reported.
        Harness app({.libraryText = library(1, 10000)});
        openFirstFolderList(app);
        vendrel::FolderCardList::instance->openInitial();
        auto* scroll = app.find(list + "Content/Scroll View").get<plat::ScrollRect>();
        int frame = 0;
        constexpr int openingFrames = 60, scrollFrames = 600;
        // Frames 0 to 59 only step, to catch the cost of opening. From frame 60 the position falls
        // by 1/600 a frame: 1 at frame 60, 0.5 at frame 360 and 0 at frame 660. The extra 1 in the
        // limit is what lets that last position be drawn.
        worstFrame(state, [&] {
            if (frame >= openingFrames)
                scroll->setVerticalNormalizedPosition(1 - float(frame - openingFrames) / scrollFrames);
            app.step();
            return ++frame < openingFrames + scrollFrames + 1;
        });
        // An empty or partial list would scroll quickly and look like a good result, so it is
        // reported as an error instead.
        if (vendrel::FolderCardList::instance->list.size() != 10000)
            state.SkipWithError("the list was not built");
    }
}

// A build over the rows of the last one, as after every save while the list is open.
void cardListBuild(benchmark::State& state) {
    // Made once outside the loop, so the timing holds createList alone. No frame is stepped
    // between builds, so work left for a later frame is not counted here.
    Harness app({.libraryText = library(1, 10000)});
    openFirstFolderList(app);
    for (auto _ : state)
        vendrel::FolderCardList::instance->createList();
}

void cardDrag(benchmark::State& state) {
    for (auto _ : state) {
        Harness app({.libraryText = library(1, 10000)});
        openFirstFolderList(app);
        vendrel::FolderCardList::instance->openInitial();
        // The handle's position is read only after these frames, once the opened list has had time
        // to settle; the press must land on the handle where it then is.
        app.step(60);
        const plat::Vec2 start = app.screenCentre(list + "Content/Scroll View/Viewport/Content/2/slider/Button drag handle");
        app.driver().input().press(start);
        int frame = 0;
        constexpr int moves = 60;
        // Input is set before each step so that the same frame handles it. Moves 0 to 59 shift the
        // pointer by 12 a frame, from 0 to 708; frame 60 releases at 720, and 29 more frames catch
        // the work that follows the drop, 90 in all.
        worstFrame(state, [&] {
            if (frame < moves)
                app.driver().input().move(start - plat::Vec2{0, 12.f * float(frame)});
            else if (frame == moves)
                app.driver().input().release(start - plat::Vec2{0, 12.f * moves});
            app.step();
            return ++frame < moves + 30;
        });
    }
}

void dailyBackup(benchmark::State& state) {
    // 100 folders of 1,000 cards make the 100,000; the text is built once and written afresh for
    // each iteration.
    const std::string text = library(100, 1000);
    for (auto _ : state) {
        // Declared before the harness, so it is destroyed after it and the folder outlasts the app
        // using it. The library must be written before the harness opens the folder.
        plat::testing::TempFolder data;
        plat::DataFolder::writeFileAtomic(data / "userdata", text);
        Harness app({.dataFolder = data.path()});
        const auto* backup = app.find("Canvas/Panels/Panel folders/Panel backups").get<vendrel::AutoBackup>();
        // Waits, untimed, for any backup begun at start, so that its work does not mix with the
        // one measured below.
        for (app.step(); backup->busy(); app.step())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Moves the driver's clock on a day, so the next daily backup falls due without waiting.
        app.driver().clock().advance(std::chrono::hours(24));
        int frame = 0;
        // The worker may not be busy yet on the first frames, so at least three are run before
        // busy() is allowed to end the loop.
        worstFrame(state, [&] {
            app.step();
            // Frames keep coming at the display's pace while the worker copies, prunes and lists.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return ++frame < 3 || backup->busy();
        });
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    // Manual time and the single iteration both become part of the run's name, which ofBudget
    // below has to match.
    benchmark::RegisterBenchmark("cardlist_scroll_worst_frame/10000", cardListScroll)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cardlist_rebuild/10000", cardListBuild)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("card_drag_worst_frame/10000", cardDrag)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("backup_worst_frame/100000", dailyBackup)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Rebuilds the full run name, such as card_drag_worst_frame/10000/iterations:1/manual_time. A
    // change to the registration options must be made here too, or the lookup finds nothing and
    // the line prints n/a.
    const auto ofBudget = [&](const char* name, const std::string& benchmark) {
        const std::string run = benchmark + "/iterations:1/manual_time";
        bench::RatioReporter::print(name, bench::RatioReporter::over(reporter.milliseconds(run), frameBudgetMs));
    };
    ofBudget("cardlist_scroll_10k_worst_frame_vs_budget", "cardlist_scroll_worst_frame/10000");
    ofBudget("card_drag_10k_worst_frame_vs_budget", "card_drag_worst_frame/10000");
    ofBudget("backup_100k_worst_frame_vs_budget", "backup_worst_frame/100000");
    benchmark::Shutdown();
    return 0;
}
