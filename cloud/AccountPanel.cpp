// AccountPanel: the forms of the account screen and the account events.
#include "cloud/AccountPanel.h"

#include "cloud/CloudMessage.h"
#include "cloud/CloudPush.h"
#include "cloud/SignupPasswordConfirm.h"
#include "platform/gui/Label.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vendrel {

namespace {

// The form that goes hides at once, so two forms never show through each other while the new one fades in.
void openOrClose(const plat::Ref<PanelFade>& form, bool open) {
    // A form not set in the scene is skipped, so the panel works with only some of them wired.
    if (PanelFade* fade = form.get())
        open ? fade->open() : fade->closeImmediately();
}

// Does nothing if the path or the input field on it is missing, so a renamed scene object would
// leave its text in place without any error.
void clearField(plat::GameObject& root, std::string_view path) {
    if (plat::GameObject* object = root.find(path))
        if (auto* field = object->get<plat::InputField>())
            field->setText("");
}

} // namespace

// Picks the first form from stored credentials: sync view if there are some, sign-in if not.
// Without a CloudPush the panel still shows sign-in, but hears no account events.
void AccountPanel::start() {
    CloudPush* cloud = CloudPush::instance;
    const bool signedIn = cloud && cloud->hasCredentials();
    setMode(signedIn ? Mode::Sync : Mode::SignIn);
    isLoggedIn = signedIn;
    if (!cloud)
        return;
    // Each subscription holds this panel's pointer, so each one needs its counterpart in
    // onDestroy. Otherwise an event could call a destroyed panel.
    cloud->ACCOUNT_CREATION.subscribe(this, &AccountPanel::onCreation);
    cloud->ACCOUNT_LOGIN.subscribe(this, &AccountPanel::onLogin);
    cloud->ACCOUNT_RECOVERY.subscribe(this, &AccountPanel::onRecovery);
    cloud->ACCOUNT_PASSKEY_CONFIRMED.subscribe(this, &AccountPanel::onPasskeyConfirmed);
    cloud->ACCOUNT_UPDATE.subscribe(this, &AccountPanel::onUpdate);
    cloud->ACCOUNT_DELETION.subscribe(this, &AccountPanel::onDeletion);
}

void AccountPanel::onDestroy() {
    // CloudPush may already be gone when the scene is torn down, and then there is nothing to
    // unsubscribe from.
    CloudPush* cloud = CloudPush::instance;
    if (!cloud)
        return;
    cloud->ACCOUNT_CREATION.unsubscribe(this, &AccountPanel::onCreation);
    cloud->ACCOUNT_LOGIN.unsubscribe(this, &AccountPanel::onLogin);
    cloud->ACCOUNT_RECOVERY.unsubscribe(this, &AccountPanel::onRecovery);
    cloud->ACCOUNT_PASSKEY_CONFIRMED.unsubscribe(this, &AccountPanel::onPasskeyConfirmed);
    cloud->ACCOUNT_UPDATE.unsubscribe(this, &AccountPanel::onUpdate);
    cloud->ACCOUNT_DELETION.unsubscribe(this, &AccountPanel::onDeletion);
}

// Each form is told its state on each call, so the previous mode doesn't matter, and Mode::None
// closes them all. isLoggedIn is not touched here: callers set it themselves, and a mode change
// alone does not unlock upload and download.
void AccountPanel::setMode(Mode mode) {
    mode_ = mode;
    openOrClose(signIn, mode == Mode::SignIn);
    openOrClose(signUp, mode == Mode::SignUp);
    openOrClose(sync, mode == Mode::Sync);
    if (Popup* popup = passwordRecovery.get())
        mode == Mode::PasswordRecovery ? popup->show() : popup->close();
    // The email label is looked up by name in the whole scene and refreshed on each entry to the
    // sync view, so it follows a change of account. Without credentials the old text stays.
    if (mode == Mode::Sync && CloudPush::instance && CloudPush::instance->hasCredentials())
        if (plat::GameObject* object = gameObject().scene().find("Text account email"))
            if (auto* label = object->get<plat::Label>())
                label->setText(CloudPush::instance->email());
}

// Also the fallback of the upload and download buttons, so it must work when nobody is signed in
// or there is no CloudPush.
void AccountPanel::onSignOut() {
    setMode(Mode::SignIn);
    if (CloudPush::instance)
        CloudPush::instance->removeCredentials();
    isLoggedIn = false;
    // Both fields are emptied here, while a successful login clears only the password.
    if (PanelFade* form = signIn.get()) {
        clearField(form->gameObject(), "InputField email");
        clearField(form->gameObject(), "InputField password");
    }
}

// Upload goes through a confirmation first, while download below starts directly. If the panel is
// not logged in, the press leads back to the sign-in form and drops any stored credentials.
void AccountPanel::onUploadPress() {
    if (isLoggedIn && CloudPush::instance)
        CloudPush::instance->showUploadConfirmation();
    else
        onSignOut();
}

void AccountPanel::onDownloadPress() {
    if (isLoggedIn && CloudPush::instance)
        CloudPush::instance->downloadData();
    else
        onSignOut();
}

// The step that enters the sync view after sign-up. onCreation only shows the popup and leaves
// mode and isLoggedIn alone on success, so both are set here.
void AccountPanel::onCreationConfirmed() {
    setMode(Mode::Sync);
    isLoggedIn = true;
}

// Starts the recovery: email, pass key, new password, then back to sign-in in onUpdate. The
// credentials are removed at once, so giving up halfway leaves the user signed out.
void AccountPanel::onForgotPasswordPress() {
    setMode(Mode::PasswordRecovery);
    isLoggedIn = false;
    if (CloudPush::instance)
        CloudPush::instance->removeCredentials();
}

void AccountPanel::onPasswordRecoveryEmailConfirmPress(plat::InputField* input) {
    if (takeRecoveryText(input, recoveryEmail) && CloudPush::instance)
        CloudPush::instance->requestPasswordRecovery(recoveryEmail);
}

// Sends the email kept from the step before along with the key. Both stay in members because
// onPasswordUpdate needs them again.
void AccountPanel::onRecoveryKeyConfirm(plat::InputField* input) {
    if (takeRecoveryText(input, recoveryKey) && CloudPush::instance)
        CloudPush::instance->requestPasswordKeyCheck(recoveryEmail, recoveryKey);
}

// On false, `into` keeps its earlier value and the caller sends nothing. A null field returns
// false silently, an empty one with a message.
bool AccountPanel::takeRecoveryText(const plat::InputField* input, std::string& into) {
    if (!input)
        return false;
    if (input->text().empty()) {
        CloudMessage::show("enterEmail"); // the service's own word for a missing entry, the pass key's too
        return false;
    }
    into = input->text();
    return true;
}

void AccountPanel::onPasswordUpdate(const std::string& newPassword) {
    if (newPassword.empty()) {
        CloudMessage::show("generalError");
        return;
    }
    // Relies on recoveryEmail and recoveryKey having been filled by the two confirm steps; neither
    // is checked again here.
    if (CloudPush::instance)
        CloudPush::instance->requestPasswordUpdate(recoveryEmail, recoveryKey, newPassword);
}

void AccountPanel::onDeleteAccountPress() {
    if (plat::GameObject* view = deleteAccountConfirmation.get())
        view->setActive(true);
}

// Choice 1 leaves the first view active under the password view, which is why closing always takes
// both. Other values do nothing.
void AccountPanel::onDeleteAccountChoice(int choice) {
    if (choice == 1) {
        if (plat::GameObject* view = deleteAccountInputPasswordConfirmation.get())
            view->setActive(true);
    } else if (choice == 0) {
        closeDeletionViews();
    }
}

void AccountPanel::onFinalNoticeDeleteAccountPress() {
    plat::InputField* field = deleteAccountPasswordInputField.get();
    // An empty password is ignored without a message and the view stays open for another try.
    if (!field || field->text().empty() || !CloudPush::instance)
        return;
    CloudPush::instance->deleteAccount(CloudPush::getMD5Hash(field->text()));
}

// Hiding a view that is already hidden does no harm, so callers need not know how far the deletion
// got.
void AccountPanel::closeDeletionViews() {
    for (const auto& view : {deleteAccountConfirmation, deleteAccountInputPasswordConfirmation})
        if (plat::GameObject* object = view.get())
            object->setActive(false);
}

void AccountPanel::onCreation(bool success) {
    if (!success) {
        isLoggedIn = false;
        return;
    }
    if (Popup* popup = accountCreatedPopup.get())
        popup->show();
    // The sign-up's password confirmation lives on the scene object "core", not on this panel, so
    // it has to be looked up to be closed. On failure the early return above leaves it open.
    if (plat::GameObject* core = gameObject().scene().find("core"))
        if (auto* confirm = core->get<SignupPasswordConfirm>())
            if (Popup* popup = confirm->confirmPasswordPopup.get())
                popup->close();
}

// A failed login leaves the form and the typed text as they are, so the user can correct them. It
// also clears isLoggedIn, even if an earlier login had set it.
void AccountPanel::onLogin(bool success) {
    if (success) {
        setMode(Mode::Sync);
        // The typed password is not kept anywhere once it has served, the hidden form included.
        if (PanelFade* form = signIn.get())
            clearField(form->gameObject(), "InputField password");
    }
    isLoggedIn = success;
}

void AccountPanel::onRecovery(bool success) {
    if (success)
        if (Popup* popup = recoveryPasskeyPopup.get())
            popup->show();
}

// A rejected key leaves its popup open for another try. An accepted one swaps it for the new
// password popup.
void AccountPanel::onPasskeyConfirmed(bool success) {
    if (!success)
        return;
    if (Popup* popup = recoveryPasskeyPopup.get())
        popup->close();
    if (Popup* popup = newPasswordPopup.get())
        popup->show();
}

void AccountPanel::onUpdate(bool success) {
    if (!success)
        return;
    if (Popup* popup = newPasswordPopup.get())
        popup->close();
    CloudMessage::show("passwordUpdated");
    // The user is not signed in by the change: they go to the sign-in form to use the new
    // password. Setting this mode also closes the recovery popup.
    setMode(Mode::SignIn);
}

// The result is ignored: the views close and the typed password is wiped whether or not the
// deletion succeeded.
void AccountPanel::onDeletion(bool) {
    closeDeletionViews();
    if (plat::InputField* field = deleteAccountPasswordInputField.get())
        field->setText("");
}

} // namespace vendrel
