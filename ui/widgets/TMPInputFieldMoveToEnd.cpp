// ui/widgets/TMPInputFieldMoveToEnd.cpp — the selection listener that moves the caret.
#include "ui/widgets/TMPInputFieldMoveToEnd.h"

#include "platform/text/Unicode.h"

namespace vendrel {

void TMPInputFieldMoveToEnd::start() {
    if (!inputField)
        return;
    const plat::Ref<plat::InputField> field = inputField;
    inputField->onSelect.subscribe(this, [field](const std::string&) {
        if (field)
            field->setCaretPosition(int(plat::Unicode::utf16Length(field->text())));
    });
}

} // namespace vendrel
