// ui/widgets/TMPInputFieldMoveToEnd.h — puts an input field's caret at the end of its text whenever it is selected.
#pragma once
#include "platform/gui/InputField.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class TMPInputFieldMoveToEnd : public plat::Component {
public:
    plat::Ref<plat::InputField> inputField;

protected:
    void start() override;
};

} // namespace vendrel
