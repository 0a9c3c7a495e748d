// ActionTimestamp: a string preference shown in a label.
#include "cloud/ActionTimestamp.h"

#include "platform/store/Preferences.h"
#include "platform/text/Dates.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {

void ActionTimestamp::refreshUI() {
    if (plat::Label* label = displayLabel.get())
        label->setText(plat::Preferences::hasKey(prefKey) ? plat::Preferences::getString(prefKey) : LocalisationData::get("never"));
}

void ActionTimestamp::recordTimestamp() {
    plat::Preferences::setString(prefKey, plat::Dates::nowText(plat::DateForm::LastAction));
    plat::Preferences::flush();
    refreshUI();
}

} // namespace vendrel
