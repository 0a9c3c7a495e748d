// ui/localisation/RTLEditToDisplayable.h — mirrors what is typed into an input field into a display label, right-to-left fixed.
#pragma once
#include <string>

#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class RTLEditToDisplayable : public plat::Component {
public:
    // Scene value. A plain label: an RtlText would apply the fix a second time when read.
    plat::Ref<plat::Label> displayLabel;

    // Bound in the scene to the field's change event, which hands over the field's text.
    void onInputChange(const std::string& input);

    static void methods(plat::MethodTable<RTLEditToDisplayable>& t) {
        t.add("onInputChange", &RTLEditToDisplayable::onInputChange);
    }
};

} // namespace vendrel
