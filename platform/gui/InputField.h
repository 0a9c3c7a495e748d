// InputField: an editable text: typed text and keys while it is the selected object, a character limit in UTF-16
// units, and its change, end-of-edit and select events.
#pragma once
#include <string>
#include <string_view>

#include "platform/gui/Graphic.h"
#include "platform/gui/Label.h"
#include "platform/gui/Selectable.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace plat {

// Pressing the field selects it (the event system's selected object) and starts editing with the caret at the
// end; pressing elsewhere, enter on a single-line field, or its object going inactive ends the edit.
class InputField : public Selectable {
public:
    Ref<Label> textComponent; // shows the text (stars for a password)
    Ref<Graphic> placeholder; // enabled while the text is empty
    int characterLimit = 0;   // in UTF-16 units; 0: none
    bool multiLine = false;   // enter makes a line feed instead of ending the edit
    bool password = false;

    Event<const std::string&> onValueChanged; // after the user's typing changed the text (never for setText)
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit; // enter on a single-line field, just before its onEndEdit
    Event<const std::string&> onSelect;

    const std::string& text() const { return text_; }
    // Replaces the text without onValueChanged, cut to the limit (never inside a character or a combining
    // sequence); the caret stays where it was, or moves back into the new text. A normaliser bound to
    // onValueChanged may call it while the user types.
    void setText(std::string text);
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; } // in UTF-16 units
    void setCaretPosition(int position);         // moved back to the nearest character boundary

    unsigned pointerEvents() const override { return pointerEventBit(PointerEventType::PointerDown); }
    void onPointerEvent(PointerEventType, PointerEventData&) override {} // taking the press selects it

protected:
    void start() override;
    void onDisable() override;
    void onDestroy() override;
    void onSelectionGained() override;
    void onSelectionLost() override;

private:
    friend class EventSystem;

    // This frame's typing, from Input; the event system calls it while the field is selected.
    void takeInput();
    bool insert(std::u16string& text, std::u16string_view typed);
    bool eraseBack(std::u16string& text);
    bool eraseForward(std::u16string& text);
    void finishEdit();
    void refresh();
    // Scrolls a scrolling text label so the caret shows inside its box.
    void keepCaretVisible();

    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
};

} // namespace plat
