// ActionTimestamp: the label of when the library was last uploaded or downloaded, kept as a preference.
#pragma once
#include <future>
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
    // Shows the current local time and stores it, writing the preferences out at once on a thread of its own: the
    // commit waits for the disk, which a sync that has just moved a large library keeps busy.
    void recordTimestamp();

protected:
    void start() override { refreshUI(); }

private:
    std::future<void> writing_; // the last store; waited for before the next one and at removal
};

} // namespace vendrel
