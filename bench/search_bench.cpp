// Search of a 100,000-card library for a term found 150 times, ignoring case, beside `grep -F -i -c` over the same
// texts written one card side per line; and the slowest frame while a 1,000,000-card library is searched for a term
// it does not hold, so every card is read, beside the frame budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "bench/BenchSupport.h"
#include "bench/LibraryMaker.h"
#include "library/SearchContent.h"
#include "model/SaveData.h"
#include "platform/gui/InputField.h"
#include "platform/scene/GameObject.h"
#include "testing/Harness.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int folders = 100, cardsPerFolder = 1000, matches = 150;
constexpr const char* term = "QUOKKA";
constexpr double frameBudgetMs = 1000.0 / 60;

// The matches lie in the last 30 % of the cards, so the search reads nearly all of them before its cap of 100
// results; a few texts in other scripts keep the non-ASCII path in the run.
std::string sideText(int card, bool back) {
    // With the constants above, first is 70,000 and step is 30,000 / 150 = 200, so the matches are
    // cards 70,000, 70,200 and on to 99,800. The hundredth is card 89,800. Keep the 30 % share at
    // no less than one card per match, or step becomes 0 and the modulo below divides by zero.
    const int first = folders * cardsPerFolder * 7 / 10, step = folders * cardsPerFolder * 3 / 10 / matches;
    // Only fronts carry the term, so a card matches at most once and the matching lines in the
    // text file equal the matching cards. The last condition holds the count to `matches` if the
    // division ever leaves a remainder.
    if (!back && card >= first && (card - first) % step == 0 && (card - first) / step < matches)
        return "the quokka " + std::to_string(card);
    // This comes after the match test, so a card that qualifies for both keeps the term on its
    // front: 77,600 is 97 * 800 and also 70,000 + 38 * 200, and only its back gets the other
    // script.
    if (card % 97 == 0)
        return back ? "смешной зверёк " + std::to_string(card) : "かわいい動物 " + std::to_string(card);
    return (back ? "back side number " : "front text of card ") + std::to_string(card);
}

// Both searches read the same texts, as one loop writes each side to the JSON and to the file.
// `lines` is initialized from `folder`, so `folder` must stay declared before it. The temporary
// folder lives as long as this object.
struct Library {
    std::string json;
    plat::testing::TempFolder folder;
    std::string lines = (folder / "sides.txt").string();

    Library() {
        // The stream is local, so it is flushed and closed when the constructor ends, before grep
        // can open the file.
        std::ofstream out(lines);
        json = R"({"folders":[)";
        for (int f = 0; f < folders; ++f) {
            // The comma goes before each entry but the first. Texts are put between the quotes
            // unescaped, which holds only while sideText returns no quotes, backslashes or control
            // characters.
            json += std::string(f ? "," : "") + R"({"name":"F)" + std::to_string(f) + R"(","cards":[)";
            for (int c = 0; c < cardsPerFolder; ++c) {
                // Card numbers run on across folders: folder 70, card 0 is card 70,000, the first
                // match.
                const int card = f * cardsPerFolder + c;
                json += std::string(c ? "," : "") + R"({"front":")" + sideText(card, false) + R"(","back":")" +
                        sideText(card, true) + R"("})";
                out << sideText(card, false) << '\n' << sideText(card, true) << '\n';
            }
            json += "]}";
        }
        json += "]}";
    }
};

// Built on the first call and shared by both benchmarks.
Library& library() {
    static Library made;
    return made;
}

void search100k(benchmark::State& state) {
    vendrel::testing::Harness app({.libraryText = library().json});
    auto& search = *app.find("Canvas/Panels/Panel search").get<vendrel::SearchContent>();
    search.input->setText(term);
    for (auto _ : state) {
        search.searchInvoke();
        search.finishSearch();
        benchmark::DoNotOptimize(search.cards.data());
    }
    if (search.cards.size() != vendrel::SearchContent::maxListItemAmount)
        state.SkipWithError("the search did not find its 100 results");
}

// grep's count is read through a pipe: with its output on /dev/null GNU grep stops at the first match, which
// would time its start, not the scan. The count is checked, so every line was read.
void grep100k(benchmark::State& state) {
    const std::string command = std::string("grep -F -i -c ") + term + " '" + library().lines + "'";
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        char answer[32] = {};
        const bool read = pipe && std::fgets(answer, sizeof answer, pipe);
        if (!pipe || ::pclose(pipe) != 0 || !read || std::atoi(answer) != matches)
            state.SkipWithError("grep did not count every match");
    }
}

// Each iteration is one search from the frame it starts in to the frame its (no) results arrive in; the time kept
// is the slowest of those frames.
// SEARCH_BENCH_CARDS sets another size than 1,000,000, for the growth of the figure.
int searchedCards() {
    const char* set = std::getenv("SEARCH_BENCH_CARDS");
    const int n = set ? std::atoi(set) : 0;
    return n > 0 ? n : 1000000;
}

// The search starts a second after the library is shown, as a person's would, so the frames that finish start-up
// (measured on their own by million_bench) are not counted as the search's.
constexpr int startupFrames = 60;

// `saved`: the library was saved once before (as after any edit), so the search reads that save's snapshot; else the
// records are copied first.
void searchWorstFrame(benchmark::State& state, bool saved) {
    vendrel::testing::Harness app(
        {.libraryText = vendrel::LibraryDocument::write(bench::LibraryMaker(searchedCards()).make())});
    if (saved) {
        vendrel::SaveData::instance->saveData();
        vendrel::SaveData::instance->finishSaving();
    }
    app.step(startupFrames);
    auto& search = *app.find("Canvas/Panels/Panel search").get<vendrel::SearchContent>();
    search.input->setText("no card holds this");
    int frames = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        double worst = 0;
        auto frameStart = Clock::now();
        search.searchInvoke();
        for (bool first = true; first || search.searching(); first = false, frameStart = Clock::now()) {
            app.step(1);
            worst = std::max(worst, std::chrono::duration<double>(Clock::now() - frameStart).count());
            if (++frames > 100000) {
                state.SkipWithError("the search never ended");
                return;
            }
        }
        state.SetIterationTime(worst);
    }
    state.counters["frames_per_search"] = double(frames) / double(state.iterations());
    if (!search.cards.empty())
        state.SkipWithError("the search found a term no card holds");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    library();
    benchmark::RegisterBenchmark("search_all_folders/100000", search100k)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("grep_F_i_c/100000", grep100k)->Unit(benchmark::kMillisecond);
    const std::string worstFrame = "search_worst_frame/" + std::to_string(searchedCards()),
                      worstFrameSaved = "search_worst_frame_after_a_save/" + std::to_string(searchedCards());
    for (const auto& [name, saved] : {std::pair{worstFrame, false}, std::pair{worstFrameSaved, true}})
        benchmark::RegisterBenchmark(name.c_str(), searchWorstFrame, saved)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.milliseconds("search_all_folders/100000");
    bench::RatioReporter::print("search_vs_grep_100k", bench::RatioReporter::over(ours, reporter.milliseconds("grep_F_i_c/100000")));
    bench::RatioReporter::print("search_100k_vs_frame", bench::RatioReporter::over(ours, frameBudgetMs));
    bench::RatioReporter::print("search_1m_worst_frame_vs_budget",
                                bench::RatioReporter::over(reporter.milliseconds(worstFrame + "/iterations:10/manual_time"), frameBudgetMs));
    bench::RatioReporter::print(
        "search_1m_after_a_save_worst_frame_vs_budget",
        bench::RatioReporter::over(reporter.milliseconds(worstFrameSaved + "/iterations:10/manual_time"), frameBudgetMs));
    benchmark::Shutdown();
    return 0;
}
