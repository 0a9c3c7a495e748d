// Text layout into lines: first character index and count in code points, with wrapping, line feeds, hanging
// spaces and alignment, and the label's cache following its rectangle.
#include "GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextLayout.h"

namespace guitest {
namespace {

using Span = std::pair<int, int>; // first character index, character count

struct LayoutCase {
    const char* name;
    const char* text;
    bool wrap;
    std::vector<Span> lines;
};

// Size 10 with the headless metrics: 5 units a code point, 12 a line; the box is 50 wide, ten code points.
const LayoutCase layoutCases[] = {
    {"empty", "", true, {}},
    {"one word", "hello", true, {{0, 5}}},
    {"wraps at the space", "hello world", true, {{0, 6}, {6, 5}}},
    {"code points not bytes", "h\xC3\xA9llo w\xC3\xB6rld", true, {{0, 6}, {6, 5}}},
    {"emoji is one", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80 abcdefghij", true, {{0, 3}, {3, 10}}},
    {"line feeds end lines", "ab\ncd", true, {{0, 3}, {3, 2}}},
    {"trailing line feed", "ab\n", true, {{0, 3}, {3, 0}}},
    {"long word breaks between characters", "abcdefghijklmnop", true, {{0, 10}, {10, 6}}},
    {"spaces hang past the edge", "aaaaaaaaaa   b", true, {{0, 13}, {13, 1}}},
    {"no wrap", "hello world hello world", false, {{0, 23}}},
};

class TextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutTest, LineSpans) {
    const LayoutCase& c = GetParam();
    FixedTextMetrics metrics;
    TextLayout::Style style;
    style.size = 10;
    style.wordWrap = c.wrap;
    const TextLayout layout = TextLayout::compute(c.text, style, {50, 100}, metrics);
    std::vector<Span> spans;
    for (const TextLayout::Line& line : layout.lines)
        spans.emplace_back(line.firstCharacterIndex, line.characterCount);
    EXPECT_EQ(spans, c.lines);
    EXPECT_FLOAT_EQ(layout.preferredHeight, 12 * float(c.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLayoutTest, ::testing::ValuesIn(layoutCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(TextLayoutPlacement, AlignmentSpacingAndWidths) {
    FixedTextMetrics metrics;
    TextLayout::Style style;
    style.size = 10;
    style.lineSpacing = 0.5f;
    style.alignment = TextAnchor::LowerRight;
    const TextLayout layout = TextLayout::compute("abc  \nabcdef", style, {50, 100}, metrics);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 15); // the spaces before the line feed hang
    EXPECT_FLOAT_EQ(layout.lines[0].x, 35);
    EXPECT_FLOAT_EQ(layout.lines[1].x, 20);
    EXPECT_FLOAT_EQ(layout.lineHeight, 6);
    EXPECT_FLOAT_EQ(layout.lines[0].top, 88); // the two lines end at the box's bottom
    EXPECT_FLOAT_EQ(layout.preferredWidth, 30);
    EXPECT_EQ(layout.lines[1].firstByte, 6u);
    EXPECT_EQ(layout.lines[1].byteCount, 6u);
}

using LabelTest = GuiTest;

TEST_F(LabelTest, LayoutFollowsTheRectangleAndTheText) {
    Label& label = box("label", *canvas, {0, 0, 50, 100}).add<Label>();
    label.fontSize = 10;
    label.setText("hello world");
    EXPECT_EQ(label.layout().lines.size(), 2u);
    EXPECT_FLOAT_EQ(label.preferredSize(RectTransform::Axis::Vertical), 24);
    EXPECT_FLOAT_EQ(label.preferredSize(RectTransform::Axis::Horizontal), 55);

    RectTransform::of(label.gameObject()).setSizeDelta({100, 100});
    EXPECT_EQ(label.layout().lines.size(), 1u);
    label.setText("hello world, hello world");
    EXPECT_EQ(label.layout().lines.size(), 2u);
    label.fontSize = 5;
    EXPECT_EQ(label.layout().lines.size(), 1u);
}

} // namespace
} // namespace guitest
