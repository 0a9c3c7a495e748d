// PasswordMatchConfirm: the checks in order, the first failure told in the message box.
#include "cloud/PasswordMatchConfirm.h"

#include <algorithm>

#include "cloud/CloudMessage.h"
#include "cloud/CloudPush.h"
#include "platform/scene/GameObject.h"
#include "platform/text/Unicode.h"

namespace vendrel {

// Compares the two typed passwords, checks length and characters, shows the message of the first
// failure, and sends a password that passes to the receiver's named method, if both are set.
void PasswordMatchConfirm::onPasswordConfirm() {
    const std::string a = inputA ? inputA->text() : "";
    const std::string b = inputB ? inputB->text() : "";
    const std::size_t length = plat::Unicode::utf16Length(a);
    // Negative limits count as 0: cast straight to size_t, -1 would turn into a huge number.
    if (a != b)
        CloudMessage::show("notMatchingPasswords");
    else if (length < std::size_t(std::max(minCharacters, 0)))
        CloudMessage::show("notEnoughPasswordLetters");
    else if (length > std::size_t(std::max(maxCharacters, 0)))
        CloudMessage::show("tooManyPasswordLetters");
    else if (!CloudPush::isAsciiPassword(a))
        CloudMessage::show("passwordNotAscii");
    else if (plat::GameObject* receiver = receiverObject.get(); receiver && !methodName.empty())
        receiver->sendMessage(methodName, a);
}

} // namespace vendrel
