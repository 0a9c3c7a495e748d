// ActionTimestamp: a string preference shown in a label.
#include "cloud/ActionTimestamp.h"

#include "platform/store/Preferences.h"
#include "platform/text/Dates.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {

void ActionTimestamp::refreshUI() {
    if (writing_.valid())
        writing_.wait(); // the label shows what is stored
    if (plat::Label* label = displayLabel.get())
        label->setText(plat::Preferences::hasKey(prefKey) ? plat::Preferences::getString(prefKey)
                                                          : LocalisationData::get("never"));
}

void ActionTimestamp::recordTimestamp() {
    std::string time = plat::Dates::nowText(plat::DateForm::LastAction);
    if (writing_.valid())
        writing_.wait(); // stores of one key land in order
    if (plat::Label* label = displayLabel.get())
        label->setText(time);
    writing_ = std::async(std::launch::async, [key = prefKey, time = std::move(time)] {
        plat::Preferences::setString(key, time);
        plat::Preferences::flush();
    });
}

} // namespace vendrel
