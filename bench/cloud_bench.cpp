// The library upload's own work before the request leaves (the stored document read, turned into the quoted text
// form inside the request body and form-encoded), beside reading the same document alone.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSupport.h"
#include "platform/net/HttpClient.h"
#include "platform/text/Json.h"

namespace {

// A stored library of `cards` cards in folders of 500, each card with every field the document writer sets.
std::string storedLibrary(int cards) {
    // Every 500th card closes the folder before it and opens the next: card 0 opens Folder 0 with
    // nothing to close, card 500 closes it and opens Folder 1. The return closes the last folder,
    // and with 0 cards the list is just empty.
    std::string text = "{\"folders\":[ ";
    for (int card = 0; card < cards; ++card) {
        if (card % 500 == 0)
            text += std::string(card ? "]}," : "") + "{\"name\":\"Folder " + std::to_string(card / 500) +
                    "\",\"staticID\":\"0123456789abcdef\",\"colorID\":0,\"isPublic\":0,\"subfolders\":[],\"cards\":[";
        else
            text += ',';
        // The escaped quotes and non-ASCII bytes give both the quoting and the form encoding
        // characters they must expand.
        text +=
            "{\"front\":\"word " + std::to_string(card) +
            "\",\"back\":\"\xE5\x8D\x98\xE8\xAA\x9E \\\"quoted\\\" and more\",\"memo\":\"\",\"bookmarked\":\"True\","
            "\"colorID\":3,\"langF\":\"en-US\",\"langB\":\"ja-JP\",\"imageUriF\":\"p.png,0,0,1,0\",\"imageUriB\":\"\"}";
    }
    return text + (cards ? "]}" : "") + " ]}";
}

void BM_LibraryRead(benchmark::State& state) {
    // Made before the loop, so only parsing the text and freeing the document are timed.
    const std::string text = storedLibrary(int(state.range(0)));
    for (auto _ : state) {
        auto document = plat::JsonDocument::parse(text);
        benchmark::DoNotOptimize(document->root().size());
    }
}

void BM_UploadBody(benchmark::State& state) {
    const std::string text = storedLibrary(int(state.range(0)));
    for (auto _ : state) {
        // The parse is repeated here on purpose of comparison: the upload's time includes the
        // read, so a read of 10 ms and an upload of 30 ms print 3.00.
        auto document = plat::JsonDocument::parse(text);
        plat::Json body = plat::Json::object();
        body.set("email", "ann@example.org").set("password", "5F9706BFAF87B74CDA08AE7B830DC6D0");
        // The document goes in as one quoted string, not as a nested object, and stays alive until
        // the body has been dumped and encoded.
        body.set("userdata", plat::Json::frozen(document->root()));
        const std::string form = plat::HttpClient::escape(body.dump());
        benchmark::DoNotOptimize(form.size());
    }
}

// Each Arg is the card count and ends the run's name, as in BM_LibraryRead/1000, which main looks
// up.
BENCHMARK(BM_LibraryRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadBody)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Only the smallest and largest sizes get a ratio; the 10,000 runs appear in the table alone.
    // Both benchmarks of a size must have run, or its line says n/a.
    for (const char* size : {"1000", "100000"})
        bench::RatioReporter::print(
            (std::string("upload_body_over_read_") + size).c_str(),
            bench::RatioReporter::over(reporter.milliseconds(std::string("BM_UploadBody/") + size),
                                       reporter.milliseconds(std::string("BM_LibraryRead/") + size)));
    benchmark::Shutdown();
}
