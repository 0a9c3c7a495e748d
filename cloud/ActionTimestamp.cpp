// ActionTimestamp: a string preference shown in a label.
#include "cloud/ActionTimestamp.h"

#include "platform/store/Preferences.h"
#include "platform/text/Dates.h"

namespace vendrel {

void ActionTimestamp::refreshUI() {
    if (plat::Label* label = displayLabel.get())
        label->setText(plat::Preferences::hasKey(prefKey) ? plat::Preferences::getString(prefKey) : "...");
}

// refreshUI reads the label's text back from the preferences, so the new time has to be stored
// under prefKey before it runs; without a label the time is still kept.
void ActionTimestamp::recordTimestamp() {
    plat::Preferences::setString(prefKey, plat::Dates::nowText(plat::DateForm::LastAction));
    plat::Preferences::flush();
    refreshUI();
}

} // namespace vendrel
