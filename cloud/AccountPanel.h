// AccountPanel: the account screen: which form shows (sign-in, sign-up, sync view, recovery), and what the
// account's answers do to it.
#pragma once
#include <string>

#include "platform/gui/InputField.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "ui/messages/Popup.h"
#include "ui/panels/PanelFade.h"

namespace vendrel {

class AccountPanel : public plat::Component {
public:
    enum class Mode { None = 0, SignIn = 1, SignUp = 2, Sync = 3, PasswordRecovery = 4 };

    // Scene values.
    plat::Ref<PanelFade> signIn, signUp, sync;
    plat::Ref<Popup> passwordRecovery, accountCreatedPopup, recoveryPasskeyPopup, newPasswordPopup;
    plat::Ref<plat::GameObject> deleteAccountConfirmation, deleteAccountInputPasswordConfirmation;
    plat::Ref<plat::InputField> deleteAccountPasswordInputField;

    bool isLoggedIn = false;   // gates the upload and download buttons
    std::string recoveryEmail; // of a recovery in progress
    std::string recoveryKey;

    Mode mode() const { return mode_; }
    void setMode(Mode mode); // shows the form of the mode and hides the others

    void onSignInPress() { setMode(Mode::SignIn); }
    void onSignUpPress() { setMode(Mode::SignUp); }
    void onSignOut();
    void onUploadPress();
    void onDownloadPress();
    void onCreationConfirmed();
    void onForgotPasswordPress();
    void onPasswordRecoveryEmailConfirmPress(plat::InputField* input);
    void onRecoveryKeyConfirm(plat::InputField* input);
    void onPasswordUpdate(const std::string& newPassword);
    void onDeleteAccountPress();
    void onDeleteAccountChoice(int choice); // 1: on to the password view; 0: both views close
    void onFinalNoticeDeleteAccountPress();

    static void methods(plat::MethodTable<AccountPanel>& t) {
        t.add("onPasswordUpdate", &AccountPanel::onPasswordUpdate);
    }

protected:
    void start() override;
    void onDestroy() override;

private:
    void onCreation(bool success);
    void onLogin(bool success);
    void onRecovery(bool success);
    void onPasskeyConfirmed(bool success);
    void onUpdate(bool success);
    void onDeletion(bool success);
    void closeDeletionViews();
    // The field's text into `into`; false (with a message for an empty one) when there is nothing to send.
    static bool takeRecoveryText(const plat::InputField* input, std::string& into);

    Mode mode_ = Mode::None;
};

} // namespace vendrel
