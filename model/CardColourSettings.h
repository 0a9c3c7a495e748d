// CardColourSettings: the palette of card colours, and the card viewer's colour picker for the shown card.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "model/Card.h"
#include "platform/gui/Color.h"
#include "platform/gui/Image.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

// One colour id's colours; only front and back are read by the app.
struct ColorSet {
    std::string name;
    plat::Color front, back, label;
};

class CardColourSettings : public plat::Component {
public:
    static inline CardColourSettings* instance = nullptr;

    std::vector<ColorSet> colorSets = defaultColorSets(); // index = colour id
    plat::Ref<plat::Image> colourDot, front, back;        // the colour dot and the front and back swatches
    plat::Ref<plat::GameObject> picker;                   // the colour buttons, shown and hidden by toggleShow

    // The card shown in the viewer, or nullptr when the deck is empty (set by the viewer).
    std::function<Card*()> shownCard;

    // The entry a colour id shows: an id outside the palette (such as -1, no colour) shows entry 0.
    const ColorSet& colorSetFor(int colorID) const;

    // The picker's colour buttons, named by colour id; a button whose name is no id of the palette is ignored.
    void onColourSelectionMade();
    void updateColourDot(int colorID);
    // Gives the shown card the colour and saves the library; nothing without a shown card.
    void saveColourID(int colorID);

    void toggleShow();

    // Twelve colour sets that read well with dark text in the light and the dark theme alike.
    static std::vector<ColorSet> defaultColorSets();

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace vendrel
