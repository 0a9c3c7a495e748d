// ui/localisation/RTLEditToDisplayable.cpp — the typed text through the right-to-left fix into the display label.
#include "ui/localisation/RTLEditToDisplayable.h"

#include "ui/localisation/RtlText.h"

namespace vendrel {

void RTLEditToDisplayable::onInputChange(const std::string& input) {
    if (displayLabel)
        displayLabel->setText(RtlText::runRTLSupport(input));
}

} // namespace vendrel
