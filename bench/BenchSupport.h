// What the benchmarks share: the reporter behind their RATIO lines, and quiet diagnostics.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Log.h"

namespace bench {

// Only warnings and errors reach the terminal, so the tables stay readable.
inline void showOnlyWarnings() {
    plat::Log::setSink([](plat::LogLevel level, std::string_view message) {
        if (level != plat::LogLevel::Info)
            std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
    });
}

// glibc keeps small freed blocks apart and merges them all at the next request of a kilobyte or more, or the next
// free of 64 KiB or more. A round that frees its records outside the timing calls this right after, so that merge
// is paid there too rather than by the next round's first large block (a tenth of a 100,000-card load).
inline void settleFreedBlocks() {
    void* volatile large = std::malloc(4096); // volatile, so the pair is not optimised away
    std::free(large);
}

// Google Benchmark's usual table, plus each benchmark's time kept for the RATIO lines printed after it.

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the median of repeated runs, or the single run of one that is not repeated.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::string name = run.run_name.str();
            name = name.substr(0, name.find("/repeats:"));
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !medians_.contains(name))) {
                times_[name] = run.GetAdjustedRealTime(); // every benchmark here reports milliseconds
                for (const auto& [counter, value] : run.counters)
                    counters_[name + "#" + counter] = value.value;
            }
            if (median)
                medians_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> milliseconds(const std::string& name) const {
        auto found = times_.find(name);
        return found == times_.end() ? std::nullopt : std::optional<double>(found->second);
    }

    // A counter the benchmark set, as its last kept run reported it.
    std::optional<double> counter(const std::string& name, const std::string& counter) const {
        auto found = counters_.find(name + "#" + counter);
        return found == counters_.end() ? std::nullopt : std::optional<double>(found->second);
    }

    // "RATIO name value", or "n/a" when a benchmark it needs did not run.
    static void print(const char* name, std::optional<double> value, int decimals = 2) {
        if (value)
            std::printf("RATIO %s %.*f\n", name, decimals, *value);
        else
            std::printf("RATIO %s n/a\n", name);
    }
    static std::optional<double> over(std::optional<double> a, std::optional<double> b) {
        return a && b && *b > 0 ? std::optional<double>(*a / *b) : std::nullopt;
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> counters_;
    std::set<std::string> medians_;
};

} // namespace bench
