// Kill -9 at random moments while the app saves a growing library, 1,000 times: how many kills left a library that
// does not read, lost cards, broke the preferences or left a temporary file behind after the next start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/BenchSupport.h"
#include "testing/CrashLoop.h"

namespace {
namespace fs = std::filesystem;

constexpr int kills = 1000;
int corrupt = 0;
std::size_t cardsAtEnd = 0;

void killDuringSaves(benchmark::State& state) {
    for (auto _ : state) {
        std::string pattern = (fs::temp_directory_path() / "vendrel-kill-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        vendrel::testing::CrashLoop loop(pattern);
        std::mt19937 random(1000);
        std::uniform_int_distribution<int> delay(0, 20000);
        for (int kill = 0; kill < kills; ++kill) {
            const auto outcome = loop.killOnce(std::chrono::microseconds(delay(random)));
            if (!outcome.sound()) {
                ++corrupt;
                std::fprintf(stderr, "kill %d: %s\n", kill, outcome.problem.c_str());
            }
            cardsAtEnd = outcome.cards;
        }
        std::error_code ec;
        fs::remove_all(pattern, ec);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    benchmark::RegisterBenchmark("kills/1000", killDuringSaves)->Unit(benchmark::kMillisecond)->Iterations(1);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%d kills, library grown to %zu cards, %d unsound\n", kills, cardsAtEnd, corrupt);
    bench::RatioReporter::print("kills_corrupt_1000", double(corrupt), 0);
    benchmark::Shutdown();
    return 0;
}
