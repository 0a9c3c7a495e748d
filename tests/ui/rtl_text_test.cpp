// Right-to-left text as labels show it: each wrapped line of Hebrew, Arabic and mixed texts in visual order, top
// line first, with digits and Latin runs in their own order; and a right-to-left label that takes the chosen font.
#include "ui/localisation/RtlText.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/Gui.h"
#include "platform/gui/TextMetrics.h"
#include "platform/scene/Scene.h"
#include "platform/store/Preferences.h"
#include "platform/text/Unicode.h"
#include "ui/localisation/FontManager.h"

namespace vendrel {
namespace {

// Feeds labels text in logical order and compares the lines they show, after wrapping, shaping and
// reordering, with expected strings in visual order. The constants come in pairs, a word as stored
// and as drawn, converted here from UTF-16 escapes. The fixture installs fixed character widths so
// that wrapping can be worked out by hand, and removes them before they are destroyed. The font
// test needs a FontManager in the scene and steers it through a stored preference.
std::string utf8(std::u16string_view text) {
    return plat::Unicode::toUtf8(text);
}

const std::string kitab = utf8(u"\u0643\u062A\u0627\u0628");       // book
// The last letter comes first. Each letter has its joined form: kaf initial, teh medial, alef
// final, and beh isolated because alef does not join to the letter after it.
const std::string kitabShaped = utf8(u"\uFE8F\uFE8E\uFE98\uFEDB"); // its forms, in visual order
const std::string salam = utf8(u"\u0633\u0644\u0627\u0645");       // peace
// Four stored letters become three drawn characters, so the shaped word is shorter than the stored
// one.
const std::string salamShaped = utf8(u"\uFEE1\uFEFC\uFEB3");       // lam-alef is one ligature
const std::string shalom = utf8(u"\u05E9\u05DC\u05D5\u05DD");      // peace, in Hebrew
// Hebrew letters do not join, so the drawn word is the stored one with its code points reversed.
const std::string shalomReversed = utf8(u"\u05DD\u05D5\u05DC\u05E9");
const std::string olam = utf8(u"\u05E2\u05D5\u05DC\u05DD"); // world
const std::string olamReversed = utf8(u"\u05DD\u05DC\u05D5\u05E2");
const std::string bet = utf8(u"\u05D1");

// Every character 10 wide, so a box's width says where lines wrap.
class FixedMetrics : public plat::TextMetrics {
public:
    // A box 50 wide holds five characters: a four-letter word fits at 40, and two such words with
    // a space need 90 and wrap.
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
        // The installed pointer refers to a member of this fixture, so it is taken out before that
        // member is destroyed. The key is deleted so that the chosen font does not reach other
        // tests.
        plat::TextMetrics::install(nullptr);
        plat::Preferences::deleteKey("minchoFont");
    }

    RtlText& label(float width) {
        plat::GameObject& object = scene.create("label");
        plat::RectTransform::of(object).setSizeDelta({width, 200});
        return object.add<RtlText>();
    }
    static std::vector<std::string> shown(const RtlText& label) {
        std::vector<std::string> lines;
        for (const plat::Label::ShownLine& line : label.shownLines())
            lines.push_back(line.text);
        return lines;
    }

    FixedMetrics metrics;
    plat::Scene scene;
};

TEST_F(RtlTextLabel, ShowsEachWrappedLineInVisualOrderTopLineFirst) {
    // Direction belongs to the paragraph, not to the wrapped line. In the case with "abc" and bet,
    // the Hebrew word takes the first line, and "abc", a space and bet fill the second at exactly
    // 50. That line starts in Latin but is still laid out right to left, so bet is drawn on the
    // left.
    const struct {
        const char* what;
        std::string stored;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"digits and Latin keep their order in Hebrew", shalom + " 123 abc", 1000, {"abc 123 " + shalomReversed}},
        {"a Latin paragraph keeps its direction",
         "Folder 034 river " + shalom,
         1000,
         {"Folder 034 river " + shalomReversed}},
        {"wrapped Hebrew", shalom + " " + olam, 50, {shalomReversed, olamReversed}},
        {"a wrapped line of a Hebrew paragraph reads right to left even when it starts in Latin",
         shalom + " abc " + bet,
         50,
         {shalomReversed, bet + " abc"}},
        {"wrapped Arabic", kitab + " " + salam, 50, {kitabShaped, salamShaped}},
        {"digits in Arabic", kitab + " 12", 1000, {"12 " + kitabShaped}},
        {"Arabic and Hebrew in one line", kitab + " " + shalom, 1000, {shalomReversed + " " + kitabShaped}},
        {"lines of their own", shalom + "\nabc\n" + kitab, 1000, {shalomReversed, "abc", kitabShaped}},
        {"invisible characters are not drawn", utf8(u"a\u0085b\u200Bc\u200F"), 1000, {"abc"}},
    };
    for (const auto& c : cases) {
        RtlText& made = label(c.width);
        made.setText(c.stored);
        EXPECT_EQ(shown(made), c.lines) << c.what;
        EXPECT_EQ(made.text(), c.stored) << c.what; // the stored text stays in logical order
        made.gameObject().destroy();
    }
}

TEST_F(RtlTextLabel, InactiveShowsTheLogicalOrder) {
    RtlText& made = label(1000);
    made.setText(shalom + " 123");
    // Changing the flag is enough: the shown lines follow it both ways without the text being set
    // again.
    made.active = false;
    EXPECT_EQ(shown(made), std::vector<std::string>{shalom + " 123"});
    made.active = true;
    EXPECT_EQ(shown(made), std::vector<std::string>{"123 " + shalomReversed});
}

TEST_F(RtlTextLabel, TakesTheFontTheSwitchChoseWhenItsTextIsSet) {
    RtlText& text = label(100);
    text.font = "custom";
    text.setText("no manager yet");
    EXPECT_EQ(text.font, "custom");

    scene.create("fonts").add<FontManager>();
    // Just 1 selects serif; 2 gives sans like 0. The last entry returns to serif, so the check
    // after the loop sees a real change when the key is missing.
    const std::pair<int, std::string> cases[] = {{1, "serif"}, {0, "sans"}, {2, "sans"}, {1, "serif"}};
    for (const auto& [preference, font] : cases) {
        plat::Preferences::setInt("minchoFont", preference);
        // The text is the same on each pass, so the font must be taken even when the text does not
        // change.
        text.setText("x");
        EXPECT_EQ(text.font, font) << preference;
    }
    plat::Preferences::deleteKey("minchoFont");
    text.setText("x");
    EXPECT_EQ(text.font, "sans");
}

} // namespace
} // namespace vendrel
