// SignupPasswordConfirm: compares the two passwords; the confirmation is never kept once used.
#include "cloud/SignupPasswordConfirm.h"

#include "cloud/CloudPush.h"

namespace vendrel {

// Asks for a sign-up password a second time in a popup, then compares both entries and hands the
// address and password to CloudPush. A mismatch clears only the confirmation, so the address and
// first password stay for another try.
void SignupPasswordConfirm::confirmPassword() {
    if (Popup* popup = confirmPasswordPopup.get())
        popup->show();
}

void SignupPasswordConfirm::onPasswordConfirm() {
    plat::InputField* email = signUpEmailInput.get();
    plat::InputField* password = signUpPasswordInput.get();
    plat::InputField* confirmation = confirmSignUpPasswordInput.get();
    if (!email || !password || !confirmation)
        return;
    if (password->text() != confirmation->text()) {
        if (Popup* popup = passwordMatchingErrorPopup.get())
            popup->show();
        confirmation->setText("");
        return;
    }
    if (CloudPush::instance)
        CloudPush::instance->createAccount(email->text(), password->text());
    // Cleared only after createAccount() has been called, since its password is read from the
    // field.
    confirmation->setText("");
    password->setText("");
}

} // namespace vendrel
