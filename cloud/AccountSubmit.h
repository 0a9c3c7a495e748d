// AccountSubmit: the submit button of the sign-in and sign-up forms: checks the fields, then signs in or asks for
// the password again.
#pragma once
#include <string_view>

#include "platform/gui/InputField.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class AccountSubmit : public plat::Component {
public:
    enum class Type { AccountCreate = 0, AccountLogin = 1 };
    static constexpr int minimumPasswordLength = 6;

    // Scene values.
    plat::Ref<plat::InputField> emailField, passwordField;
    Type type = Type::AccountLogin;

    void onSubmitConfirm();
    // Whether the whole text is made of matches of the e-mail pattern (word characters in the Unicode sense).
    static bool emailIsValid(std::string_view email);
};

} // namespace vendrel
