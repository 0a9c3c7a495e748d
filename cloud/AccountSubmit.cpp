// AccountSubmit: the form's checks in order, the first failure told in the message box.
#include "cloud/AccountSubmit.h"

#include "cloud/CloudMessage.h"
#include "cloud/CloudPush.h"
#include "cloud/SignupPasswordConfirm.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/Regex.h"
#include "platform/text/Unicode.h"

namespace vendrel {

bool AccountSubmit::emailIsValid(std::string_view email) {
    static const plat::Regex pattern(R"(\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)");
    return pattern.find(email) && pattern.replace(email, "").empty();
}

void AccountSubmit::onSubmitConfirm() {
    const std::string email = emailField ? emailField->text() : "";
    const std::string password = passwordField ? passwordField->text() : "";
    if (email.empty()) {
        CloudMessage::show("enterEmail");
    } else if (password.empty()) {
        CloudMessage::show("enterPassword");
    } else if (plat::Unicode::utf16Length(password) < minimumPasswordLength) {
        CloudMessage::show("notEnoughPasswordLetters");
    } else if (!emailIsValid(email)) {
        CloudMessage::show("notValidEmail");
    } else if (type == Type::AccountCreate && !CloudPush::isAsciiPassword(password)) {
        CloudMessage::show("passwordNotAscii"); // existing accounts still sign in with theirs
    } else if (type == Type::AccountCreate) {
        plat::GameObject* core = gameObject().scene().find("core");
        if (auto* confirm = core ? core->get<SignupPasswordConfirm>() : nullptr)
            confirm->confirmPassword();
    } else if (CloudPush::instance) {
        CloudPush::instance->login(email, password);
    }
}

} // namespace vendrel
