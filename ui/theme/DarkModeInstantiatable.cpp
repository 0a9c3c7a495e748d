// ui/theme/DarkModeInstantiatable.cpp — the row's subscription to the look and its recolouring.
#include "ui/theme/DarkModeInstantiatable.h"

#include "ui/theme/DarkMode.h"

namespace vendrel {

// Subscribing covers later changes of the look, but a row made after the last ON_UPDATE would keep
// its scene colours, so it also recolours itself once here.
void DarkModeInstantiatable::start() {
    if (DarkMode::instance)
        DarkMode::instance->ON_UPDATE.subscribe(this, &DarkModeInstantiatable::recolour);
    recolour();
}

void DarkModeInstantiatable::onDestroy() {
    if (DarkMode::instance)
        DarkMode::instance->ON_UPDATE.unsubscribe(this, &DarkModeInstantiatable::recolour);
}

// Images and labels have separate colour pairs, while both label lists share one. Empty references
// are skipped, so a gap in a list does no harm.
void DarkModeInstantiatable::recolour() {
    const bool dark = DarkMode::instance && DarkMode::instance->isDark();
    for (const auto& image : images)
        if (image)
            image->color = dark ? colorDarkModeImage : colorLightModeImage;
    for (const auto* list : {&labels, &labelsTMP})
        for (const auto& label : *list)
            if (label)
                label->color = dark ? colorDarkModeLabel : colorLightModeLabel;
}

} // namespace vendrel
