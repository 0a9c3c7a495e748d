// Drawing a 50-question quiz over every folder of a 100,000-card library (2,000 folders of 50 cards, a tenth of
// them nested), the tap on start with the questions shown, beside the frame budget.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/LibraryMaker.h"
#include "model/SaveData.h"
#include "study/TestManager.h"
#include "testing/Harness.h"

namespace {

constexpr int cards = 100000;
constexpr double frameBudgetMs = 1000.0 / 60;

void collectIds(const vendrel::FolderList& folders, std::vector<std::string>& ids) {
    for (const auto& folder : folders) {
        ids.push_back(folder->id);
        if (folder->subfolders)
            collectIds(*folder->subfolders, ids);
    }
}

void quizDraw(benchmark::State& state) {
    vendrel::testing::Harness app(
        {.libraryText = vendrel::LibraryDocument::write(bench::LibraryMaker(cards).make())});
    vendrel::TestManager& quiz = *vendrel::TestManager::instance;
    quiz.initQuiz();
    app.step(30);
    std::vector<std::string> ids;
    collectIds(vendrel::SaveData::instance->folders, ids);
    for (auto _ : state) {
        state.PauseTiming();
        quiz.allowedFolders = ids; // as the settings leave them with every switch on
        quiz.maxQuestionCount = 50;
        state.ResumeTiming();
        quiz.onShowQuiz();
    }
    if (quiz.answers.size() != 50)
        state.SkipWithError("the quiz did not draw its 50 questions");
    state.counters["folders"] = double(ids.size());
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    benchmark::RegisterBenchmark("quiz_draw/100000", quizDraw)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::RatioReporter::print("quiz_draw_100k_vs_frame",
                                bench::RatioReporter::over(reporter.milliseconds("quiz_draw/100000"), frameBudgetMs));
    benchmark::Shutdown();
    return 0;
}
