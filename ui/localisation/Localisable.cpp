// ui/localisation/Localisable.cpp — a label's text from its key, refreshed on the language's change event.
#include "ui/localisation/Localisable.h"

#include "platform/scene/GameObject.h"
#include "ui/localisation/FontManager.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {

void Localisable::refresh() {
    if (label)
        fill(*label, key);
    if (labelTMP)
        fill(*labelTMP, key);
}

void Localisable::fill(plat::Label& target, std::string_view key) {
    target.setText(RtlText::runRTLSupport(LocalisationData::get(key)));
    if (FontManager::instance)
        FontManager::instance->setFont(target);
}

void Localisable::awake() {
    // An object draws one graphic, so its label is either kind.
    plat::Label* found = gameObject().get<plat::Label>();
    if (auto* rtl = dynamic_cast<RtlText*>(found))
        labelTMP = rtl;
    else
        label = found;
}

void Localisable::start() {
    if (LocalisationData::instance)
        LocalisationData::instance->ON_CHANGE.subscribe(this, &Localisable::refresh);
    refresh();
}

void Localisable::onDestroy() {
    if (LocalisationData::instance)
        LocalisationData::instance->ON_CHANGE.unsubscribe(this, &Localisable::refresh);
}

} // namespace vendrel
