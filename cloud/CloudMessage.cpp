// CloudMessage: through ErrorMessageUI, when the scene has one.
#include "cloud/CloudMessage.h"

#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"

namespace vendrel {

void CloudMessage::show(std::string_view key, const std::string& errorNumber) {
    if (!key.empty())
        showText(LocalisationData::get(key), errorNumber);
}

void CloudMessage::showText(const std::string& text, const std::string& errorNumber) {
    if (ErrorMessageUI::instance)
        ErrorMessageUI::instance->show(text, errorNumber);
}

} // namespace vendrel
