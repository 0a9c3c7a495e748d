// JSON reading speed and memory on library-shaped documents, beside nlohmann-json on the same text.
#include "platform/text/Json.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

namespace {

// A library document as the app writes it: folders of cards with texts of mixed scripts and a few escapes.
std::string libraryText(int cards) {
    // The fixed seed makes each call with the same card count build the same text, so both parsers
    // are timed on identical input.
    std::mt19937 rng(5);
    // These go into the document unescaped, so they must already be valid inside a JSON string:
    // "line\\nbreak" reaches the parser as a backslash and an n, which it has to decode to one
    // line break.
    const char* words[] = {"apple",
                           "river",
                           "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                           "caf\xC3\xA9",
                           "line\\nbreak",
                           "\\\"quoted\\\"",
                           "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",
                           "stone",
                           "gr\xC3\xBC\xC3\x9F"};
    auto phrase = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += std::string(i ? " " : "") + words[rng() % std::size(words)];
        return s;
    };
    std::string out = "{\"folders\":[ ";
    const int perFolder = 500;
    // Folders are added until the cards run out, and the inner loop's second test cuts the last
    // one short: 1,000 cards make two folders of 500, while 1,200 would make a third with 200.
    for (int f = 0; f * perFolder < cards; ++f) {
        if (f)
            out += ',';
        out += "{\"name\":\"Folder " + std::to_string(f) +
               "\",\"created\":\"2024-01-02 03:04:05\",\"staticID\":\"0123456789abcdef0123456789abcdef\","
               "\"colorID\":0,\"isPublic\":0,\"cards\":[";
        for (int c = 0; c < perFolder && f * perFolder + c < cards; ++c) {
            if (c)
                out += ',';
            // The colour runs from -1 to 6, and the bookmark is the string "True" or "False", not
            // a JSON boolean.
            out += "{\"front\":\"" + phrase(3) + "\",\"back\":\"" + phrase(6) + "\",\"memo\":\"" + phrase(2) +
                   "\",\"bookmarked\":\"" + (rng() % 2 ? "True" : "False") +
                   "\",\"colorID\":" + std::to_string(int(rng() % 8) - 1) +
                   ",\"langF\":\"en-US\",\"langB\":\"ja-JP\",\"imageUriF\":\"photo_" + std::to_string(c) +
                   ".png,0,0,1,0\",\"imageUriB\":\"\",\"recordingF\":\"\",\"recordingB\":\"audio_1337.wav\"}";
        }
        out += "],\"subfolders\":[]}";
    }
    return out + "]}";
}

// Large blocks are mapped separately by malloc and appear only in hblkhd, so both counters are
// needed to see a big document.
std::size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_ReadPlat(benchmark::State& state) {
    const std::string text = libraryText(int(state.range(0)));
    double treeBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Parsing consumes its string, so each pass needs a new copy. Making it before the first
        // heap reading keeps the copy's own bytes out of the difference.
        std::string copy = text;
        std::size_t before = heapInUse();
        state.ResumeTiming();
        auto doc = plat::JsonDocument::parse(std::move(copy));
        benchmark::DoNotOptimize(doc->root()["folders"].size());
        state.PauseTiming();
        // Read while the document is still alive; the value of the last pass is the one reported.
        // Freeing the tree then happens off the clock.
        treeBytes = double(heapInUse() - before);
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.counters["doc_MB"] = double(text.size()) / 1e6;
    // Heap held by the parsed document beyond its own text, as a multiple of the text size.
    state.counters["tree_x"] = treeBytes / double(text.size());
}

void BM_ReadNlohmann(benchmark::State& state) {
    const std::string text = libraryText(int(state.range(0)));
    for (auto _ : state) {
        // This parser only reads the text, so no copy per pass is needed.
        auto doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc["folders"].size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// What a library read does after parsing: every field of every card read through its text.
void BM_WalkPlat(benchmark::State& state) {
    // Parsed once outside the loop, so the timing covers the walk alone.
    auto doc = plat::JsonDocument::parse(libraryText(int(state.range(0))));
    for (auto _ : state) {
        // Adding every field to one sum keeps the reads from being optimised away. The colour is
        // raised by one so that -1 becomes 0 instead of wrapping to a huge unsigned number.
        std::size_t sum = 0;
        for (plat::JsonValue folder : doc->root()["folders"])
            for (plat::JsonValue card : folder["cards"])
                sum += card["front"].text().size() + card["back"].text().size() + card["memo"].text().size() +
                       std::size_t(card["bookmarked"].asBool()) + std::size_t(card["colorID"].asInt() + 1) +
                       card["langF"].text().size() + card["langB"].text().size() + card["imageUriF"].text().size() +
                       card["imageUriB"].text().size() + card["recordingF"].text().size() +
                       card["recordingB"].text().size();
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

// The argument is the number of cards, so 100,000 means 200 folders.
BENCHMARK(BM_ReadPlat)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNlohmann)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkPlat)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
