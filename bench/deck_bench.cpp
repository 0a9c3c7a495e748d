// Deck builds (filter, shuffle, alphabetical order) at 1k, 10k and 100k cards beside a byte-order sort of the
// same keys, and the ratios the issue's speed targets are read from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "library/FolderList.h"
#include "model/Card.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"

namespace {

using vendrel::CardGesture;

constexpr int sizes[] = {1000, 10000, 100000};

// Word-like fronts with accents, capitals and a decomposed letter now and then, from a fixed seed.
vendrel::CardList makeCards(int count) {
    static const char* pieces[] = {"a", "e", "i", "o",        "u",        "k",         "s",        "t",  "n",  "m",
                                   "r", "B", "D", "\xC3\xA9", "\xC3\x81", "e\xCC\x81", "\xC3\xB1", "ch", "sh", "ts"};
    // Each call starts again from the same seed, so the 1,000-card deck has the same cards as the
    // start of the 10,000 one.
    std::mt19937 rng(7);
    // Both ends are included: a front has 3 to 9 pieces, and a colour is one of the 13 values from
    // -1 to 11.
    std::uniform_int_distribution<int> piece(0, int(std::size(pieces)) - 1), length(3, 9), colour(-1, 11);
    vendrel::CardList cards;
    cards.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        std::string front;
        for (int n = length(rng); n > 0; --n)
            front += pieces[piece(rng)];
        cards.push_back(std::make_shared<vendrel::Card>(
            vendrel::Card{.front = front, .back = front, .bookmarked = i % 3 == 0, .colorID = colour(rng)}));
    }
    return cards;
}

// Filled by main before the benchmarks run. They read it with at(), which throws for a size that
// was not made rather than timing an empty deck.
std::map<int, vendrel::CardList>& decks() {
    static std::map<int, vendrel::CardList> made;
    return made;
}

void filterBuild(benchmark::State& state, int cards) {
    // Twelve flags with 2 and 7 set; the other deck builds pass no flags.
    int flags[12] = {};
    flags[2] = flags[7] = 1;
    for (auto _ : state) {
        std::vector<int> deck = CardGesture::takeCards(decks().at(cards), true, flags);
        benchmark::DoNotOptimize(deck.data());
    }
}

void shuffleBuild(benchmark::State& state, int cards) {
    for (auto _ : state) {
        // A fresh deck each time, so no shuffle starts from an already shuffled one; taking the
        // cards is part of the measured time.
        std::vector<int> deck = CardGesture::takeCards(decks().at(cards), false, nullptr);
        CardGesture::Shuffle(deck);
        benchmark::DoNotOptimize(deck.data());
    }
}

void alphabeticalBuild(benchmark::State& state, int cards) {
    for (auto _ : state) {
        // Taken anew in each iteration, so the ordering never gets its own sorted result as input.
        std::vector<int> deck = CardGesture::takeCards(decks().at(cards), false, nullptr);
        deck = CardGesture::alphabeticalOrder(decks().at(cards), deck, false);
        benchmark::DoNotOptimize(deck.data());
    }
}

// The baseline: the same keys copied and sorted by byte order.
void byteSort(benchmark::State& state, int cards) {
    for (auto _ : state) {
        // The keys are copied inside the loop because the sort works in place: a second pass over
        // the same vector would sort sorted keys. The copying therefore counts in the baseline.
        std::vector<std::string> keys;
        keys.reserve(decks().at(cards).size());
        for (const auto& card : decks().at(cards))
            keys.push_back(card->front);
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}

// A library of 2,000 folders: 200 roots of 9 sub-folders each, two cards in every folder.
std::string treeLibrary() {
    const std::string cards = R"("cards":[{"front":"a","back":"b"},{"front":"c","back":"d"}])";
    std::string text = "{\"folders\":[ ";
    // 200 roots and 200 x 9 sub-folders make 2,000 folders, and two cards in each make 4,000
    // cards. Sub-folders have an empty list of their own, so the tree is two levels deep.
    for (int root = 0; root < 200; ++root) {
        text += (root ? ",{" : "{") + std::string(R"("name":"Folder )") + std::to_string(root) +
                R"(","created":"2026-01-02 03:04:05",)" + cards + R"(,"subfolders":[)";
        for (int sub = 0; sub < 9; ++sub)
            text += (sub ? ",{" : "{") + std::string(R"("name":"Sub )") + std::to_string(sub) + R"(",)" + cards +
                    R"(,"subfolders":[]})";
        text += "]}";
    }
    return text + "]}";
}

// The folder tree rebuilt whole, with the next frame that frees the old rows and shows the new ones.
void folderTreeBuild(benchmark::State& state) {
    // Starting the app and reading the library happen outside the loop, so they are not timed.
    vendrel::testing::Harness app({.libraryText = treeLibrary()});
    app.step(10); // the first listing happens shortly after start
    for (auto _ : state) {
        vendrel::library::FolderList::instance->createList();
        app.step(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    for (int cards : sizes) {
        // The decks have to exist before RunSpecifiedBenchmarks, since the benchmarks are given
        // only the size and look the cards up by it.
        decks()[cards] = makeCards(cards);
        const std::string n = std::to_string(cards);
        using Run = void (*)(benchmark::State&, int);
        // The name and size together form the keys read back below, such as filter/10000. With
        // three repetitions and only aggregates reported, the time kept for each is the median,
        // under the name without its repeats suffix.
        const std::pair<const char*, Run> runs[] = {{"filter/", filterBuild},
                                                    {"shuffle/", shuffleBuild},
                                                    {"alphabetical/", alphabeticalBuild},
                                                    {"bytesort/", byteSort}};
        for (auto [name, run] : runs)
            benchmark::RegisterBenchmark((name + n).c_str(), run, cards)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("folder_tree/2000", folderTreeBuild)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    // The reporter keeps its own copy of the times, so the ratios can still be worked out after
    // Shutdown.
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    using bench::RatioReporter;
    auto ms = [&](const std::string& name) { return reporter.milliseconds(name); };
    RatioReporter::print("alphabetical_vs_bytesort_100k",
                         RatioReporter::over(ms("alphabetical/100000"), ms("bytesort/100000")));
    // The slowest of the three builds stands for them all. One left out by a filter is passed
    // over, so the line is n/a only when none of them ran.
    std::optional<double> slowest10k;
    for (const char* build : {"filter/10000", "shuffle/10000", "alphabetical/10000"})
        if (auto t = ms(build); t && (!slowest10k || *t > *slowest10k))
            slowest10k = t;
    // Beside one frame of 16.67 ms: a slowest build of 5 ms prints 0.300, and the third decimal
    // keeps small ratios readable.
    RatioReporter::print("deck_10k_vs_frame", RatioReporter::over(slowest10k, 1000.0 / 60.0), 3);
    // Five frames are about 83.3 ms, so a rebuild of 50 ms prints 0.600.
    RatioReporter::print("folder_tree_2000_vs_5_frames", RatioReporter::over(ms("folder_tree/2000"), 5 * 1000.0 / 60.0),
                         3);
    return 0;
}
