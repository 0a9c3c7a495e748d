// ActionTimestamp: the label of when the library was last uploaded or downloaded, kept as a preference.
#pragma once
#include <string>

#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class ActionTimestamp : public plat::Component {
public:
    // Scene values.
    std::string prefKey; // the preference holding the time, "yyyy-MM-dd HH:mm" in local time
    plat::Ref<plat::Label> displayLabel;

    // The label shows the stored time, or "..." before the first time.
    void refreshUI();
    // Stores the current local time, writes the preferences out at once, and shows it.
    void recordTimestamp();

protected:
    void start() override { refreshUI(); }
};

} // namespace vendrel
