// CardColourSettings: the card colour palette and the viewer's colour picker.
#include "model/CardColourSettings.h"

#include <optional>

#include "model/SaveData.h"
#include "platform/gui/EventSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/text/Numbers.h"

namespace vendrel {

// The component that woke last is the one found through `instance`; it takes the place of an
// earlier one without a check.
void CardColourSettings::awake() {
    instance = this;
}

void CardColourSettings::onDestroy() {
    // An older component destroyed after a newer one woke must leave the newer one's pointer
    // alone.
    if (instance == this)
        instance = nullptr;
}

// The reference points into `colorSets`, or to a static blank set when the palette is empty, so it
// must not be kept across a change of the palette.
const ColorSet& CardColourSettings::colorSetFor(int colorID) const {
    static const ColorSet none{};
    if (colorSets.empty())
        return none;
    // With the twelve default sets, 11 gives "slate", while 12 and -1 both give "ivory".
    const bool inPalette = colorID >= 0 && static_cast<size_t>(colorID) < colorSets.size();
    return colorSets[inPalette ? static_cast<size_t>(colorID) : 0];
}

void CardColourSettings::onColourSelectionMade() {
    plat::EventSystem* events = plat::EventSystem::current();
    plat::GameObject* button = events ? events->currentSelected() : nullptr;
    if (!button)
        return;
    const std::optional<int> id = plat::Numbers::parseInt(button->name());
    // Checked here because `saveColourID` stores any number as it is, while `colorSetFor` would
    // paint an unknown id as entry 0.
    if (!id || *id < 0 || static_cast<size_t>(*id) >= colorSets.size())
        return;
    updateColourDot(*id);
    saveColourID(*id);
}

void CardColourSettings::updateColourDot(int colorID) {
    const ColorSet& set = colorSetFor(colorID);
    for (plat::Image* image : {colourDot.get(), front.get()})
        if (image)
            image->color = set.front;
    if (back)
        back->color = set.back;
}

void CardColourSettings::saveColourID(int colorID) {
    // Calling an empty `std::function` throws, so it is tested first.
    Card* card = shownCard ? shownCard() : nullptr;
    if (!card)
        return;
    // The card must hold the new id before the save; without a `SaveData` the change stays in
    // memory.
    card->colorID = colorID;
    if (SaveData::instance)
        SaveData::instance->saveWorkingFolder();
}

void CardColourSettings::toggleShow() {
    if (picker)
        picker->setActive(!picker->activeSelf());
}

std::vector<ColorSet> CardColourSettings::defaultColorSets() {
    // Light fronts with a deeper back of the same hue: black text stays readable on both, and the faces still
    // stand out from a dark background.
    auto rgb = [](int r, int g, int b) { return plat::Color{r / 255.f, g / 255.f, b / 255.f, 1}; };
    const plat::Color text = rgb(33, 33, 33);
    // Cards store the position in this list, so inserting or reordering entries recolours existing
    // cards; appending does not.
    return {
        {"ivory", rgb(253, 248, 228), rgb(240, 230, 200), text},
        {"rose", rgb(255, 205, 210), rgb(239, 154, 154), text},
        {"apricot", rgb(255, 224, 178), rgb(255, 183, 77), text},
        {"lemon", rgb(255, 245, 157), rgb(255, 226, 89), text},
        {"lime", rgb(230, 238, 156), rgb(205, 220, 57), text},
        {"mint", rgb(200, 230, 201), rgb(129, 199, 132), text},
        {"teal", rgb(178, 223, 219), rgb(77, 182, 172), text},
        {"sky", rgb(179, 229, 252), rgb(79, 195, 247), text},
        {"periwinkle", rgb(197, 202, 233), rgb(144, 156, 220), text},
        {"lavender", rgb(225, 190, 231), rgb(186, 142, 200), text},
        {"blush", rgb(248, 187, 208), rgb(240, 128, 168), text},
        {"slate", rgb(207, 216, 220), rgb(144, 164, 174), text},
    };
}

} // namespace vendrel
