// ui/widgets/InputFieldNormalizer.h — keeps the text of the input field on its object in Unicode NFC form.
#pragma once
#include "platform/gui/InputField.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class InputFieldNormalizer : public plat::Component {
public:
    // Replaces the field's text with its NFC form. Bound in the scene to the field's change event; the card
    // editor also calls it after loading a card.
    void onChange();

    static void methods(plat::MethodTable<InputFieldNormalizer>& t) {
        t.add("onChange", &InputFieldNormalizer::onChange);
    }

protected:
    void awake() override; // finds the field on its own object

private:
    plat::Ref<plat::InputField> inputField;
};

} // namespace vendrel
