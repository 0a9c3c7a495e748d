// Text fits its box, laid out with the real fonts: every label of every panel in every language and both looks,
// and texts far too long for any box, which still show their start and render in bounded memory and time.
#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/CardEditor.h"
#include "model/SaveData.h"
#include "platform/backend/sdl/SdlFonts.h"
#include "platform/gui/Button.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Preferences.h"
#include "study/Quiz.h"
#include "study/TestManager.h"
#include "testing/Harness.h"
#include "tests/backend_sdl/SdlTestSupport.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/panels/PanelManager.h"

namespace {

using vendrel::testing::Harness;

std::string repeated(std::string_view piece, std::size_t length) {
    std::string out;
    while (out.size() < length)
        out += piece;
    out.resize(length);
    return out;
}

std::string libraryWith(const std::string& folderName, const std::string& front, const std::string& memo) {
    return R"({"folders":[{"name":")" + folderName +
           R"(","created":"2024-05-01 09:30:00","staticID":"s1","colorID":0,"isPublic":0,"cards":[{"front":")" + front +
           R"(","back":"りんごとみかん","memo":")" + memo +
           R"(","bookmarked":"False","colorID":3}],"subfolders":[]}]})";
}

// Whether a line of the label starts inside a word, where a best-fit label must never break (ICU's word
// boundaries: "キャンセル" is one word though Japanese lines may break between any kana).
bool breaksInsideAWord(const plat::Label& label) {
    const std::string& text = label.storedText();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    UText* ut = utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status);
    words->setText(ut, status);
    bool inside = false;
    for (const plat::TextLayout::Line& line : label.layout().lines)
        inside = inside || (line.firstByte > 0 && text[line.firstByte - 1] != '\n' &&
                            !words->isBoundary(int32_t(line.firstByte)));
    utext_close(ut);
    return inside;
}

// The world rectangle of an object: left, bottom, right, top.
struct Box {
    float left, bottom, right, top;
};
Box worldBox(const plat::GameObject& object) {
    const auto corners = plat::RectTransform::of(object).getWorldCorners();
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const plat::Vec3& c : corners) {
        box.left = std::min(box.left, c.x);
        box.right = std::max(box.right, c.x);
        box.bottom = std::min(box.bottom, c.y);
        box.top = std::max(box.top, c.y);
    }
    return box;
}

// Every label that shows text under `object`: its lines lie inside its box, its box inside its parent's, and a
// best-fit label keeps every word whole. Failures name the label.
void expectLabelsInside(const plat::GameObject& object, const std::string& path) {
    if (!object.activeInHierarchy())
        return;
    constexpr float tolerance = 1;
    const plat::Label* label = object.get<plat::Label>();
    if (label && label->enabled() && !label->storedText().empty()) {
        SCOPED_TRACE(path + ": \"" + label->storedText().substr(0, 60) + "\"");
        const plat::Vec2 size = label->rectTransform().rect().size();
        const float lineHeight = label->layout().lineHeight;
        ASSERT_FALSE(label->shownLines().empty());
        for (const plat::Label::ShownLine& line : label->shownLines()) {
            EXPECT_GE(line.x, -tolerance) << line.text;
            EXPECT_LE(line.x + line.width, size.x + tolerance) << line.text;
            if (label->overflow != plat::Label::Overflow::Scroll) { // a scrolled text is cut at the box's edges
                EXPECT_GE(line.top, -tolerance) << line.text;
                EXPECT_LE(line.top + lineHeight, size.y + tolerance) << line.text;
            }
        }
        if (label->bestFit) {
            EXPECT_FALSE(breaksInsideAWord(*label)) << "at size " << label->shownFontSize();
        }
        if (const plat::GameObject* parent = object.parent()) {
            const Box own = worldBox(object), outer = worldBox(*parent);
            EXPECT_GE(own.left, outer.left - tolerance);
            EXPECT_LE(own.right, outer.right + tolerance);
            EXPECT_GE(own.bottom, outer.bottom - tolerance);
            EXPECT_LE(own.top, outer.top + tolerance);
            // A button beside it would cover the text's end.
            for (int i = 0; i < parent->childCount(); ++i) {
                const plat::GameObject& sibling = parent->child(i);
                if (&sibling == &object || !sibling.activeInHierarchy() || !sibling.get<plat::Button>())
                    continue;
                const Box other = worldBox(sibling);
                const bool apart = other.left >= own.right - tolerance || other.right <= own.left + tolerance ||
                                   other.bottom >= own.top - tolerance || other.top <= own.bottom + tolerance;
                EXPECT_TRUE(apart) << "under " << sibling.name();
            }
        }
    }
    for (int i = 0; i < object.childCount(); ++i)
        expectLabelsInside(object.child(i), path + "/" + object.child(i).name());
}

class LabelFit : public ::testing::Test {
protected:
    // A harness in the language and look, laid out with the real fonts from its first frame on.
    std::unique_ptr<Harness> open(const std::string& language, int dark, const std::string& library, bool wide) {
        plat::Preferences::open(folder.path / "preferences.sqlite");
        plat::Preferences::setString(std::string(vendrel::LocalisationData::PREFERENCE_KEY), language);
        plat::Preferences::setInt("darkMode", dark);
        plat::Preferences::close();
        Harness::Options options{.dataFolder = folder.path, .libraryText = library};
        if (wide)
            std::swap(options.screenWidth, options.screenHeight);
        auto harness = std::make_unique<Harness>(options);
        plat::TextMetrics::install(&fonts);
        harness->step();
        return harness;
    }
    void TearDown() override { plat::TextMetrics::install(nullptr); }

    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vendrel-label-fit-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() { std::filesystem::remove_all(path); }
    } folder;
    plat::SdlFonts fonts;
};

TEST_F(LabelFit, EveryLabelOfEveryPanelLiesInsideItsBoxInEveryLanguageLookAndWindowShape) {
    const std::string name = "Folder 034 river \u05E9\u05DC\u05D5\u05DD with a name long enough to be cut";
    const std::string library = libraryWith(name, repeated("The quick brown fox jumps over the dog. ", 700),
                                            repeated("A memo of many words. ", 1000));
    for (const char* language : {"eng", "ger", "fre", "spn", "itl", "brz", "jpn", "kor", "chz", "vnm", "hnd", "arb"}) {
        for (const auto& [dark, wide] : {std::pair{0, false}, {1, false}, {0, true}, {1, true}}) {
            SCOPED_TRACE(std::string(language) + (dark ? " dark" : " light") + (wide ? " wide" : " tall"));
            auto harness = open(language, dark, library, wide);
            const plat::GameObject& canvas = harness->find("Canvas");
            expectLabelsInside(canvas, "Canvas"); // the folders panel, the others hidden but laid out
            vendrel::SaveData::instance->currentFolder = vendrel::SaveData::instance->folders.at(0);
            vendrel::PanelManager::instance->openCardView(0);
            harness->step(30);
            expectLabelsInside(canvas, "Canvas");
            vendrel::PanelManager::instance->openCardEdit();
            vendrel::CardEditor::instance->setData(0);
            harness->step(30);
            expectLabelsInside(canvas, "Canvas");
            // The quiz's settings, its question and its results.
            vendrel::TestManager::instance->initQuiz();
            harness->step(60);
            expectLabelsInside(canvas, "Canvas");
            vendrel::TestManager::instance->onShowQuiz();
            harness->step(30);
            expectLabelsInside(canvas, "Canvas");
            vendrel::Quiz::instance->onAnswerReceieved(0);
            harness->step(60);
            expectLabelsInside(canvas, "Canvas");
            plat::TextMetrics::install(nullptr);
        }
    }
}

class HugeText : public sdltest::OffscreenTest {};

// A sanitized debug build runs many times slower; there the draw time only guards against a hang.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds drawBudget{2000};
#else
constexpr std::chrono::milliseconds drawBudget{200};
#endif

TEST_F(HugeText, ShowsItsStartInATextureNoLargerThanItsBoxWithinAFrame) {
    const struct {
        const char* what;
        std::string text;
        bool wordWrap;
        plat::Label::Overflow overflow;
    } cases[] = {
        {"a card of 100,000 characters", repeated("Lorem ipsum dolor sit amet. ", 100000), true,
         plat::Label::Overflow::Scroll},
        {"a folder name of 20,000 characters", repeated("Folder name ", 20000), false, plat::Label::Overflow::Ellipsis},
        {"one word of 20,000 characters", repeated("x", 20000), true, plat::Label::Overflow::Clip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::Label& label = box(*canvas, {10, 10, 180, 120}, "huge").add<plat::Label>();
        label.fontSize = 20;
        label.color = {1, 1, 1, 1};
        label.wordWrap = c.wordWrap;
        label.overflow = c.overflow;
        label.setText(c.text);
        const auto started = std::chrono::steady_clock::now();
        draw();
        const auto spent = std::chrono::steady_clock::now() - started;
        EXPECT_LT(spent, drawBudget);
        EXPECT_GT(ink({10, 10, 180, 120}), 100); // not blank
        EXPECT_EQ(ink({0, 0, 200, 10}) + ink({0, 130, 200, 70}) + ink({0, 0, 10, 200}) + ink({190, 0, 10, 200}), 0);
        for (const plat::Label::ShownLine& line : label.shownLines())
            EXPECT_LT(line.text.size(), 200u); // only what shows is rendered
        if (c.overflow == plat::Label::Overflow::Ellipsis) {
            EXPECT_TRUE(label.shownLines().back().text.ends_with("\u2026"));
        }
        label.gameObject().destroy();
    }
}

} // namespace

namespace {

TEST_F(HugeText, ScrollingKeepsItsTextureWithinALineAndTheCacheWithinItsBudget) {
    plat::Label& label = box(*canvas, {0, 0, 200, 200}, "card").add<plat::Label>();
    label.fontSize = 20;
    label.color = {1, 1, 1, 1};
    label.overflow = plat::Label::Overflow::Scroll;
    label.setText(repeated("Lorem ipsum dolor sit amet. ", 100000));
    draw();
    const plat::SdlTextCache& texts = window.gui()->texts();
    const long renders = texts.renderCount();
    label.scrollOffset.y = 3; // less than a line: the same lines in the same texture, moved
    draw();
    EXPECT_EQ(texts.renderCount(), renders);
    for (int frame = 0; frame < 600; ++frame) { // a fast fling through the text
        label.scrollOffset.y += 40;
        draw();
        EXPECT_LE(texts.bytes(), plat::SdlTextCache::keptBytes + 200 * 200 * 4);
    }
}

} // namespace
