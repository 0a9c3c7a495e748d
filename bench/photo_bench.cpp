// Photos without stalls: a 12-megapixel JPEG dropped on the window while the photo browser is open, stored by the
// gallery, listed, and chosen for the card; and the browser opening on 500 photos. Frames are paced to the
// 60 Hz budget as on screen, and each frame's own time is measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "bench/BenchSupport.h"
#include "editor/CameraAccessAndroid.h"
#include "editor/FileBrowser.h"
#include "media/FileBrowserImageLoader.h"
#include "model/SaveData.h"
#include "platform/device/DesktopGallery.h"
#include "platform/device/NativeBridge.h"
#include "platform/scene/Scene.h"
#include "testing/Harness.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempFolder.h"
#include "ui/panels/PanelManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vendrel::testing::Harness;

constexpr double frameBudgetMs = 1000.0 / 60;
constexpr int firstScreenFrames = 5;

double worstAttachMs = 0, worstOpenMs = 0, openFrames = 0;

// A harness showing one card in the viewer, as when the editor opens the photo browser.
void showCard() {
    vendrel::SaveData& data = *vendrel::SaveData::instance;
    data.addFolder("Photos");
    auto folder = data.folders.front();
    folder->cards = std::make_shared<vendrel::CardList>();
    folder->cards->push_back(std::make_shared<vendrel::Card>());
    data.currentFolder = folder;
    vendrel::PanelManager::instance->openCardView(0);
}

// Runs `work` and then one frame, and sleeps out the rest of the frame's budget; the frame's own time in ms.
template <class Work> double pacedFrame(Harness& app, Work&& work) {
    const auto start = Clock::now();
    work();
    app.step();
    const double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (spent < frameBudgetMs)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(frameBudgetMs - spent));
    return spent;
}

vendrel::FileBrowserImageLoader* loaderOf(const plat::GameObject& thumbnail) {
    const plat::GameObject* file = thumbnail.find("Image file");
    return file ? file->get<vendrel::FileBrowserImageLoader>() : nullptr;
}

void attach12Megapixels(benchmark::State& state) {
    plat::testing::TempFolder pictures;
    plat::testing::writeJpegFile(pictures / "camera.jpg", 4000, 3000);
    for (auto _ : state) {
        Harness app;
        showCard();
        app.step(30);
        plat::DesktopGallery gallery(app.dataFolder() / "photos", [&app](std::string method, std::string arg) {
            app.scene().deliver(vendrel::CameraAccessAndroid::objectName, std::move(method), std::move(arg));
        });
        plat::NativeBridge::install(std::string(vendrel::CameraAccessAndroid::javaClass), &gallery);
        vendrel::FileBrowser& browser = *vendrel::FileBrowser::instance;
        double worst = pacedFrame(app, [&] { browser.open(); });
        gallery.drop((pictures / "camera.jpg").string());
        // Until the stored photo shows as the first thumbnail, then one tap puts it in the preview.
        for (int frame = 0; frame < 600; ++frame) {
            worst = std::max(worst, pacedFrame(app, [] {}));
            const vendrel::FileBrowserImageLoader* first =
                browser.list.empty() || !browser.list.front() ? nullptr : loaderOf(*browser.list.front());
            if (first && first->isLoaded)
                break;
        }
        if (browser.list.empty())
            state.SkipWithError("the photo never arrived");
        else
            worst = std::max(worst, pacedFrame(app, [&] { browser.useFile(*browser.list.front()); }));
        plat::NativeBridge::install(std::string(vendrel::CameraAccessAndroid::javaClass), nullptr);
        state.SetIterationTime(worst / 1000);
        worstAttachMs = std::max(worstAttachMs, worst);
    }
}

void open500Photos(benchmark::State& state) {
    plat::testing::TempFolder pictures;
    plat::testing::writePngFile(pictures / "photo.png", 1024, 768); // a photo as the gallery stores them
    for (auto _ : state) {
        Harness app;
        showCard();
        app.step(30);
        const fs::path photos = app.dataFolder() / "photos";
        for (int i = 0; i < 500; ++i)
            fs::copy_file(pictures / "photo.png", photos / ("photo_" + std::to_string(1000 + i) + ".png"));
        vendrel::FileBrowser& browser = *vendrel::FileBrowser::instance;
        double worst = pacedFrame(app, [&] { browser.open(); });
        int frames = 1;
        const int firstScreen = browser.visibleCount;
        auto firstScreenLoaded = [&] {
            for (int i = 0; i < firstScreen; ++i)
                if (!loaderOf(*browser.list[std::size_t(i)])->isLoaded)
                    return false;
            return true;
        };
        while (!firstScreenLoaded() && frames < 600) {
            worst = std::max(worst, pacedFrame(app, [] {}));
            ++frames;
        }
        // Scrolling to the end loads the rest as it comes into view.
        for (int frame = 0; frame < 60; ++frame)
            worst = std::max(worst, pacedFrame(app, [&] {
                browser.scrollRect->setVerticalNormalizedPosition(1 - float(frame) / 59);
            }));
        state.SetIterationTime(worst / 1000);
        worstOpenMs = std::max(worstOpenMs, worst);
        openFrames = std::max(openFrames, double(frames));
        browser.close();
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::showOnlyWarnings();
    benchmark::RegisterBenchmark("photo_12mp_attach_worst_frame", attach12Megapixels)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("photo_browser_500_worst_frame", open500Photos)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::RatioReporter::print("photo_12mp_attach_worst_frame_vs_budget", worstAttachMs / frameBudgetMs, 3);
    bench::RatioReporter::print("photo_browser_500_worst_frame_vs_budget", worstOpenMs / frameBudgetMs, 3);
    bench::RatioReporter::print("photo_browser_500_first_screen_frames_vs_goal", openFrames / firstScreenFrames, 3);
    benchmark::Shutdown();
    return 0;
}
