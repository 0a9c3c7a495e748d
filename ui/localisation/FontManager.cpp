// ui/localisation/FontManager.cpp — the font choice read from the preferences and handed to labels.
#include "ui/localisation/FontManager.h"

#include "platform/store/Preferences.h"

namespace vendrel {

void FontManager::setFont(plat::Label& label) const {
    const FontType chosen = plat::Preferences::getInt("minchoFont", 0) == 1 ? FontType::Serif : FontType::SansSerif;
    const std::string& font = fonts[std::size_t(chosen)];
    if (label.font != font)
        label.font = font;
}

void FontManager::awake() {
    instance = this;
}

void FontManager::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

} // namespace vendrel
