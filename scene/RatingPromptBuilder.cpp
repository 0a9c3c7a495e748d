// RatingPromptBuilder: the star rating dialog and what its controls call.
#include "scene/RatingPromptBuilder.h"

#include "cloud/RateApp.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventTrigger.h"
#include "scene/Controls.h"
#include "scene/OverlaysBuilder.h"
#include "scene/Widgets.h"
#include "ui/localisation/RtlText.h"

namespace vendrel {
namespace {

// Assembles the rating dialog from a full-screen scrim, a centred box with title, stars and two
// buttons, and a RateApp that is handed its parts. build() adds the RateApp before the box is
// filled, because buildStars() stores the filled stars in it and the callbacks refer to it. The
// dialog starts hidden through its CanvasGroup while its object stays active. No rating is worked
// out here: presses on the row and taps on the buttons are passed on to the RateApp.
constexpr float width = OverlaysBuilder::dialogWidth, padding = OverlaysBuilder::dialogPadding;
constexpr float starSize = 136, rowHeight = 160;
constexpr plat::Vec2 buttonSize{248, 112};

// Five outlined stars, and over each the filled star that a rating shows.
void buildStars(RateApp& rate, plat::GameObject& box, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    // The title takes 160 starting at padding below the box's top, so a row at padding + 200
    // leaves 40 between them. Five stars make the row 5 * 136 = 680 wide.
    plat::GameObject& row =
        Widgets::placed(box, "Stars", {0.5f, 1}, {0, -(padding + 200)}, {starSize * RateApp::starCount, rowHeight});
    Widgets::fill(row, {0, 0, 0, 0}, 0, true); // takes the press anywhere along the row
    for (int i = 0; i < RateApp::starCount; ++i) {
        plat::GameObject& cell = Widgets::placed(row, "Star " + std::to_string(i + 1), {0, 0.5f},
                                                 {starSize * float(i), 0}, {starSize, rowHeight});
        Widgets::addLabel(Widgets::stretched(cell, "Outline"), 112, palette.textSecondary,
                          plat::TextAnchor::MiddleCenter)
            .setText("\u2606");
        plat::GameObject& filled = Widgets::stretched(cell, "Filled");
        Widgets::addLabel(filled, 112, palette.accent, plat::TextAnchor::MiddleCenter).setText("\u2605");
        filled.setActive(false);
        // Index 0 is the leftmost star. Only the filled glyph is registered; the outline stays
        // active beneath it, so an unchosen star remains visible.
        rate.stars[std::size_t(i)] = &filled;
    }
    rate.areaStarsRating = &row;
    const plat::Ref<RateApp> self = &rate;
    // One trigger serves the whole row, and its callbacks drop the event data, so the RateApp has
    // to work out the star itself.
    plat::EventTrigger& trigger = row.add<plat::EventTrigger>();
    trigger.add(plat::PointerEventType::PointerDown).callback.subscribe(&rate, [self](plat::PointerEventData&) {
        if (self)
            self->onDown();
    });
    trigger.add(plat::PointerEventType::PointerUp).callback.subscribe(&rate, [self](plat::PointerEventData&) {
        if (self)
            self->onUp();
    });
}

} // namespace

RateApp& RatingPromptBuilder::build(plat::GameObject& canvas, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    plat::GameObject& object = Widgets::stretched(canvas, "Rating prompt");
    Widgets::fill(object, palette.scrim, 0, true);
    plat::CanvasGroup& group = object.add<plat::CanvasGroup>();
    // Alpha 0 alone would not be enough: the scrim covers the canvas and takes presses, so
    // blocksRaycasts must be off too while the dialog is hidden.
    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;
    RateApp& rate = object.add<RateApp>();
    rate.canvasGroup = &group;

    plat::GameObject& box = Widgets::placed(object, "container", {0.5f, 0.5f}, {}, {width, 640});
    Widgets::fill(box, palette.surface, 40, true);
    auto& title =
        widgets.label<RtlText>(Widgets::placed(box, "Text title", {0.5f, 1}, {0, -padding}, {width - 2 * padding, 160}),
                               "ui_rateTitle", 48, palette.textPrimary, plat::TextAnchor::MiddleCenter);
    title.wordWrap = true;
    buildStars(rate, box, widgets);

    const plat::Ref<RateApp> self = &rate;
    // The submit button fills padding to padding + 248 from the right edge, so starting this one
    // at padding + 272 leaves a gap of 24.
    plat::Button& later = widgets.textButton(box, "Button later", "ui_rateLater", Widgets::ButtonStyle::Tonal, {1, 0},
                                             {-(padding + buttonSize.x + 24), padding}, buttonSize);
    plat::Button& submit = widgets.textButton(box, "Button submit", "ui_rateSubmit", Widgets::ButtonStyle::Filled,
                                              {1, 0}, {-padding, padding}, buttonSize);
    submit.interactable = false; // until a star is chosen
    rate.button = &submit;
    Controls::onTap(later, [self] {
        if (self)
            self->close();
    });
    Controls::onTap(submit, [self] {
        if (self)
            self->PromptForRating();
    });
    return rate;
}

} // namespace vendrel
