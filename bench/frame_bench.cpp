// One headless frame of the main scene (updates, layout, hit tests) with 2,000 extra objects in the folder list's
// scroll view, while a finger scrolls it and at rest, beside the same frames without the extra objects.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/gui/HorizontalLayoutGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutElement.h"
#include "platform/scene/Scene.h"
#include "testing/Harness.h"
#include "ui/theme/Theme.h"

namespace {

using vendrel::testing::Harness;

constexpr const char* listContent = "Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content";
constexpr double frameBudgetMs = 1000.0 / 60; // 16.7 ms

// `rows` rows of ten children each (five fills and five short labels), laid out as folder rows will be.
void addRows(Harness& app, int rows) {
    plat::GameObject& content = app.find(listContent);
    const vendrel::Palette& palette = vendrel::Theme::light;
    for (int r = 0; r < rows; ++r) {
        plat::GameObject& row = app.scene().create("Row " + std::to_string(r), &content);
        row.add<plat::Image>().color = palette.surface;
        row.add<plat::LayoutElement>().preferredHeight = 120;
        auto& line = row.add<plat::HorizontalLayoutGroup>();
        line.padding = {24, 24, 16, 16};
        line.spacing = 8;
        line.controlChildWidth = line.controlChildHeight = true;
        for (int c = 0; c < 10; ++c) {
            plat::GameObject& cell = app.scene().create("Cell " + std::to_string(c), &row);
            if (c % 2 == 0) {
                cell.add<plat::Image>().color = palette.surfaceVariant;
            } else {
                auto& label = cell.add<plat::Label>();
                label.setText("Card " + std::to_string(r * 10 + c));
                label.fontSize = 32;
                label.color = palette.textPrimary;
            }
        }
    }
    app.step(2); // the first layout of the new rows
}

// A finger held on the list, moving up and down each frame: every frame scrolls the list and hit-tests the tree.
void scrollingFrame(benchmark::State& state, int rows) {
    Harness app;
    addRows(app, rows);
    const plat::Vec2 start = app.screenCentre("Canvas/Panels/Panel folders/Content/Scroll View");
    app.driver().input().press(start);
    app.step();
    float direction = 1;
    for (auto _ : state) {
        direction = -direction;
        app.driver().input().move(start + plat::Vec2{0, 120 * direction});
        app.step();
    }
    app.driver().input().release();
    app.step();
}

void restingFrame(benchmark::State& state, int rows) {
    Harness app;
    addRows(app, rows);
    for (auto _ : state)
        app.step();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    for (int rows : {200, 0}) {
        const std::string extra = std::to_string(rows * 10);
        benchmark::RegisterBenchmark(("frame_scrolling/" + extra).c_str(), scrollingFrame, rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("frame_at_rest/" + extra).c_str(), restingFrame, rows)
            ->Unit(benchmark::kMillisecond);
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ofBudget = [&](const char* name, const std::string& benchmark) {
        bench::RatioReporter::print(name, bench::RatioReporter::over(reporter.milliseconds(benchmark), frameBudgetMs),
                                    4);
    };
    ofBudget("frame_vs_budget_2000", "frame_scrolling/2000");
    ofBudget("rest_frame_vs_budget_2000", "frame_at_rest/2000");
    ofBudget("frame_vs_budget_bare", "frame_scrolling/0");
    benchmark::Shutdown();
    return 0;
}
