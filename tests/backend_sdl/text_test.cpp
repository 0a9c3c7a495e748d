// Labels through the Noto fonts: a face for every letter of every script the app shows, runs per face, metrics
// the layout wraps with, alignment, markup, the text cache, and the caret of the field being edited.
#include <SDL_ttf.h>
#include <unicode/utf8.h>

#include "platform/backend/sdl/SdlFonts.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/scene/Time.h"
#include "platform/text/RightToLeft.h"
#include "tests/backend_sdl/SdlTestSupport.h"
#include "tests/support/LogRecorder.h"

namespace sdltest {
namespace {

class TextTest : public OffscreenTest {
protected:
    Label& label(Rect r, const std::string& text, float size = 20) {
        Label& made = box(*canvas, r, "label").add<Label>();
        made.setText(text);
        made.fontSize = size;
        made.color = {1, 1, 1, 1};
        return made;
    }
    const SdlFonts& fonts() const { return *window.fonts(); }
};

struct Sample {
    const char* script;
    std::string text;
};

std::vector<Sample> samples() {
    return {
        {"Latin", "Flashcards, quiz & review!"},
        {"Vietnamese", "Tiếng Việt: ắ ằ ẳ ẵ ặ ơ ư đ"},
        {"Japanese", "日本語のカード・ひらがな"},
        {"Korean", "한국어 카드 공부"},
        {"Chinese", "中文卡片，学习愉快"},
        {"Devanagari", "हिन्दी कार्ड सीखें"},
        {"Arabic", plat::RightToLeft::shapeArabic("بطاقات عربية للتعلم")}, // presentation forms, as the app shows them
        {"Hebrew", "כרטיסים בעברית"},
    };
}

TEST_F(TextTest, EveryLetterOfEveryScriptHasAFaceInBothChains) {
    for (const char* font : {"sans", "serif"}) {
        for (const Sample& sample : samples()) {
            const HanForms han = SdlFonts::hanFormsFor(sample.text);
            for (const SdlFonts::Run& run : fonts().runs(sample.text, font)) {
                TTF_Font* face = fonts().face(font, run.face, FontStyle::Regular, 24, han);
                ASSERT_NE(face, nullptr) << sample.script;
                const auto* bytes = reinterpret_cast<const uint8_t*>(sample.text.data() + run.firstByte);
                for (int32_t i = 0; i < int32_t(run.byteCount);) {
                    UChar32 c;
                    U8_NEXT(bytes, i, int32_t(run.byteCount), c);
                    if (c != ' ') {
                        EXPECT_TRUE(TTF_GlyphIsProvided32(face, Uint32(c)))
                            << sample.script << " in " << font << ": U+" << std::hex << c;
                    }
                }
            }
        }
    }
}

TEST_F(TextTest, EveryScriptDrawsInk) {
    const std::vector<Sample> all = samples();
    for (std::size_t i = 0; i < all.size(); ++i)
        label({0, float(i) * 25, 200, 25}, all[i].text);
    draw();
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_GT(ink({0, float(i) * 25, 200, 25}), 60) << all[i].script;
}

TEST_F(TextTest, RunsChangeFaceOnlyWhereTheLettersNeedIt) {
    // Latin in Noto Sans; the space before 日 stays with it; CJK with its space in one run; then Latin again.
    const std::vector<SdlFonts::Run> runs = fonts().runs("ab 日本 語c", "sans");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (SdlFonts::Run{0, 3, 0}));
    EXPECT_EQ(runs[1].firstByte, 3u);
    EXPECT_EQ(runs[1].byteCount, 10u); // 日本 語 (three letters of three bytes and a space)
    EXPECT_NE(runs[1].face, 0);
    EXPECT_EQ(runs[2], (SdlFonts::Run{13, 1, 0}));
    // A letter no face has is still given one, and draws its missing-glyph box rather than nothing.
    EXPECT_EQ(fonts().runs("\xF3\xB0\x80\x80", "sans").size(), 1u); // U+F0000, private use
}

TEST_F(TextTest, MetricsScaleWithTheSizeAndWrapLabelsAtTheirWidth) {
    EXPECT_FLOAT_EQ(fonts().advance(U'M', "sans", 40), 2 * fonts().advance(U'M', "sans", 20));
    EXPECT_GT(fonts().advance(U'M', "sans", 20), fonts().advance(U'i', "sans", 20));
    EXPECT_GT(fonts().lineHeight("sans", 20), 20.f);
    EXPECT_EQ(fonts().advance(U'\u200D', "sans", 20), 0.f); // a joiner takes no room
    const float word = 4 * fonts().advance(U'w', "sans", 20);
    Label& wrapped = label({0, 0, word * 2.5f, 100}, "wwww wwww wwww");
    EXPECT_EQ(&plat::TextMetrics::current(), &fonts());
    EXPECT_EQ(wrapped.layout().lines.size(), 2u);
}

TEST_F(TextTest, TextIsPlacedByItsAlignment) {
    struct Case {
        TextAnchor alignment;
        float x, y; // where the ink's centre should be, as fractions of the box
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 1}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        if (GameObject* old = canvas->find("label"))
            old->destroy();
        label({20, 20, 160, 160}, "Mix", 30).alignment = c.alignment;
        draw();
        const Rect bounds = inkBounds({0, 0, 200, 200});
        ASSERT_GT(bounds.width, 0);
        const Vec2 centre = bounds.center();
        // Within the text's own half size of the expected side.
        EXPECT_NEAR(centre.x, 20 + 160 * c.x + (0.5f - c.x) * bounds.width, 4);
        EXPECT_NEAR(centre.y, 20 + 160 * c.y + (0.5f - c.y) * 40, 12);
    }
}

TEST_F(TextTest, RichTextTurnsTagsIntoStyles) {
    Label& rich = label({0, 100, 200, 40}, "<color=#FF0000>Red</color> <b>bold</b>");
    rich.richText = true;
    label({0, 20, 200, 40}, "<color=#FF0000>Red</color> <b>bold</b>"); // the same text, not rich: tags show
    draw();
    int reddish = 0;
    for (int x = 0; x < 60; ++x)
        for (int y = 100; y < 140; ++y) {
            const Rgb c = pixel(x, y);
            reddish += c.r > 200 && c.g < 60 && c.b < 60;
        }
    EXPECT_GT(reddish, 10);
    EXPECT_LT(inkBounds({0, 100, 200, 40}).width, inkBounds({0, 20, 200, 40}).width);
}

TEST_F(TextTest, AnUnknownFontFileFallsBackToSansSerif) {
    plat::testing::LogRecorder log;
    label({0, 0, 200, 40}, "Still readable").font = "NoSuchFont-Regular.ttf";
    draw();
    EXPECT_GT(ink({0, 0, 200, 40}), 60);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

TEST_F(TextTest, AFrameAtRestRendersNoTextAndUnusedTextsAreDropped) {
    Label& shown = label({0, 0, 200, 40}, "First");
    GameObject& faded = box(*canvas, {0, 50, 200, 40});
    CanvasGroup& group = faded.add<CanvasGroup>();
    Label& fading = faded.add<Label>();
    fading.setText("Fading");
    draw();
    const SdlTextCache& texts = window.gui()->texts();
    EXPECT_EQ(texts.renderCount(), 2);
    draw();
    group.alpha = 0.4f; // a fade changes only how the texture is blended
    draw();
    EXPECT_EQ(texts.renderCount(), 2);
    shown.setText("Second");
    draw();
    EXPECT_EQ(texts.renderCount(), 3);
    for (long i = 0; i < SdlTextCache::keptFrames; ++i)
        draw();
    EXPECT_EQ(texts.size(), 2u); // "First" went; "Second" and "Fading" stay
}

TEST_F(TextTest, TheFieldBeingEditedShowsABlinkingCaretAfterItsText) {
    GameObject& fieldObject = box(*canvas, {10, 80, 180, 40});
    fieldObject.add<Image>().color = {0, 0, 0, 1};
    Label& text = box(fieldObject, {0, 0, 180, 40}).add<Label>();
    text.fontSize = 20;
    text.alignment = TextAnchor::MiddleLeft;
    InputField& field = fieldObject.add<InputField>();
    field.textComponent = &text;
    field.setText("Edit");
    draw();
    EventSystem::current()->setSelected(&fieldObject);
    ASSERT_TRUE(field.isFocused());

    auto caretColumns = [&](double seconds) {
        plat::Time::realtimeSinceStartup = seconds;
        window.draw(scene);
        return inkBounds({10, 80, 180, 40});
    };
    const Rect shown = caretColumns(0.1), hidden = caretColumns(0.8);
    plat::Time::realtimeSinceStartup = 0;
    EXPECT_GT(shown.xMax(), hidden.xMax());          // the caret stands right of the text
    EXPECT_NEAR(shown.xMax(), hidden.xMax() + 2, 3); // just after it
    EXPECT_GT(shown.height, hidden.height - 1);      // a full line tall
}

// In a right-to-left paragraph the caret follows the characters as they show: typed Hebrew stands at the right of
// a left-aligned field, the caret at its end left of it and at its start right of it, and after digits typed into
// it just right of them; left-to-right text keeps its caret as before.
TEST_F(TextTest, TheCaretOfRightToLeftTextStandsWhereItsCharactersShow) {
    Label& text = label({0, 0, 400, 40}, "abc");
    text.alignment = TextAnchor::MiddleLeft;
    const TextLayout::Line latin = text.layout().lines.at(0);
    EXPECT_NEAR(text.caretPlace(0).x, 0, 0.5f);
    EXPECT_NEAR(text.caretPlace(3).x, latin.width, 0.5f);

    const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD"; // four letters
    text.setText(hebrew);
    const TextLayout::Line line = text.layout().lines.at(0);
    ASSERT_EQ(text.shownLines().size(), 1u);
    const float drawnLeft = text.shownLines()[0].x;
    EXPECT_NEAR(drawnLeft, 400 - line.width, 0.5f);
    EXPECT_NEAR(text.caretPlace(4).x, drawnLeft, 0.5f);              // after the last letter: its left
    EXPECT_NEAR(text.caretPlace(0).x, drawnLeft + line.width, 0.5f); // before the first: its right
    EXPECT_LT(text.caretPlace(1).x, text.caretPlace(0).x);

    // "שלום 12" shows as "12 שלום": after the 2 the caret stands right of it, after the 1 between the digits.
    text.setText(hebrew + " 12");
    const float left = text.shownLines().at(0).x;
    const float afterTwo = text.caretPlace(7).x - left, afterOne = text.caretPlace(6).x - left;
    EXPECT_GT(afterOne, 0);
    EXPECT_GT(afterTwo, afterOne);
    EXPECT_LT(afterTwo, text.layout().lines.at(0).width / 2);
}

// Arabic is measured in the joined forms it is drawn in: the lines of a wrapped paragraph fill their box
// (measured letter by letter, unjoined letters are wider and the lines broke far too early).
TEST_F(TextTest, ArabicWrapsAtTheWidthOfItsJoinedLetters) {
    Label& wrapped = label({0, 0, 600, 400},
                           "\u062A\u0628\u0642\u0649 \u062A\u063A\u064A\u064A\u0631\u0627\u062A\u0643 "
                           "\u0645\u062D\u0641\u0648\u0638\u0629 \u0645\u0627 \u062F\u0627\u0645 "
                           "\u0627\u0644\u062A\u0637\u0628\u064A\u0642 \u0645\u0641\u062A\u0648\u062D\u064B\u0627\u060C "
                           "\u0648\u0633\u062A\u064F\u062D\u0641\u0638 \u0645\u062C\u062F\u062F\u064B\u0627 "
                           "\u0639\u0646\u062F \u062A\u063A\u064A\u064A\u0631\u0643 \u0627\u0644\u062A\u0627\u0644\u064A",
                           30);
    const auto& lines = wrapped.shownLines();
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_LE(lines[i].width, 600.5f) << i;
        EXPECT_GT(lines[i].width, 0.8f * 600) << i;
    }
}

} // namespace
} // namespace sdltest
