// Input fields: selection by a press, typing routed to the selected field, the character limit in UTF-16 units at
// character boundaries, and change events for the user's edits only.
#include "GuiTestSupport.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"

namespace guitest {
namespace {

const std::string grin = "\xF0\x9F\x98\x80"; // one code point, two UTF-16 units
const std::string eAcute = "e\xCC\x81";      // e and a combining acute: one character
// Three emoji of two units each and two joiners of one make 3 * 2 + 2 = 8 units, which count as
// one character when text is cut.
const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // 8 units

class InputFieldTest : public GuiTest {
protected:
    InputFieldTest() : fieldObject(imageBox("field", *canvas, {100, 100, 600, 100})) {
        GameObject& text = box("Text", fieldObject, {0, 0, 600, 100});
        GameObject& hint = box("Placeholder", fieldObject, {0, 0, 600, 100});
        field = &fieldObject.add<InputField>([&](InputField& f) {
            f.textComponent = &text.add<Label>();
            f.placeholder = &hint.add<Label>();
        });
        // All three events go into one list with the text they carried, so a test checks their
        // order along with their content.
        field->onValueChanged.subscribe([this](const std::string& t) { events.push_back("changed " + t); });
        field->onEndEdit.subscribe([this](const std::string& t) { events.push_back("end " + t); });
        field->onSelect.subscribe([this](const std::string& t) { events.push_back("select " + t); });
        step();
    }

    void select() { tap({300, 150}); }
    // The whole text arrives within one frame, so it raises at most one change, however long it
    // is.
    void type(const std::string& text) {
        driver.input().type(text);
        step();
    }
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

    GameObject& fieldObject;
    InputField* field = nullptr;
    std::vector<std::string> events;
};

TEST_F(InputFieldTest, TypingGoesToTheSelectedFieldAndRaisesChanges) {
    // Text typed with no field selected is dropped, not kept: it does not turn up after the
    // selection below.
    type("ignored"); // not selected yet
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder->enabled());

    select();
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive());
    type("abc");
    // The key waits for the step inside type("d"), so the deletion and the new letter fall in one
    // frame and raise a single change, from "abc" to "abd".
    driver.input().key(Key::Backspace);
    type("d");
    EXPECT_EQ(field->text(), "abd");
    EXPECT_EQ(field->textComponent->text(), "abd");
    EXPECT_FALSE(field->placeholder->enabled());
    EXPECT_EQ(takeEvents(), (Lines{"select ", "changed abc", "changed abd"})); // one change a frame

    // Setting the text from code raises no change, but the end event below still carries it.
    field->setText("set by code");
    EXPECT_TRUE(takeEvents().empty());
    driver.input().key(Key::Enter);
    step();
    EXPECT_EQ(takeEvents(), (Lines{"end set by code"}));
    EXPECT_EQ(EventSystem::current()->currentSelected(), nullptr);
    EXPECT_FALSE(Input::textInputActive());
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditAndMultiLineTakesLineFeeds) {
    field->multiLine = true;
    select();
    type("a\nb");
    EXPECT_EQ(field->text(), "a\nb");
    // The tap lands on nothing, which clears the selection and so ends the edit.
    tap({900, 1500});
    EXPECT_EQ(takeEvents(), (Lines{"select ", "changed a\nb", "end a\nb"}));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, LimitCountsUtf16UnitsAndNeverSplitsACharacter) {
    field->characterLimit = 5;
    select();
    type("abcd" + grin); // the emoji would make six units: it stays out whole
    EXPECT_EQ(field->text(), "abcd");
    type(grin);
    EXPECT_EQ(field->text(), "abcd");
    // Typing is cut character by character: the e fills the fifth unit and only the f is dropped.
    type("ef");
    EXPECT_EQ(field->text(), "abcde");

    driver.input().key(Key::Backspace);
    driver.input().key(Key::Backspace);
    driver.input().key(Key::Backspace);
    // Three deletions left "ab", so the emoji fits now. The caret counts UTF-16 units: 2 + 2 = 4,
    // not the 3 code points.
    type(grin);
    EXPECT_EQ(field->text(), "ab" + grin);
    EXPECT_EQ(field->caretPosition(), 4);

    struct Case {
        std::string given;
        int limit;
        std::string kept;
    };
    // clang-format off
    const Case cases[] = {
        {"ab" + grin + "c", 4, "ab" + grin},
        {"abc" + grin, 4, "abc"},
        {"ab" + eAcute, 3, "ab"},
        {"a" + family, 8, "a"},
        {"a" + family, 9, "a" + family},
        {"short", 0, "short"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The limit goes first, because setText cuts by the one in force. With a limit of 3, "ab"
        // and the accented e need 4 units, and the e is not kept without its accent. A limit of 0
        // means no limit.
        field->characterLimit = c.limit;
        field->setText(c.given);
        EXPECT_EQ(field->text(), c.kept) << c.limit;
    }
}

TEST_F(InputFieldTest, EditingMovesByWholeCharacters) {
    select();
    type("a" + eAcute + grin);
    // The units are 1 + 2 + 2 = 5. Left steps over the emoji to 3, and Backspace then removes the
    // e and its accent together.
    EXPECT_EQ(field->caretPosition(), 5);
    driver.input().key(Key::Left);
    step();
    EXPECT_EQ(field->caretPosition(), 3);
    driver.input().key(Key::Backspace);
    step();
    EXPECT_EQ(field->text(), "a" + grin);
    driver.input().key(Key::Home);
    driver.input().key(Key::Delete);
    step();
    EXPECT_EQ(field->text(), grin);
}

TEST_F(InputFieldTest, PasswordShowsStarsAndANonInteractableFieldTakesNoFocus) {
    field->password = true;
    select();
    type("p" + grin);
    // One star stands for each character, not each unit: the emoji's two units show as one star.
    EXPECT_EQ(field->textComponent->text(), "**");
    EXPECT_EQ(field->text(), "p" + grin);

    // Ends the first edit, so that the check below tells whether the new press was refused.
    tap({900, 1500});
    field->interactable = false;
    select();
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, DeactivatingTheFieldEndsTheEdit) {
    select();
    type("x");
    // No step follows, so the end event and the closing of text input have to happen within this
    // call.
    fieldObject.setActive(false);
    EXPECT_EQ(takeEvents(), (Lines{"select ", "changed x", "end x"}));
    EXPECT_FALSE(Input::textInputActive());
}

} // namespace
} // namespace guitest
