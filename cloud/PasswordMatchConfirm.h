// PasswordMatchConfirm: the recovery's new password typed twice, checked, then handed to a receiver by method name.
#pragma once
#include <string>

#include "platform/gui/InputField.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class PasswordMatchConfirm : public plat::Component {
public:
    // Scene values.
    plat::Ref<plat::InputField> inputA, inputB;
    plat::Ref<plat::GameObject> receiverObject;
    std::string methodName;
    int minCharacters = 6;
    int maxCharacters = 60;

    void onPasswordConfirm();
};

} // namespace vendrel
