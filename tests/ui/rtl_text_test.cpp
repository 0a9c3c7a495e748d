// The right-to-left fix: which texts are shaped, which reversed; the Hebrew line reversal; the per-line Arabic fix
// of a label from its laid-out lines; a label that shows its text fixed and takes the chosen font.
#include "ui/RtlText.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/Gui.h"
#include "platform/gui/TextMetrics.h"
#include "platform/scene/Scene.h"
#include "platform/store/Preferences.h"
#include "platform/text/Unicode.h"
#include "ui/FontManager.h"

namespace vendrel {
namespace {

using Line = plat::TextLayout::Line;

std::string utf8(std::u16string_view text) {
    return plat::Unicode::toUtf8(text);
}

const std::string kitab = utf8(u"\u0643\u062A\u0627\u0628");       // book
const std::string kitabShaped = utf8(u"\uFE8F\uFE8E\uFE98\uFEDB"); // its forms, in visual order
const std::string salam = utf8(u"\u0633\u0644\u0627\u0645");       // peace
const std::string salamShaped = utf8(u"\uFEE1\uFEFC\uFEB3");       // lam-alef is one ligature
const std::string shalom = utf8(u"\u05E9\u05DC\u05D5\u05DD");      // peace, in Hebrew
const std::string shalomReversed = utf8(u"\u05DD\u05D5\u05DC\u05E9");

TEST(RtlText, RunRtlSupportShapesArabicReversesHebrewAndLeavesTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"hello\nworld", "hello\nworld"},
        {kitab + "\n" + salam, kitabShaped + "\n" + salamShaped},
        {shalom, shalomReversed + "\n"}, // one line gains a line feed
        // Arabic comes first: the whole mixed text goes to the shaping routine, which reorders the Hebrew word
        {kitab + " " + shalom, shalomReversed + " " + kitabShaped},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(RtlText::runRTLSupport(text), shown) << text;
}

TEST(RtlText, HebrewLinesAreReversedOneByOneInTheirOrder) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"abc\nde", u"cba\ned\n"},
        // digits and a Latin word are reversed with the line
        {u"\u05E9\u05DC\u05D5\u05DD 123 abc", u"cba 321 \u05DD\u05D5\u05DC\u05E9\n"},
        // shin keeps its qamats and shin dot; the emoji is not split into its UTF-16 halves
        {u"\u05E9\u05B8\u05C1\U0001F600\u05D1", u"\u05D1\U0001F600\u05E9\u05B8\u05C1\n"},
        // empty lines are kept, so a final line feed gives an empty last line
        {u"\u05D0\n\n\u05D1\n", u"\u05D0\n\n\u05D1\n\n"},
        {u"", u"\n"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(RtlText::correctHewbrew(utf8(text)), utf8(shown)) << utf8(text);
    EXPECT_EQ(RtlText::reverse(utf8(u"a\U0001F600b")), utf8(u"b\U0001F600a"));
}

TEST(RtlText, DisplayedTextTestsHebrewFirstAndLaysOutOnlyArabic) {
    int layouts = 0;
    const std::vector<Line> twoLines{{0, 5}, {5, 4}};
    auto layOut = [&]() -> RtlText::Lines {
        ++layouts;
        return twoLines;
    };
    const struct {
        std::string stored;
        bool active;
        std::string shown;
        int layouts;
    } cases[] = {
        {shalom, false, shalom, 0},
        {kitab, false, kitab, 0},
        {"plain", true, "plain", 0},
        // read from a label, a text with Hebrew letters is reversed, Arabic letters and all
        {kitab + " " + shalom, true, shalomReversed + " " + utf8(u"\u0628\u0627\u062A\u0643") + "\n", 0},
        // each laid-out line is shaped on its own, so "book" stays on the top line
        {kitab + " " + salam, true, " " + kitabShaped + "\n" + salamShaped + "\n", 1},
    };
    for (const auto& c : cases) {
        layouts = 0;
        EXPECT_EQ(RtlText::displayedText(c.stored, c.active, layOut), c.shown) << c.stored;
        EXPECT_EQ(layouts, c.layouts) << c.stored;
    }
}

TEST(RtlText, ArabicLinesAreJoinedWithOneLineFeedAndCutToTheText) {
    const std::string twoWords = kitab + " " + salam;
    const struct {
        std::string stored;
        std::vector<Line> lines;
        std::string shown;
    } cases[] = {
        // one line: the whole text is shaped as one, "peace" to the left of "book"
        {twoWords, {{0, 9}}, salamShaped + " " + kitabShaped},
        {twoWords, {}, salamShaped + " " + kitabShaped},
        // a line that ends in the text's own line feed gets no second one
        {kitab + "\n" + salam, {{0, 5}, {5, 4}}, kitabShaped + "\n" + salamShaped + "\n"},
        {kitab + "\r\n" + salam, {{0, 6}, {6, 4}}, kitabShaped + "\r\n" + salamShaped + "\n"},
        // lines reaching past the text, or starting before it, are cut at its bounds
        {twoWords, {{0, 5}, {5, 100}}, " " + kitabShaped + "\n" + salamShaped + "\n"},
        {twoWords, {{0, 5}, {42, 3}}, " " + kitabShaped + "\n"},
        {twoWords, {{-3, 4}, {4, -1}}, kitabShaped + "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtlText::shapeLaidOutLines(c.stored, c.lines), c.shown) << c.stored << " in " << c.lines.size();
}

// Every character 10 wide, so a box's width says where lines wrap.
class FixedMetrics : public plat::TextMetrics {
public:
    float advance(char32_t, std::string_view, float) const override { return 10; }
    float lineHeight(std::string_view, float size) const override { return size; }
};

class RtlTextLabel : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Gui::install();
        plat::TextMetrics::install(&metrics);
    }
    void TearDown() override {
        plat::TextMetrics::install(nullptr);
        plat::Preferences::deleteKey("minchoFont");
    }

    RtlText& label(float width) {
        plat::GameObject& object = scene.create("label");
        plat::RectTransform::of(object).setSizeDelta({width, 200});
        return object.add<RtlText>();
    }

    FixedMetrics metrics;
    plat::Scene scene;
};

TEST_F(RtlTextLabel, ShowsEachWrappedArabicLineShapedInItsPlace) {
    RtlText& narrow = label(50); // "book " fits, "peace" wraps
    narrow.setText(kitab + " " + salam);
    EXPECT_EQ(narrow.text(), " " + kitabShaped + "\n" + salamShaped + "\n");
    EXPECT_EQ(narrow.storedText(), kitab + " " + salam);

    RtlText& wide = label(1000);
    wide.setText(kitab + " " + salam);
    EXPECT_EQ(wide.text(), salamShaped + " " + kitabShaped);

    wide.active = false;
    EXPECT_EQ(wide.text(), kitab + " " + salam);
}

TEST_F(RtlTextLabel, TakesTheFontTheSwitchChoseWhenItsTextIsSet) {
    RtlText& text = label(100);
    text.font = "custom";
    text.setText("no manager yet");
    EXPECT_EQ(text.font, "custom");

    scene.create("fonts").add<FontManager>();
    const std::pair<int, std::string> cases[] = {{1, "serif"}, {0, "sans"}, {2, "sans"}, {1, "serif"}};
    for (const auto& [preference, font] : cases) {
        plat::Preferences::setInt("minchoFont", preference);
        text.setText("x");
        EXPECT_EQ(text.font, font) << preference;
    }
    plat::Preferences::deleteKey("minchoFont");
    text.setText("x");
    EXPECT_EQ(text.font, "sans");
}

} // namespace
} // namespace vendrel
