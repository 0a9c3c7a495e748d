// ui/theme/DarkModeGroup.h — a named set of images and labels that take one colour in the light look and one in the dark.
#pragma once
#include <string>
#include <vector>

#include "platform/gui/Color.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class ButtonActiveColour;

// One of a ButtonActiveColour's colours that is a group's colour, so the button's states follow the look too.
struct ActiveColourEntry {
    enum class Slot { Active, Inactive, ActiveText, InactiveText };
    plat::Ref<ButtonActiveColour> button;
    Slot slot = Slot::Active;
};

struct DarkModeGroup {
    std::string name;
    std::vector<plat::Ref<plat::Image>> images;
    std::vector<plat::Ref<plat::Label>> labels;    // plain labels
    std::vector<plat::Ref<plat::Label>> labelsTMP; // rich-text labels
    std::vector<ActiveColourEntry> activeColours;
    plat::Color colorLightMode{0, 0, 0, 1};
    plat::Color colorDarkMode{1, 1, 1, 1};
};

} // namespace vendrel
