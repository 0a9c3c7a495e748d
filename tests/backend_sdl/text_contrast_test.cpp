// Every text drawn on the main screens stands out from what lies behind it: 4.5:1 (3:1 for large text), measured
// on the drawn pixels, in both looks and on every card colour, front and back, in the viewer and in full screen.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "model/SaveData.h"
#include "platform/backend/sdl/SdlFonts.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/store/Preferences.h"
#include "study/CardGesture.h"
#include "study/FullScreenMode.h"
#include "testing/Harness.h"
#include "tests/backend_sdl/SdlTestSupport.h"
#include "ui/panels/PanelManager.h"

namespace {

using vendrel::testing::Harness;

// Turns one sRGB channel from 0 to 1 into linear light: a straight line near black, a power curve
// above it. Mid grey 0.5 gives about 0.214, not 0.5, so channels must pass through here before
// they are weighted.
double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The weights add up to 1, so black gives 0 and white gives 1.
double luminance(double r, double g, double b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
// The order of the two luminances does not matter. Adding 0.05 keeps black from dividing by zero:
// white on black is 1.05 / 0.05 = 21, and equal colours give 1.
double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A picture of the scene as drawn, read back pixel by pixel with y up.
class Shot {
public:
    // A failed capture or load leaves the surface null, so ok() has to be checked before any size
    // or pixel is read.
    Shot(const Harness& harness, const std::filesystem::path& file) {
        if (!plat::SdlWindow::capture(harness.scene(), file))
            return;
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            // The loaded picture may have another pixel layout; RGBA32 puts red, green, blue and
            // alpha in that byte order on every machine, which at() and its callers rely on.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() { SDL_FreeSurface(surface_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Surface rows run downwards, so yUp 0 in a picture 100 high is row 99. Rows are pitch bytes
    // apart, which can be more than four times the width. Coordinates are not checked here.
    const Uint8* at(int x, int yUp) const {
        return static_cast<const Uint8*>(surface_->pixels) + (height() - 1 - yUp) * surface_->pitch + x * 4;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// Texts on a control that is switched off are exempt, as the contrast rule exempts inactive controls.
bool onInactiveButton(const plat::GameObject& object) {
    // The walk starts at the object itself and goes up to the root, so a caption nested deep
    // inside a switched-off button is exempt too.
    for (const plat::GameObject* o = &object; o; o = o->parent())
        if (const auto* button = o->get<plat::Button>(); button && !button->interactable)
            return true;
    return false;
}

// The commonest colour under the label's box is what the text lies on; its glyphs are the minority.
void expectReadable(const Shot& shot, const plat::GameObject& object, const std::string& path) {
    // An inactive object ends the walk for its whole subtree, whereas a label skipped by the
    // conditions below still has its children visited.
    if (!object.activeInHierarchy())
        return;
    if (const auto* label = object.get<plat::Label>();
        label && label->isActiveAndEnabled() && label->text().find_first_not_of(" \n") != std::string::npos &&
        plat::CanvasGroup::effectiveAlpha(object) > 0.99f && !onInactiveButton(object)) {
        const auto corners = plat::RectTransform::of(object).getWorldCorners();
        // The box is cut to the picture, which keeps at() within the surface. A label wholly
        // outside yields no samples and is passed over.
        const int x0 = std::max(0, int(corners[0].x)), x1 = std::min(shot.width(), int(corners[2].x));
        const int y0 = std::max(0, int(corners[0].y)), y1 = std::min(shot.height(), int(corners[2].y));
        // Colours are grouped by the top five bits of each channel, so 248 to 255 count as one
        // shade and slight variations in a background stay together. Each group keeps its sample
        // count and the sums of the exact values.
        std::map<int, std::pair<int, std::array<long, 3>>> buckets;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const Uint8* p = shot.at(x, y);
                auto& [count, sum] = buckets[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
                ++count;
                for (int c = 0; c < 3; ++c)
                    sum[c] += p[c];
            }
        if (!buckets.empty()) {
            const auto& [count, sum] = std::max_element(buckets.begin(), buckets.end(), [](const auto& a, const auto& b) {
                                           return a.second.first < b.second.first;
                                       })->second;
            // The mean of the exact samples in the largest group, scaled to 0..1, rather than the
            // group's rounded colour.
            const double bg[3] = {sum[0] / 255.0 / count, sum[1] / 255.0 / count, sum[2] / 255.0 / count};
            // The text colour comes from the label, since the drawn glyph edges are blended. Its
            // alpha is mixed over the background: black at alpha 0.5 on white becomes grey 0.5, a
            // ratio of 1.05 / 0.264, about 4, which is enough for large text only.
            const plat::Color ink = label->color;
            const double a = ink.a;
            const double ratio = contrast(luminance(ink.r * a + bg[0] * (1 - a), ink.g * a + bg[1] * (1 - a),
                                                    ink.b * a + bg[2] * (1 - a)),
                                          luminance(bg[0], bg[1], bg[2]));
            const double needed = label->shownFontSize() >= 56 ? 3.0 : 4.5;
            EXPECT_GE(ratio, needed) << path << " \"" << label->text().substr(0, 40) << "\" on rgb(" << int(bg[0] * 255)
                                     << ", " << int(bg[1] * 255) << ", " << int(bg[2] * 255) << ")";
        }
    }
    for (int i = 0; i < object.childCount(); ++i)
        expectReadable(shot, object.child(i), path + "/" + object.child(i).name());
}

class TextContrast : public ::testing::Test {
protected:
    // The look is stored and the preferences closed before the harness starts on the same folder.
    // Each of the twelve cards gets its own index as colorID, 0 to 11.
    std::unique_ptr<Harness> open(int dark) {
        plat::Preferences::open(folder.path / "preferences.sqlite");
        plat::Preferences::setInt("darkMode", dark);
        plat::Preferences::close();
        std::string cards;
        for (int id = 0; id < 12; ++id)
            cards += std::string(id ? "," : "") + R"({"front":"Front )" + std::to_string(id) + R"(","back":"Back )" +
                     std::to_string(id) + R"(","memo":"memo","colorID":)" + std::to_string(id) + "}";
        auto harness = std::make_unique<Harness>(
            Harness::Options{.dataFolder = folder.path,
                             .libraryText = R"({"folders":[{"name":"Colours","staticID":"c","cards":[)" + cards + "]}]}"});
        plat::TextMetrics::install(&fonts);
        harness->step(10);
        return harness;
    }
    // The texts under `root`, which the caller knows to be drawn over everything else it shows.
    void check(const Harness& harness, const std::string& what, const std::string& root = "Canvas") {
        // The picture is overwritten by each check. A failed ASSERT here leaves only this
        // function, so the test goes on to its next screen.
        SCOPED_TRACE(what);
        const Shot shot(harness, folder.path / "contrast.png");
        ASSERT_TRUE(shot.ok());
        expectReadable(shot, harness.find(root), root);
    }
    // The metrics hold a pointer to the fixture's fonts, so it is withdrawn before they are
    // destroyed.
    void TearDown() override { plat::TextMetrics::install(nullptr); }

    // The process id keeps test programs running at the same time out of each other's folder.
    // Declared before the fonts, the folder is removed after they are gone.
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vendrel-contrast-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() { std::filesystem::remove_all(path); }
    } folder;
    plat::SdlFonts fonts;
};

// Each look gets a fresh harness, and the steps for a card build on one another: the tap on the
// face in full screen turns the card, and closing full screen returns to the viewer for the check
// of the back.
TEST_F(TextContrast, EveryTextOfTheFoldersViewerAndFullScreenReadsInBothLooksOnEveryCardColour) {
    const std::string viewer = "Canvas/Panels/Panel card view/";
    for (const int dark : {0, 1}) {
        const std::string look = dark ? "dark " : "light ";
        auto harness = open(dark);
        harness->step(30);
        check(*harness, look + "folders");
        // openCardView() receives only an index, so the folder is chosen first.
        vendrel::SaveData::instance->currentFolder = vendrel::SaveData::instance->folders.at(0);
        const std::string fullScreen = viewer + vendrel::FullScreenMode::PORTRAIT_NAME;
        for (int id = 0; id < 12; ++id) {
            const std::string card = std::to_string(id);
            vendrel::PanelManager::instance->openCardView(id);
            // Labels in a group at or below 0.99 alpha are skipped without a failure, so a picture
            // taken during a fade would check less; the frames stepped before each check give
            // transitions time to finish.
            harness->step(30);
            check(*harness, look + "viewer front " + card);
            harness->tap(viewer + "panels/Panel sound/buttons/Button enter fullscreen mode");
            harness->step(60);
            // Only the full screen subtree is checked, because labels of the viewer beneath it
            // would be measured against pixels that cover them.
            check(*harness, look + "full screen front " + card, fullScreen);
            harness->tap(fullScreen + "/Face");
            harness->step(30);
            check(*harness, look + "full screen back " + card, fullScreen);
            harness->find(fullScreen).get<vendrel::FullScreenMode>()->close();
            harness->step(60);
            check(*harness, look + "viewer back " + card);
        }
        harness->tap(viewer + "Title bar/Button card list");
        harness->step(60);
        check(*harness, look + "card list", viewer + "Card list");
        vendrel::PanelManager::instance->openSearchPanel();
        harness->step(30);
        // The letter o occurs in the front and the memo of each card.
        harness->type("Canvas/Panels/Panel search/Content/InputField search", "o");
        harness->step(60);
        check(*harness, look + "search", "Canvas/Panels/Panel search");
    }
}

} // namespace
