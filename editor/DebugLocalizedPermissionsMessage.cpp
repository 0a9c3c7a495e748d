// DebugLocalizedPermissionsMessage: the message as the recordings flow shows it, in white for a second.
#include "editor/DebugLocalizedPermissionsMessage.h"

#include "platform/gui/Color.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/UIMessagePool.h"

namespace vendrel {

void DebugLocalizedPermissionsMessage::showIn(const std::string& languageKey) {
    if (LocalisationData::instance)
        LocalisationData::instance->setLanguage(languageKey);
    if (UIMessagePool::instance)
        UIMessagePool::instance->show(RtlText::runRTLSupport(LocalisationData::get("recordingGrantMicrophoneAccess")),
                                      plat::Color{1, 1, 1, 1}, 1.0f);
}

} // namespace vendrel
