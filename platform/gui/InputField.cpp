// InputField: editing in UTF-16 units at character (grapheme) boundaries, so a limit or a backspace never splits
// an emoji or a letter from its accents.
#include "platform/gui/InputField.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

#include "platform/gui/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/text/Unicode.h"

namespace plat {
namespace {

// Grapheme cluster boundaries of a text.
class Characters {
public:
    // The iterator reads `text` in place, so it must outlive this; one instance at a time (the iterator is shared).
    explicit Characters(std::u16string_view text)
        : length_(int32_t(text.size())), string_(false, text.data(), length_) {
        UErrorCode status = U_ZERO_ERROR;
        // Created once and kept for later instances. If ICU cannot create it, the pointer is null
        // and the methods below step by single UTF-16 units.
        static const std::unique_ptr<icu::BreakIterator> shared(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        it_ = shared.get();
        if (it_)
            it_->setText(string_);
    }
    // The last boundary at or before `offset`.
    std::size_t atOrBefore(std::size_t offset) const {
        // Offsets past the end are pulled back to it, so callers may pass an unchecked limit or an
        // old caret.
        if (offset >= std::size_t(length_))
            return std::size_t(length_);
        // ICU moves an offset inside a surrogate pair to the pair's start before it looks for boundaries.
        if (offset > 0 && U16_IS_TRAIL(string_[int32_t(offset)]) && U16_IS_LEAD(string_[int32_t(offset) - 1]))
            --offset;
        if (!it_ || it_->isBoundary(int32_t(offset)))
            return offset;
        // For an "e" followed by a combining accent, offset 1 lies inside the character and
        // becomes 0.
        return std::size_t(it_->preceding(int32_t(offset)));
    }
    std::size_t before(std::size_t offset) const {
        if (offset == 0)
            return 0;
        return it_ ? std::size_t(it_->preceding(int32_t(offset))) : offset - 1;
    }
    std::size_t after(std::size_t offset) const {
        if (offset >= std::size_t(length_))
            return std::size_t(length_);
        return it_ ? std::size_t(it_->following(int32_t(offset))) : offset + 1;
    }

private:
    icu::BreakIterator* it_ = nullptr;
    // Must stay declared before string_, whose initialiser uses it: members are initialised in
    // declaration order.
    int32_t length_;
    icu::UnicodeString string_;
};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). The two bytes C3 A9 of "é"
// count as one.
std::size_t codePoints(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

} // namespace

// Replaces the text without raising onValueChanged.
void InputField::setText(std::string text) {
    std::u16string units = Unicode::toUtf16(text);
    if (characterLimit > 0 && units.size() > std::size_t(characterLimit)) {
        // The limit counts UTF-16 units. With a limit of 5, "abcd" plus a two-unit emoji is cut to
        // 4 units, not through the emoji.
        units.resize(Characters(units).atOrBefore(std::size_t(characterLimit)));
        text = Unicode::toUtf8(units);
    }
    text_ = std::move(text);
    // The old caret may now lie past the end or inside a character, so it moves back to a
    // boundary.
    caret_ = int(Characters(units).atOrBefore(std::size_t(caret_)));
    refresh();
}

void InputField::setCaretPosition(int position) {
    const std::u16string units = Unicode::toUtf16(text_);
    caret_ = int(Characters(units).atOrBefore(std::size_t(std::max(0, position))));
    keepCaretVisible();
}

void InputField::start() {
    refresh();
}

void InputField::onDisable() {
    if (!focused_)
        return;
    if (gameObject().destroyed()) {
        focused_ = false; // no end-of-edit event from a dying field
        Input::setTextInputActive(false);
        return;
    }
    // A field that is only disabled ends its edit normally, with onEndEdit.
    finishEdit();
}

void InputField::onDestroy() {
    PointerHandler::onDestroy();
    // Covers a field still focused at this point; after onDisable has ended the edit there is
    // nothing left to do.
    if (focused_) {
        focused_ = false;
        Input::setTextInputActive(false);
    }
}

void InputField::onSelectionGained() {
    if (focused_ || !isInteractable())
        return;
    focused_ = true;
    // The caret counts UTF-16 units, and an edit starts with it behind the last character.
    caret_ = int(Unicode::utf16Length(text_));
    keepCaretVisible();
    Input::setTextInputActive(true);
    onSelect.raise(text_);
}

void InputField::onSelectionLost() {
    if (!focused_)
        return;
    // Cleared before onEndEdit, so a callback that ends the edit again finds nothing to do and the
    // event is raised once.
    focused_ = false;
    if (Label* label = textComponent.get())
        label->scrollOffset = {}; // a field at rest shows its text from the start
    Input::setTextInputActive(false);
    onEndEdit.raise(text_);
}

void InputField::finishEdit() {
    EventSystem* events = EventSystem::current();
    // Going through the event system keeps its selection in step with the field; otherwise the
    // edit is ended directly.
    if (events && events->currentSelected() == &gameObject())
        events->setSelected(nullptr); // which ends the edit
    else
        onSelectionLost();
}

void InputField::takeInput() {
    if (!focused_ || !isInteractable())
        return;
    // Edits go to a UTF-16 copy. publish writes it back to text_ and raises onValueChanged, at
    // most once per call however many keys arrived.
    std::u16string text = Unicode::toUtf16(text_);
    bool changed = false;
    auto publish = [&] {
        if (!changed)
            return;
        text_ = Unicode::toUtf8(text);
        refresh();
        onValueChanged.raise(text_);
    };

    const std::string& typed = Input::inputString();
    for (std::size_t i = 0; i < typed.size();) {
        const char c = typed[i];
        if (c == '\b') {
            // The edit stands on the left of || so that it runs even when `changed` is already
            // true.
            changed = eraseBack(text) || changed;
            ++i;
        } else if (c == '\n' || c == '\r') {
            if (!multiLine) {
                // Published first, so onSubmit gets the text including what was typed before
                // Enter. Input after the Enter is dropped.
                publish();
                onSubmit.raise(text_);
                finishEdit();
                return;
            }
            changed = insert(text, u"\n") || changed;
            ++i;
        } else {
            // Takes the run up to the next control character as one piece. For "ab\b" it inserts
            // "ab", then the backspace erases "b".
            const std::size_t end = std::min(typed.find_first_of("\b\n\r", i), typed.size());
            changed = insert(text, Unicode::toUtf16(std::string_view(typed).substr(i, end - i))) || changed;
            i = end;
        }
    }
    // Keys of one frame come without their order; the caret moves first, then Delete erases at its new place.
    {
        // The block ends this instance before eraseForward changes the text and sets the shared
        // iterator to a new one.
        const Characters characters(text);
        if (Input::keyPressed(Key::Left))
            caret_ = int(characters.before(std::size_t(caret_)));
        if (Input::keyPressed(Key::Right))
            caret_ = int(characters.after(std::size_t(caret_)));
    }
    if (Input::keyPressed(Key::Home))
        caret_ = 0;
    if (Input::keyPressed(Key::End))
        caret_ = int(text.size());
    if (Input::keyPressed(Key::Delete))
        changed = eraseForward(text) || changed;
    publish();
    // Needed for frames that only move the caret, where publish does nothing.
    keepCaretVisible();
}

bool InputField::insert(std::u16string& text, std::u16string_view typed) {
    std::size_t room = typed.size();
    // A text already at or over the limit leaves no room; subtracting there would wrap around.
    if (characterLimit > 0)
        room = text.size() >= std::size_t(characterLimit) ? 0 : std::size_t(characterLimit) - text.size();
    // Only whole characters go in: with room for 1 unit, a two-unit emoji is left out entirely.
    const std::size_t take = Characters(typed).atOrBefore(room);
    if (take == 0)
        return false;
    text.insert(std::size_t(caret_), typed.substr(0, take));
    caret_ += int(take);
    return true;
}

bool InputField::eraseBack(std::u16string& text) {
    if (caret_ == 0)
        return false;
    const std::size_t from = Characters(text).before(std::size_t(caret_));
    text.erase(from, std::size_t(caret_) - from);
    caret_ = int(from);
    return true;
}

bool InputField::eraseForward(std::u16string& text) {
    const std::size_t to = Characters(text).after(std::size_t(caret_));
    // At the end of the text `after` returns the caret's own place, so there is nothing to erase.
    if (to <= std::size_t(caret_))
        return false;
    text.erase(std::size_t(caret_), to - std::size_t(caret_));
    return true;
}

void InputField::keepCaretVisible() {
    Label* label = textComponent.get();
    if (!label || !focused_ || label->overflow != Label::Overflow::Scroll)
        return;
    const Vec2 box = label->rectTransform().rect().size();
    const std::u16string units = Unicode::toUtf16(text_);
    int index = 0; // code points before the caret
    for (int i = 0; i < caret_ && std::size_t(i) < units.size(); ++i)
        index += !U16_IS_TRAIL(units[std::size_t(i)]);
    const Vec2 caret = label->caretPlace(index);
    const float lineHeight = label->layout().lineHeight;
    Vec2& scroll = label->scrollOffset;
    constexpr float caretRoom = 4; // the caret's own width, so it is not cut at the right edge
    // Scrolls only as far as needed. In a box 100 wide, a caret at 150 moves the scroll from 0 to
    // 150 + 4 - 100 = 54; a caret back at 20 then pulls it to 20.
    scroll.x = std::max(caret.x + caretRoom - box.x, std::min(scroll.x, caret.x));
    scroll.y = std::max(caret.y + lineHeight - box.y, std::min(scroll.y, caret.y));
}

void InputField::refresh() {
    if (Label* label = textComponent.get())
        label->setText(password ? std::string(codePoints(text_), '*') : text_);
    if (Graphic* hint = placeholder.get())
        hint->setEnabled(text_.empty());
    // Comes after the label has its new text, because the caret's place is measured on the label.
    keepCaretVisible();
}

} // namespace plat
