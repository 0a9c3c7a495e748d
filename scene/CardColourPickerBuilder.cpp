// CardColourPickerBuilder: the objects of the card colour picker and what its buttons call.
#include "scene/CardColourPickerBuilder.h"

#include "model/CardColourSettings.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "study/CardGesture.h"

namespace vendrel {

void CardColourPickerBuilder::build(plat::GameObject& panel, plat::GameObject& lower, CardColourSettings& colours,
                                    const Widgets& widgets) {
    const plat::Ref<CardColourSettings> settings = &colours;
    plat::GameObject& dot = Widgets::placed(lower, "Button colour dot", {1, 0.5f}, {-120, 0}, {96, 96});
    Widgets::fill(dot, widgets.palette().divider, 48, true);
    plat::Image& inner = Widgets::fill(Widgets::placed(dot, "Dot", {0.5f, 0.5f}, {}, {64, 64}), {1, 1, 1, 1}, 32);
    Controls::onTap(dot.add<plat::Button>(), [settings] {
        if (settings)
            settings->toggleShow();
    });

    // Over the whole viewer, so no control covers a swatch; a tap beside the swatches closes it.
    plat::GameObject& picker = Widgets::stretched(panel, "Colour picker");
    Controls::onTap(Widgets::fill(Widgets::stretched(picker, "Shade"), {0, 0, 0, 0.32f}, 0, true)
                        .gameObject()
                        .add<plat::Button>(),
                    [settings] {
                        if (settings)
                            settings->toggleShow();
                    });
    constexpr float swatch = 72, step = 80;
    const float width = step * float(colours.colorSets.size()) + 16;
    plat::GameObject& swatches = Widgets::placed(picker, "Swatches", {0.5f, 0}, {0, 196}, {width, swatch + 32});
    Widgets::fill(swatches, widgets.palette().surface, 28, true);
    for (std::size_t id = 0; id < colours.colorSets.size(); ++id) {
        plat::GameObject& button = Widgets::placed(swatches, std::to_string(id), {0, 0.5f},
                                                   {16 + step * float(id), 0}, {swatch, swatch});
        Widgets::fill(button, colours.colorSets[id].front, swatch / 2, true);
        Controls::onTap(button.add<plat::Button>(), [settings] {
            if (!settings)
                return;
            settings->onColourSelectionMade();
            settings->toggleShow(); // a pick is made: the position bar shows again
            // The faces take the new colour at once.
            if (CardGesture::instance)
                CardGesture::instance->refreshCurrent();
        });
    }
    picker.setActive(false);

    colours.colourDot = &inner;
    colours.picker = &picker;
    colours.shownCard = [] { return CardGesture::instance ? CardGesture::instance->shownCard() : nullptr; };
}

} // namespace vendrel
