// SignupPasswordConfirm: the sign-up's second asking of the password, and the account request when both agree.
#pragma once
#include "platform/gui/InputField.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/messages/Popup.h"

namespace vendrel {

class SignupPasswordConfirm : public plat::Component {
public:
    // Scene values.
    plat::Ref<Popup> confirmPasswordPopup, passwordMatchingErrorPopup;
    plat::Ref<plat::InputField> signUpEmailInput, signUpPasswordInput, confirmSignUpPasswordInput;

    void confirmPassword();
    void onPasswordConfirm();
};

} // namespace vendrel
