// ui/widgets/InputFieldNormalizer.cpp — composes what was typed or loaded into NFC, in the field itself.
#include "ui/widgets/InputFieldNormalizer.h"

#include "platform/scene/GameObject.h"
#include "platform/text/Unicode.h"

namespace vendrel {

void InputFieldNormalizer::onChange() {
    if (!inputField)
        return;
    // Only a text that changes is put back, so typing already in NFC leaves the caret alone.
    std::string composed = plat::Unicode::nfc(inputField->text());
    if (composed != inputField->text())
        inputField->setText(std::move(composed));
}

void InputFieldNormalizer::awake() {
    inputField = gameObject().get<plat::InputField>();
}

} // namespace vendrel
