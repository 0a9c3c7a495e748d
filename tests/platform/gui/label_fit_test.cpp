// How a label fits its box (headless metrics: a code point is half the size wide, a line 1.2 sizes tall): best fit
// with whole words, the ellipsis, the cut of a line wider than the box, and scrolling by wheel and drag.
#include "GuiTestSupport.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextScroll.h"

namespace guitest {
namespace {

class LabelFit : public GuiTest {
protected:
    Label& label(Rect r, const std::string& text, float size) {
        GameObject& object = box("label", *canvas, r);
        Label& made = object.add<Label>();
        made.fontSize = size;
        made.setText(text);
        return made;
    }
    static Lines shown(const Label& label) {
        Lines lines;
        for (const Label::ShownLine& line : label.shownLines())
            lines.push_back(line.text);
        return lines;
    }
};

TEST_F(LabelFit, BestFitShrinksUntilWordsStayWholeAndTheEllipsisEndsWhatIsCut) {
    const struct {
        const char* what;
        std::string text;
        Vec2 box;
        bool bestFit, wordWrap;
        Label::Overflow overflow;
        float from, size; // the label's size, and the size it shows at
        Lines lines;
    } cases[] = {
        // 9 letters at 42 are 189 wide: the word shrinks to 22 rather than break
        {"a long word", "Abbrechen", {100, 200}, true, true, Label::Overflow::Clip, 42, 22, {"Abbrechen"}},
        {"two words take two lines before they shrink",
         "Nur markierte",
         {100, 200},
         true,
         true,
         Label::Overflow::Clip,
         42,
         22,
         {"Nur", "markierte"}},
        // Japanese may break between kana, but best fit keeps the word whole
        {"a Japanese word", "キャンセル", {100, 200}, true, true, Label::Overflow::Clip, 42, 40, {"キャンセル"}},
        {"a word too long at the smallest size breaks inside",
         "Donaudampfschifffahrtskapitän",
         {100, 200},
         true,
         true,
         Label::Overflow::Clip,
         42,
         10,
         {"Donaudampfschifffahr", "tskapitän"}},
        {"no best fit: clipped to the lines that fit",
         "one two three four",
         {45, 30},
         false,
         true,
         Label::Overflow::Clip,
         10,
         10,
         {"one two", "three"}},
        {"a name cut on its one line",
         "Folder name long",
         {50, 20},
         false,
         false,
         Label::Overflow::Ellipsis,
         10,
         10,
         {"Folder na\u2026"}},
        {"the last line that fits ends the cut",
         "aaaa bbbb cccc dddd eeee",
         {50, 24},
         false,
         true,
         Label::Overflow::Ellipsis,
         10,
         10,
         {"aaaa bbbb", "cccc dddd\u2026"}},
        {"a line wider than the box keeps what shows",
         "0123456789abcdef",
         {50, 20},
         false,
         false,
         Label::Overflow::Clip,
         10,
         10,
         {"0123456789"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Label& made = label({0, 0, c.box.x, c.box.y}, c.text, c.from);
        made.bestFit = c.bestFit;
        made.minFontSize = 10;
        made.wordWrap = c.wordWrap;
        made.overflow = c.overflow;
        EXPECT_EQ(made.shownFontSize(), c.size);
        EXPECT_EQ(shown(made), c.lines);
        made.gameObject().destroy();
    }
}

TEST_F(LabelFit, ATallTextScrollsByWheelAndDragWithinItsExtentAndTapsReachTheControlAbove) {
    GameObject& card = imageBox("card", *canvas, {100, 100, 400, 240});
    probe(card, "card", pointerEventBit(PointerEventType::PointerClick));
    GameObject& face = box("face", card, {0, 0, 400, 240}); // 240 tall: 10 lines of 24
    Label& text = face.add<Label>();
    text.fontSize = 20;
    text.overflow = Label::Overflow::Scroll;
    face.add<TextScroll>().wheelStep = 24;
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += "line " + std::to_string(i) + "\n";
    forty.pop_back();
    text.setText(forty);
    step();
    EXPECT_EQ(text.shownLines().front().text, "line 0");

    driver.input().wheel({300, 200}, {0, -2}); // towards the user: further down the text
    step();
    EXPECT_EQ(text.scrollOffset.y, 48);
    EXPECT_EQ(text.shownLines().front().text, "line 2");

    drag({300, 150}, {300, 150 + 2000}, 4); // far past the end
    EXPECT_EQ(text.scrollOffset.y, 40 * 24 - 240);
    EXPECT_EQ(text.shownLines().back().text, "line 39");
    take();

    tap({300, 200});
    EXPECT_EQ(take(), Lines{"card.click"});
    text.setText("new");
    EXPECT_EQ(text.scrollOffset.y, 0); // a new text shows from its start
}

} // namespace
} // namespace guitest

namespace guitest {
namespace {

TEST_F(LabelFit, AOneLineFieldScrollsToKeepTheCaretInItsBoxAndShowsItsStartAtRest) {
    GameObject& fieldObject = imageBox("field", *canvas, {100, 100, 200, 60});
    GameObject& textObject = box("Text", fieldObject, {0, 0, 200, 60});
    Label& text = textObject.add<Label>();
    text.fontSize = 20; // 10 a code point: 20 show
    text.wordWrap = false;
    text.overflow = Label::Overflow::Scroll;
    InputField& field = fieldObject.add<InputField>([&](InputField& f) { f.textComponent = &text; });
    step();
    tap({200, 130});
    ASSERT_TRUE(field.isFocused());

    driver.input().type("abcdefghijklmnopqrstuvwxyz");
    step();
    EXPECT_GT(text.scrollOffset.x, 60);
    EXPECT_EQ(text.shownLines().back().text.back(), 'z'); // the end, where the caret is, shows
    driver.input().key(Key::Home);
    step();
    EXPECT_EQ(text.scrollOffset.x, 0);
    EXPECT_EQ(text.shownLines().front().text.substr(0, 3), "abc");

    driver.input().key(Key::End);
    step();
    tap({50, 50}); // elsewhere: the edit ends
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(text.scrollOffset.x, 0);
}

// A paragraph whose first strong letter is written right to left starts at the right of a label aligned to the
// start; digits alone, Latin, and a right-to-left word inside a Latin paragraph stay at the left.
TEST_F(LabelFit, ARightToLeftParagraphStartsAtTheRightOfItsBox) {
    const struct {
        std::string text;
        bool right;
    } cases[] = {
        {"\u05E9\u05DC\u05D5\u05DD 12", true},
        {"12 \u0643\u062A\u0627\u0628", true},
        {"12", false},
        {"abc \u05E9\u05DC\u05D5\u05DD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (GameObject* old = canvas->find("label"))
            old->destroy();
        Label& made = label({0, 0, 400, 100}, c.text, 20);
        made.alignment = TextAnchor::UpperLeft;
        ASSERT_EQ(made.shownLines().size(), 1u);
        const Label::ShownLine& line = made.shownLines().front();
        EXPECT_NEAR(line.x, c.right ? 400 - line.width : 0, 0.01f);
        EXPECT_EQ(line.align, c.right ? 1.f : 0.f);
    }
}

} // namespace
} // namespace guitest
