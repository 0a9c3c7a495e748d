// SettingsDisplayByColour: toggling, reading and clearing the colour filter's flags.
#include "study/SettingsDisplayByColour.h"

#include <charconv>
#include <string>

#include "platform/gui/Image.h"
#include "platform/scene/GameObject.h"
#include "study/CardGesture.h"

namespace vendrel {

namespace {

// The colour id a button's name stands for, or -1 when the name is not a whole number in the palette.
int colourIdOf(const std::string& name) {
    int id = -1;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, id);
    // from_chars stops at the first character that doesn't fit, so "3x" parses as 3 but leaves
    // `ptr` short of `end` and is refused. "-1" and "12" parse fully and fail the range check.
    if (name.empty() || ec != std::errc{} || ptr != end || id < 0 || id >= SettingsDisplayByColour::COLOUR_COUNT)
        return -1;
    return id;
}

} // namespace

void SettingsDisplayByColour::awake() { instance = this; }

void SettingsDisplayByColour::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void SettingsDisplayByColour::onColourPress(plat::GameObject& pressed) {
    const int id = colourIdOf(pressed.name());
    if (id < 0)
        return;
    plat::Image* image = pressed.get<plat::Image>();
    // With an image its opacity decides, otherwise the flag. An alpha of 0.01 reads as unchosen,
    // so the press sets the flag to 1 and the alpha to 1; the next press undoes both.
    const bool chosen = image ? image->color.a >= 1 : settings[std::size_t(id)] == 1;
    settings[std::size_t(id)] = chosen ? 0 : 1;
    if (image)
        image->color.a = chosen ? UNCHOSEN_ALPHA : CHOSEN_ALPHA;
    showRing(pressed, !chosen);
    // Raised once flag, opacity and ring agree, so listeners see the finished state.
    ON_CHANGE.raise();
    if (CardGesture::instance)
        CardGesture::instance->resetWordListGuid();
}

bool SettingsDisplayByColour::shouldShowAll() const {
    for (int flag : settings)
        if (flag == 1)
            return false;
    return true;
}

void SettingsDisplayByColour::resetAll() {
    // Flags are cleared before the menu is looked up, so the filter resets even without buttons.
    settings.fill(0);
    plat::GameObject* buttons = gameObject().find("colour buttons");
    if (!buttons)
        return;
    for (int i = 0; i < buttons->childCount(); ++i) {
        // The dimmed alpha is below 1, so the next press on the button counts as choosing it.
        if (plat::Image* image = buttons->child(i).get<plat::Image>())
            image->color = {1, 1, 1, UNCHOSEN_ALPHA};
        showRing(buttons->child(i), false);
    }
}

void SettingsDisplayByColour::showRing(plat::GameObject& button, bool chosen) {
    if (plat::GameObject* ring = button.find("Ring"))
        ring->setActive(chosen);
}

} // namespace vendrel
