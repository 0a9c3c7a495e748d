// AccountPanelBuilder: the objects of the account panel and what its controls call.
#include "scene/AccountPanelBuilder.h"

#include "cloud/AccountPanel.h"
#include "cloud/AccountSubmit.h"
#include "cloud/ActionTimestamp.h"
#include "cloud/CloudPush.h"
#include "cloud/CloudPushImages.h"
#include "cloud/PasswordMatchConfirm.h"
#include "cloud/SignupPasswordConfirm.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/InputField.h"
#include "platform/scene/Scene.h"
#include "scene/AccountDialogs.h"
#include "scene/Controls.h"
#include "scene/OverlaysBuilder.h"
#include "scene/Widgets.h"
#include "ui/messages/Popup.h"
#include "ui/orientation/LandscapeLayout.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

// Builds the account panel in one pass: three forms lying over each other in the same content,
// then the deletion views and dialogs above them, then the components on "core", and last the taps
// that join the two. The components are given pointers to widgets, so the widgets are made first;
// the taps hold Refs to the components, so they are wired at the end. AccountPanel takes the steps
// between forms, while submitting and the password checks go to components of their own. `panels`
// must already have a parent, since the upload question is attached there.
constexpr float fieldStep = 176, buttonHeight = 128, buttonStep = 160;
constexpr float width = Widgets::columnWidth;

// A form of the panel: faded in and out as a whole, hidden at start.
PanelFade& form(plat::GameObject& content, const char* name) {
    plat::GameObject& object = Widgets::stretched(content, name);
    plat::CanvasGroup& group = object.add<plat::CanvasGroup>();
    // The forms are stretched over the same content, so a hidden one has to let touches through as
    // well as be transparent; otherwise it could cover the form that is showing.
    group.alpha = 0;
    group.interactable = group.blocksRaycasts = false;
    return object.add<PanelFade>();
}

// `top` is a distance down from the parent's upper edge, hence the minus sign. With a step of 160
// and a height of 128, neighbouring buttons have 32 between them.
plat::Button& button(plat::GameObject& parent, const char* name, std::string_view key, Widgets::ButtonStyle style,
                     float top, const Widgets& widgets) {
    return widgets.textButton(parent, name, key, style, {0.5f, 1}, {0, -top}, {width, buttonHeight});
}

// Runs an operation of the panel's component at tap time (nothing once it is gone).
template <class C, class F> void onTap(plat::Button& button, const plat::Ref<C>& target, F operation) {
    // Both captures are copies, because the tap arrives after build has returned and its locals
    // are gone.
    Controls::onTap(button, [target, operation] {
        if (C* c = target.get())
            operation(*c);
    });
}

struct Forms {
    PanelFade* signIn;
    PanelFade* signUp;
    PanelFade* sync;
};

// The sign-in or sign-up form: e-mail, password, the submit button, and the buttons to the other forms.
plat::InputField& credentialFields(plat::GameObject& form, plat::InputField*& password, const Widgets& widgets) {
    // The e-mail field is the return value and the password field comes back through the reference
    // parameter, so the caller's pointer can be used only after this call.
    plat::InputField& email = widgets.inputField(form, "InputField email", "ui_email", {0, -Widgets::margin});
    password = &widgets.inputField(form, "InputField password", "ui_password", {0, -Widgets::margin - fieldStep});
    password->password = true;
    return email;
}

// The popup has no usable height yet: it must be passed on to AccountDialogs::build, which sets
// the size from its message and fields.
Popup& dialog(plat::GameObject& parent, const char* name, const Widgets& widgets) {
    return OverlaysBuilder::buildDialog(parent, name, 0, widgets); // AccountDialogs sizes the box
}

} // namespace

PanelFade& AccountPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets,
                                      const plat::Ref<Popup>& connecting) {
    using Style = Widgets::ButtonStyle;
    PanelFade& fade = widgets.panel(panels, "Panel account", "ui_account", false);
    Controls::onTap(widgets.iconButton(Widgets::titleBar(fade), "Button back", Widgets::Icon::Back,
                                       widgets.palette().surface, {0, 0.5f}, {24, 0}),
                    Controls::panelSwitch(&PanelManager::openFolders));
    Widgets::fitTitleBetweenButtons(fade);
    plat::GameObject& panel = fade.gameObject();
    plat::GameObject& content = Widgets::column(panel);
    // "core" has to exist before this builder runs: the cloud components are added to it further
    // down, and it is the receiver of the password update.
    plat::GameObject& core = *panel.scene().find("core");
    // Below the two credential rows: margin + 2 * 176 + 24 = margin + 376. The sign-in form then
    // puts its other two buttons at margin + 536 and margin + 696.
    const float submitTop = Widgets::margin + 2 * fieldStep + 24;

    // Sign in.
    PanelFade& signIn = form(content, "Sign in");
    plat::InputField* signInPassword = nullptr;
    plat::InputField& signInEmail = credentialFields(signIn.gameObject(), signInPassword, widgets);
    plat::Button& login = button(signIn.gameObject(), "Button sign in", "ui_signIn", Style::Filled, submitTop, widgets);
    // The same component serves both forms. Its type tells logging in from creating an account, so
    // it has to match the form whose fields it is given.
    AccountSubmit& loginSubmit = login.gameObject().add<AccountSubmit>();
    loginSubmit.type = AccountSubmit::Type::AccountLogin;
    loginSubmit.emailField = &signInEmail;
    loginSubmit.passwordField = signInPassword;
    plat::Button& forgot = button(signIn.gameObject(), "Button forgot password", "ui_forgotPassword", Style::Tonal,
                                  submitTop + buttonStep, widgets);
    plat::Button& toSignUp =
        button(signIn.gameObject(), "Button sign up", "ui_signUp", Style::Tonal, submitTop + 2 * buttonStep, widgets);

    // Sign up.
    PanelFade& signUp = form(content, "Sign up");
    plat::InputField* signUpPassword = nullptr;
    plat::InputField& signUpEmail = credentialFields(signUp.gameObject(), signUpPassword, widgets);
    // Has the same object name as a button of the sign-in form, but this one submits. A lookup by
    // name therefore has to start from the form, not from the panel.
    plat::Button& create =
        button(signUp.gameObject(), "Button sign up", "ui_signUp", Style::Filled, submitTop, widgets);
    AccountSubmit& createSubmit = create.gameObject().add<AccountSubmit>();
    createSubmit.type = AccountSubmit::Type::AccountCreate;
    createSubmit.emailField = &signUpEmail;
    createSubmit.passwordField = signUpPassword;
    plat::Button& toSignIn =
        button(signUp.gameObject(), "Button sign in", "ui_signIn", Style::Tonal, submitTop + buttonStep, widgets);

    // Sync: the account, the two directions with their last times, sign-out and deletion.
    PanelFade& sync = form(content, "Sync");
    plat::GameObject& syncView = sync.gameObject();
    const Palette& palette = widgets.palette();
    plat::Label& accountEmail = Widgets::addLabel(
        Widgets::placed(syncView, "Text account email", {0.5f, 1}, {0, -Widgets::margin}, {width, 96}), 48,
        palette.textPrimary, plat::TextAnchor::MiddleCenter);
    // An address can be wider than the column, so it stays on one line and is cut with an ellipsis
    // instead of running into the row below.
    accountEmail.wordWrap = false;
    accountEmail.overflow = plat::Label::Overflow::Ellipsis;
    // Makes a heading and its time side by side, each half the column wide. The preference key
    // ties the stamp to one direction, so upload and download need keys of their own.
    auto timeRow = [&](const char* heading, std::string_view key, const char* timeName, const char* prefKey,
                       float top) -> ActionTimestamp& {
        widgets
            .label(Widgets::placed(syncView, heading, {0, 1}, {0, -top}, {width / 2, 72}), key, 40,
                   palette.textSecondary)
            .bestFit = true;
        plat::GameObject& time = Widgets::placed(syncView, timeName, {1, 1}, {0, -top}, {width / 2, 72});
        Widgets::addLabel(time, 40, palette.textPrimary, plat::TextAnchor::MiddleRight);
        ActionTimestamp& stamp = time.add<ActionTimestamp>();
        stamp.prefKey = prefKey;
        // Finds the label added to this same object just above, so the label has to be there
        // before this line.
        stamp.displayLabel = time.get<plat::Label>();
        return stamp;
    };
    // Runs down the form. The upload row starts at margin + 144 with its button 88 lower, at
    // margin + 232; the download row follows at margin + 424 with its button at margin + 512, and
    // sign-out lands at margin + 736.
    float top = Widgets::margin + 96 + 48;
    ActionTimestamp& uploadTime =
        timeRow("Text last upload", "ui_lastUpload", "Text upload time", "lastUploadTime", top);
    plat::Button& upload = button(syncView, "Button upload", "ui_upload", Style::Filled, top + 88, widgets);
    top += 88 + buttonStep + 32;
    ActionTimestamp& downloadTime =
        timeRow("Text last download", "ui_lastDownload", "Text download time", "lastDownloadTime", top);
    plat::Button& download = button(syncView, "Button download", "ui_download", Style::Filled, top + 88, widgets);
    top += 88 + buttonStep + 64;
    plat::Button& signOut = button(syncView, "Button sign out", "ui_signOut", Style::Tonal, top, widgets);
    plat::Button& deleteAccount =
        button(syncView, "Button delete account", "ui_deleteAccount", Style::Tonal, top + buttonStep, widgets);
    // A wide window is too short for the two below each other: they share a row under the download.
    const float rowTop = top - 64 + 32, rowBottom = rowTop + buttonHeight;
    // In a wide window the row runs from margin + 704 to margin + 832, which is 64 below the
    // download button's end at margin + 640. Each button takes half the width and stops 12 short
    // of the middle, leaving 24 between them. The vertical offsets are negative because they are
    // measured down from the top anchor.
    LandscapeLayout::add(&signOut.gameObject(), {{0, 1}, {0.5f, 1}, {0.5f, 1}, {0, -rowBottom}, {-12, -rowTop}});
    LandscapeLayout::add(&deleteAccount.gameObject(), {{0.5f, 1}, {1, 1}, {0.5f, 1}, {12, -rowBottom}, {0, -rowTop}});

    // Over the forms: the deletion views, then the dialogs.
    const auto deleteAsk = AccountDialogs::buildView(panel, "Delete account confirmation", "ui_deleteAccount",
                                                     "ui_deleteAccountConfirm", {}, "ui_no", "ui_yes", widgets);
    const auto deletePassword =
        AccountDialogs::buildView(panel, "Delete account password", "ui_deleteAccount", "ui_deleteAccountPassword",
                                  {{"InputField password", "ui_password", true}}, "ui_cancel", "ui_delete", widgets);
    Popup& recovery = dialog(panel, "Popup password recovery", widgets);
    const auto recoveryForm = AccountDialogs::build(
        recovery, "ui_forgotPassword", {}, {{"InputField email", "ui_email", false}}, "ui_cancel", "ui_ok", widgets);
    Popup& passkey = dialog(panel, "Popup recovery key", widgets);
    const auto passkeyForm =
        AccountDialogs::build(passkey, "ui_recoveryKey", "ui_recoveryKeySent",
                              {{"InputField key", "ui_recoveryKey", false}}, "ui_cancel", "ui_ok", widgets);
    Popup& newPassword = dialog(panel, "Popup new password", widgets);
    const auto newPasswordForm = AccountDialogs::build(
        newPassword, "ui_newPassword", {},
        {{"InputField password", "ui_newPassword", true}, {"InputField confirm", "ui_confirmPassword", true}},
        "ui_cancel", "ui_ok", widgets);
    Popup& confirmPassword = dialog(panel, "Popup confirm password", widgets);
    const auto confirmForm =
        AccountDialogs::build(confirmPassword, "ui_confirmPassword", {},
                              {{"InputField confirm", "ui_confirmPassword", true}}, "ui_cancel", "ui_ok", widgets);
    Popup& mismatch = dialog(panel, "Popup password mismatch", widgets);
    // There is no cancel key here or in the account-created note, so `cancel` is null in both
    // results and only `confirm` can be wired.
    const auto mismatchNote =
        AccountDialogs::build(mismatch, "ui_confirmPassword", "notMatchingPasswords", {}, {}, "ui_ok", widgets);
    Popup& created = dialog(panel, "Popup account created", widgets);
    const auto createdNote =
        AccountDialogs::build(created, "ui_account", "ui_accountCreated", {}, {}, "ui_ok", widgets);
    // The upload question is also asked from the folders' menu, so it lies over every panel.
    Popup& rusure = OverlaysBuilder::buildConfirmPopup(*panels.parent(), widgets, "Popup are you sure");

    // The cloud client and the screen's behaviour live on "core", where the other components find them.
    CloudPush& cloud = core.add<CloudPush>();
    cloud.connectingPopup = connecting;
    cloud.rusurePopup = &rusure;
    cloud.uploadTimestampScript = &uploadTime;
    cloud.downloadTimestampScript = &downloadTime;
    core.add<CloudPushImages>();
    AccountPanel& account = core.add<AccountPanel>();
    account.signIn = &signIn;
    account.signUp = &signUp;
    account.sync = &sync;
    account.passwordRecovery = &recovery;
    account.accountCreatedPopup = &created;
    account.recoveryPasskeyPopup = &passkey;
    account.newPasswordPopup = &newPassword;
    // The box is the inner container; its parent is the backdrop that buildView switched off.
    // AccountPanel needs the backdrop, since activating the box alone would leave the view hidden.
    account.deleteAccountConfirmation = deleteAsk.box->parent();
    account.deleteAccountInputPasswordConfirmation = deletePassword.box->parent();
    account.deleteAccountPasswordInputField = deletePassword.fields[0];
    SignupPasswordConfirm& signupConfirm = core.add<SignupPasswordConfirm>();
    signupConfirm.confirmPasswordPopup = &confirmPassword;
    signupConfirm.passwordMatchingErrorPopup = &mismatch;
    // These are the same two fields that createSubmit holds. The repeated password is typed in the
    // confirm popup, so this component is given fields from two different places.
    signupConfirm.signUpEmailInput = &signUpEmail;
    signupConfirm.signUpPasswordInput = signUpPassword;
    signupConfirm.confirmSignUpPasswordInput = confirmForm.fields[0];
    PasswordMatchConfirm& match = newPasswordForm.confirm->gameObject().add<PasswordMatchConfirm>();
    // The indexes follow the field list passed to AccountDialogs::build: 0 is the new password and
    // 1 its repetition. Reordering that list changes what is read here.
    match.inputA = newPasswordForm.fields[0];
    match.inputB = newPasswordForm.fields[1];
    // The target is an object plus a method name held as text, so the compiler does not notice
    // when the method is renamed.
    match.receiverObject = &core;
    match.methodName = "onPasswordUpdate";

    // What the controls call.
    const plat::Ref<AccountPanel> panelRef = &account;
    // The Ref is spelled out because the template deduces its component type from a Ref; a plain
    // pointer would not match the parameter.
    onTap(login, plat::Ref<AccountSubmit>(&loginSubmit), [](AccountSubmit& s) { s.onSubmitConfirm(); });
    onTap(create, plat::Ref<AccountSubmit>(&createSubmit), [](AccountSubmit& s) { s.onSubmitConfirm(); });
    onTap(forgot, panelRef, [](AccountPanel& p) { p.onForgotPasswordPress(); });
    onTap(toSignUp, panelRef, [](AccountPanel& p) { p.onSignUpPress(); });
    onTap(toSignIn, panelRef, [](AccountPanel& p) { p.onSignInPress(); });
    onTap(upload, panelRef, [](AccountPanel& p) { p.onUploadPress(); });
    onTap(download, panelRef, [](AccountPanel& p) { p.onDownloadPress(); });
    onTap(signOut, panelRef, [](AccountPanel& p) { p.onSignOut(); });
    onTap(deleteAccount, panelRef, [](AccountPanel& p) { p.onDeleteAccountPress(); });
    // The answers are told apart by number, 1 for yes and 0 for no. Cancel in the password view
    // also passes 0, so both ways of backing out end in the same call.
    onTap(*deleteAsk.confirm, panelRef, [](AccountPanel& p) { p.onDeleteAccountChoice(1); });
    onTap(*deleteAsk.cancel, panelRef, [](AccountPanel& p) { p.onDeleteAccountChoice(0); });
    onTap(*deletePassword.confirm, panelRef, [](AccountPanel& p) { p.onFinalNoticeDeleteAccountPress(); });
    // buildView gives its cancel button no handler, unlike build, so each deletion view needs one
    // from here.
    onTap(*deletePassword.cancel, panelRef, [](AccountPanel& p) { p.onDeleteAccountChoice(0); });
    const plat::Ref<plat::InputField> recoveryEmail = recoveryForm.fields[0], key = passkeyForm.fields[0];
    // The field is looked up through its Ref at tap time, so the method receives the current
    // field, or null once it is gone.
    onTap(*recoveryForm.confirm, panelRef,
          [recoveryEmail](AccountPanel& p) { p.onPasswordRecoveryEmailConfirmPress(recoveryEmail.get()); });
    // AccountDialogs::build has already registered the closing of the popup on this button; this
    // handler covers the panel's side, the way back to signing in.
    onTap(*recoveryForm.cancel, panelRef, [](AccountPanel& p) { p.onSignInPress(); });
    onTap(*passkeyForm.confirm, panelRef, [key](AccountPanel& p) { p.onRecoveryKeyConfirm(key.get()); });
    onTap(*newPasswordForm.confirm, plat::Ref<PasswordMatchConfirm>(&match),
          [](PasswordMatchConfirm& m) { m.onPasswordConfirm(); });
    onTap(*confirmForm.confirm, plat::Ref<SignupPasswordConfirm>(&signupConfirm),
          [](SignupPasswordConfirm& s) { s.onPasswordConfirm(); });
    onTap(*mismatchNote.confirm, plat::Ref<Popup>(&mismatch), [](Popup& p) { p.close(); });
    // Inside the lambda `created` is the captured Ref, which hides the popup reference of the same
    // name. The popup is closed first and then the panel is told. If the popup is gone the panel's
    // step still runs; if the panel is gone, neither does.
    onTap(*createdNote.confirm, panelRef, [created = plat::Ref<Popup>(&created)](AccountPanel& p) {
        if (created)
            created->close();
        p.onCreationConfirmed();
    });
    return fade;
}

} // namespace vendrel
