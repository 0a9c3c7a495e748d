// CardViewPanelBuilder: the objects of the card viewer's panel and what its controls call.
#include "scene/CardViewPanelBuilder.h"

#include "editor/CardEditor.h"
#include "library/FolderCardList.h"
#include "media/FileBrowserImageLoader.h"
#include "model/CardColourSettings.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/TextScroll.h"
#include "scene/AutoplayPanelBuilder.h"
#include "scene/CardColourPickerBuilder.h"
#include "scene/CardListPanelBuilder.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "study/CardElements.h"
#include "study/CardFlip.h"
#include "study/CardGesture.h"
#include "study/DisableCardGestureSwipe.h"
#include "study/SettingsDisplayByColour.h"
#include "ui/localisation/RtlText.h"
#include "ui/orientation/LandscapeLayout.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"
#include "ui/widgets/ButtonActiveColour.h"
#include "ui/widgets/ScrollCue.h"

namespace vendrel {

CardFaceView CardViewPanelBuilder::buildFace(plat::GameObject& card, std::string name, plat::Color colour) {
    constexpr plat::Color ink{33 / 255.f, 33 / 255.f, 33 / 255.f, 1};
    plat::GameObject& face = Widgets::stretched(card, std::move(name));
    face.add<plat::RectMask>(); // a photo moved or enlarged in its placement stays on its card
    CardFaceView view;
    view.colorImage = &Widgets::fill(face, colour, 48);
    view.label = &Widgets::addLabel<RtlText>(Widgets::stretched(face, "Text", {72, 72, 72, 72}), 72, ink,
                                             plat::TextAnchor::MiddleCenter);
    // A long card shrinks to a readable size, then scrolls.
    view.label->bestFit = true;
    view.label->minFontSize = 40;
    makeScrolling(*view.label, {ink.r, ink.g, ink.b, 0.5f});
    plat::Image& photo = Widgets::fill(Widgets::placed(face, "Photo", {0.5f, 0.58f}, {}, {840, 630}), {1, 1, 1, 1});
    photo.preserveAspect = true;
    photo.gameObject().add<FileBrowserImageLoader>(); // made here, so the look's colour groups know it is a photo
    view.photoImage = &photo;
    plat::GameObject& caption = Widgets::placed(face, "Caption", {0.5f, 0.1f}, {}, {880, 200});
    view.captionImage = &Widgets::fill(caption, colour, 24);
    view.captionImage->setEnabled(false);
    view.photoLabel = &Widgets::addLabel<RtlText>(Widgets::stretched(caption, "Text", {24, 12, 24, 12}), 52, ink,
                                                  plat::TextAnchor::MiddleCenter);
    view.photoLabel->bestFit = true;
    view.photoLabel->minFontSize = 32;
    view.photoLabel->overflow = plat::Label::Overflow::Ellipsis;
    return view;
}

void CardViewPanelBuilder::makeScrolling(plat::Label& label, plat::Color cueColour) {
    plat::GameObject& handle = addScrollCue(label, cueColour);
    label.gameObject().add<DisableCardGestureSwipe>().scrollHandle = &handle;
}

plat::GameObject& CardViewPanelBuilder::addScrollCue(plat::Label& label, plat::Color cueColour) {
    label.overflow = plat::Label::Overflow::Scroll;
    label.raycastTarget = true; // for the wheel and drags that scroll it; taps still reach the card
    label.gameObject().add<plat::TextScroll>();
    // The track sits in the margin right of the text, as tall as the box.
    plat::GameObject& track = Widgets::stretched(label.gameObject(), "Scroll cue");
    plat::RectTransform& trackRect = plat::RectTransform::of(track);
    trackRect.setAnchorMin({1, 0});
    trackRect.setOffsetMin({20, 0});
    trackRect.setOffsetMax({28, 0});
    plat::GameObject& handle = Widgets::placed(track, "Handle", {0.5f, 1}, {}, {8, ScrollCue::minHandle});
    Widgets::fill(handle, cueColour, 4);
    ScrollCue& cue = track.add<ScrollCue>();
    cue.label = &label;
    cue.handle = &handle;
    return handle;
}

namespace {

// The two faces on a card view, filled by its CardElements and turned by its CardFlip.
void buildFaces(plat::GameObject& card, const ColorSet& colours) {
    const CardFaceView front = CardViewPanelBuilder::buildFace(card, "card front", colours.front);
    const CardFaceView back = CardViewPanelBuilder::buildFace(card, "card back", colours.back);
    card.add<CardElements>([&](CardElements& elements) {
        elements.front = front;
        elements.back = back;
    });
    card.add<CardFlip>();
}

// Shows a card on a card view: texts (as photo captions on a face with a photo), photos, memo and colours.
void fillCardView(plat::GameObject& view, const Card& card, int palette) {
    CardElements* elements = view.get<CardElements>();
    if (!elements)
        return;
    // The face and caption labels are RtlText, which apply the right-to-left fix themselves; fixing the text
    // here as well would turn it back into logical order.
    const std::string& front = card.front;
    const std::string& back = card.back;
    elements->setFrontText(card.imageUriF.empty() ? front : "");
    elements->setFrontPhotoCaption(card.imageUriF.empty() ? "" : front);
    elements->setBackText(card.imageUriB.empty() ? back : "");
    elements->setBackPhotoCaption(card.imageUriB.empty() ? "" : back);
    elements->setImageFromSettings(card.imageUriF, "front");
    elements->setImageFromSettings(card.imageUriB, "back");
    elements->setComment(RtlText::runRTLSupport(card.memo));
    if (CardColourSettings::instance) {
        const ColorSet& set = CardColourSettings::instance->colorSetFor(palette);
        elements->setFrontColour(set.front);
        elements->setBackColour(set.back);
    }
}

// A control's call of a viewer operation; nothing while there is no viewer.
std::function<void()> viewerCall(void (CardGesture::*operation)()) {
    return [operation] {
        if (CardGesture::instance)
            (CardGesture::instance->*operation)();
    };
}

// Card view A's memo ("comment"): drawn over both faces, hidden until the memo button shows it; a tap on it hides it
// again. Its label is plain: the viewer hands it the memo already fixed for right-to-left display.
void buildMemoOverlay(plat::GameObject& card, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    plat::GameObject& memo = Widgets::stretched(card, "comment");
    plat::CanvasGroup& group = memo.add<plat::CanvasGroup>();
    group.alpha = 0;
    group.interactable = group.blocksRaycasts = false;
    Widgets::fill(memo, palette.surface, 48, true);
    plat::Label& text = Widgets::addLabel(Widgets::stretched(memo, "Text memo", {72, 72, 72, 128}), 56,
                                          palette.textPrimary, plat::TextAnchor::MiddleCenter);
    text.setText(" ");
    CardViewPanelBuilder::makeScrolling(text, palette.textSecondary);
    // Headed, so it does not read as a face of the card; after the memo, which the viewer finds as the first label.
    plat::GameObject& heading = Widgets::stretched(memo, "Text heading", {72, 0, 72, 48});
    plat::RectTransform::of(heading).setAnchorMin({0, 1}); // as wide as the card, 64 high at its top
    plat::RectTransform::of(heading).setOffsetMin({72, -112});
    widgets.label(heading, "ui_memo", 40, palette.textSecondary, plat::TextAnchor::MiddleCenter);
    card.get<CardElements>()->cardCommentLabel = &text;
    Controls::onTap(memo.add<plat::Button>(), viewerCall(&CardGesture::toggleComment));
}

// The option grid: three even columns on two rows, leaving room at the right for the filters tick.
constexpr float optionHeight = 104, optionGap = 24, optionRowStep = optionHeight + 12;
constexpr float optionWidth = (Widgets::columnWidth - 56 - 2 * optionGap) / 3;
constexpr plat::Vec2 optionSize{optionWidth, optionHeight};
constexpr plat::Vec2 optionCell(int column, int row) {
    return {float(column) * (optionWidth + optionGap), -float(row) * optionRowStep};
}

// A button of the option grid; three share a row, so their names take a smaller size than a lone button's.
plat::Button& gridButton(plat::GameObject& parent, std::string name, std::string_view key, plat::Vec2 offset,
                         const Widgets& widgets) {
    plat::Button& button =
        widgets.textButton(parent, std::move(name), key, Widgets::ButtonStyle::Tonal, {0, 1}, offset, optionSize);
    if (plat::Label* label = button.gameObject().getInChildren<plat::Label>())
        label->fontSize = 36;
    return button;
}

// An option button of the viewer: filled with the accent while its option is on, its name then in the accent's
// text colour, so it reads in both states and both looks.
plat::Button& optionButton(plat::GameObject& parent, std::string name, std::string_view key, int column, int row,
                           const Widgets& widgets, plat::Ref<ButtonActiveColour>& colour) {
    plat::Button& button = gridButton(parent, std::move(name), key, optionCell(column, row), widgets);
    ButtonActiveColour& active = button.gameObject().add<ButtonActiveColour>();
    active.images.push_back(button.gameObject().get<plat::Image>());
    if (plat::Label* label = button.gameObject().getInChildren<plat::Label>())
        active.texts.push_back(label);
    active.activeColour = widgets.palette().accent;
    active.inactiveColour = widgets.palette().surfaceVariant;
    active.activeTextColour = widgets.palette().accentText;
    active.inactiveTextColour = widgets.palette().accent;
    active.setState(ButtonActiveColour::State::Inactive);
    colour = &active;
    return button;
}

// The viewer around card view A ("Card"): a second card view for slides, the study options and colour filter, the
// upper buttons, the bookmark and progress below the card, and the empty-deck state.
void buildViewer(PanelFade& fade, plat::GameObject& content, plat::GameObject& cardA, const Widgets& widgets) {
    plat::GameObject& panel = fade.gameObject();
    const Palette& palette = widgets.palette();
    plat::RectTransform::of(cardA).setOffsetMin({0, 200});
    plat::RectTransform::of(cardA).setOffsetMax({0, -360});
    plat::GameObject& cardB = Widgets::stretched(content, "Card B");
    plat::RectTransform::of(cardB).setOffsetMin({0, 200});
    plat::RectTransform::of(cardB).setOffsetMax({0, -360});
    Widgets::fill(cardB, {0, 0, 0, 0}, 48, true);
    buildFaces(cardB, CardColourSettings::defaultColorSets().front());
    plat::RectTransform::of(cardB).setAnchoredPosition({1000, 0});
    cardB.setActive(false);

    // The study options and the colour filter stay usable while a filter empties the deck.
    plat::GameObject& filters =
        Widgets::placed(panel, "Filters", {0.5f, 1}, {0, -Widgets::titleBarHeight - 8}, {Widgets::columnWidth, 340});
    filters.add<plat::CanvasGroup>();
    filters.add<plat::Button>();
    plat::GameObject& icon = Widgets::placed(filters, "Image icon", {1, 1}, {0, -16}, {40, 40});
    ButtonActiveColour& iconColour = icon.add<ButtonActiveColour>();
    iconColour.images.push_back(&Widgets::fill(icon, palette.accent, 20));
    iconColour.activeColour = palette.accent;
    iconColour.inactiveColour = palette.divider;
    Widgets::fill(Widgets::placed(icon, "Image tick", {0.5f, 0.5f}, {}, {16, 16}), palette.accentText, 8);
    plat::Ref<ButtonActiveColour> shuffle, bookmarked, backs, flipped, alphabetical;
    Controls::onTap(optionButton(filters, "Button shuffle", "ui_shuffle", 0, 0, widgets, shuffle),
                    viewerCall(&CardGesture::onShuffle));
    Controls::onTap(optionButton(filters, "Button bookmarked", "ui_bookmarkedOnly", 1, 0, widgets, bookmarked),
                    viewerCall(&CardGesture::onBookmarkedOnly));
    Controls::onTap(optionButton(filters, "Button backs first", "ui_backsFirst", 2, 0, widgets, backs),
                    viewerCall(&CardGesture::onBacksFirst));
    Controls::onTap(optionButton(filters, "Button reversed", "ui_reverseOrder", 0, 1, widgets, flipped),
                    viewerCall(&CardGesture::onFlipOrder));
    Controls::onTap(optionButton(filters, "Button alphabetical", "ui_alphabeticalOrder", 1, 1, widgets, alphabetical),
                    viewerCall(&CardGesture::onAlphabeticalOrder));

    plat::GameObject& colourFilter =
        Widgets::placed(filters, "Colour filter", {0.5f, 0}, {0, 8}, {Widgets::columnWidth, 96});
    SettingsDisplayByColour& byColour = colourFilter.add<SettingsDisplayByColour>();
    plat::GameObject& colourButtons = Widgets::stretched(colourFilter, "colour buttons");
    const std::vector<ColorSet> sets = CardColourSettings::defaultColorSets();
    const plat::Ref<SettingsDisplayByColour> byColourRef = &byColour;
    for (int id = 0; id < SettingsDisplayByColour::COLOUR_COUNT && id < int(sets.size()); ++id) {
        plat::GameObject& swatch =
            Widgets::placed(colourButtons, std::to_string(id), {0, 0.5f}, {float(id) * 82.f, 0}, {72, 72});
        plat::Color colour = sets[std::size_t(id)].front;
        colour.a = SettingsDisplayByColour::UNCHOSEN_ALPHA;
        Widgets::fill(swatch, colour, 36, true);
        const plat::Ref<plat::GameObject> self = &swatch;
        Controls::onTap(swatch.add<plat::Button>(), [byColourRef, self] {
            if (byColourRef && self)
                byColourRef->onColourPress(*self);
        });
        // The dot always shows the colour, edged so the palest shows on any background; a ring in the text colour
        // marks it while it is chosen.
        plat::GameObject& ring = Widgets::placed(swatch, "Ring", {0.5f, 0.5f}, {}, {72, 72});
        Widgets::fill(ring, palette.textPrimary, 36);
        Widgets::fill(Widgets::placed(ring, "Gap", {0.5f, 0.5f}, {}, {60, 60}), palette.background, 30);
        ring.setActive(false);
        Widgets::fill(Widgets::placed(swatch, "Edge", {0.5f, 0.5f}, {}, {48, 48}), palette.textSecondary, 24);
        Widgets::fill(Widgets::placed(swatch, "Dot", {0.5f, 0.5f}, {}, {44, 44}), sets[std::size_t(id)].front, 22);
    }

    // Upper buttons: edit and memo, dimmed and locked while the deck is empty.
    plat::GameObject& upper = Widgets::placed(filters, "Upper buttons", {0, 1}, optionCell(2, 1), optionSize);
    plat::CanvasGroup& upperGroup = upper.add<plat::CanvasGroup>();
    Controls::onTap(gridButton(upper, "Button edit", "ui_cardEditor", {0, 0}, widgets),
                    viewerCall(&CardGesture::onEdit));

    // Below the card: the memo and bookmark buttons and the progress.
    plat::GameObject& lower =
        Widgets::placed(content, "lower container", {0.5f, 0}, {0, 0}, {Widgets::columnWidth, 180});
    plat::Label& progress = Widgets::addLabel(Widgets::placed(lower, "Text card progress", {0.5f, 0.5f}, {}, {300, 96}),
                                              56, palette.textPrimary, plat::TextAnchor::MiddleCenter);
    plat::Button& memoButton =
        widgets.textButton(lower, "Button memo", "ui_memo", Widgets::ButtonStyle::Tonal, {0, 0.5f}, {0, 0}, {260, 96});
    Controls::onTap(memoButton, viewerCall(&CardGesture::toggleComment));
    plat::GameObject& bookmark = Widgets::placed(lower, "Button bookmark", {1, 0.5f}, {0, 0}, {96, 96});
    Widgets::fill(bookmark, palette.surfaceVariant, 48, true);
    // A ribbon with a notch cut at its foot: accent when the card is bookmarked, grey when not.
    ButtonActiveColour& bookmarkColour = bookmark.add<ButtonActiveColour>();
    bookmarkColour.images.push_back(&Widgets::bookmarkGlyph(bookmark, {36, 48}, palette.surfaceVariant));
    bookmarkColour.activeColour = palette.accent;
    bookmarkColour.inactiveColour = palette.textSecondary;
    Controls::onTap(bookmark.add<plat::Button>(), viewerCall(&CardGesture::toggleBookmark));

    // The empty deck: a call to write the first card, with words saying why there is none.
    plat::GameObject& noCards =
        Widgets::placed(panel, "No cards", {0.5f, 0.45f}, {}, {Widgets::columnWidth - 2 * Widgets::margin, 420});
    Controls::onTap(widgets.iconButton(noCards, "Button add", Widgets::Icon::Add, palette.background, {0.5f, 1}, {}),
                    viewerCall(&CardGesture::onAdd));
    plat::Label& noCardsText = Widgets::addLabel(
        Widgets::placed(noCards, "Text no cards", {0.5f, 0}, {}, {Widgets::columnWidth - 2 * Widgets::margin, 260}), 48,
        palette.textSecondary, plat::TextAnchor::UpperCenter);
    noCards.setActive(false);

    const plat::Ref<plat::GameObject> refA = &cardA, refB = &cardB;
    for (const auto& view : {refA, refB})
        Controls::onTap(view->add<plat::Button>(), [view] {
            if (CardGesture::instance && view)
                CardGesture::instance->toggleFlipState(*view);
        });

    plat::GameObject* title = panel.find("Title bar/Text title");
    panel.add<CardGesture>([&](CardGesture& g) {
        g.cardA = refA;
        g.cardB = refB;
        g.comment = cardA.find("comment");
        g.cardObjectContainer = &content;
        g.lowerButtonsContainer = &lower;
        g.folderProgress = &progress;
        g.folderTitle = title ? title->get<plat::Label>() : nullptr;
        g.bookmarkActiveColours = {&bookmarkColour};
        g.shuffleActiveColour = shuffle;
        g.bookmarkedOnlyActiveColour = bookmarked;
        g.backsFirstActiveColour = backs;
        g.flipOrderActiveColour = flipped;
        g.alphabeticalOrderActiveColour = alphabetical;
        g.filtersMenuButtons = &filters;
        g.upperBtnsCanvasGroup = &upperGroup;
        g.hasCommentButton = &memoButton.gameObject();
        g.noCardsWarning = &noCards;
        g.noCardsLabel = &noCardsText;
        g.hooks.fillCardView = &fillCardView;
        g.hooks.updateColourDot = [](int palette) {
            if (CardColourSettings::instance)
                CardColourSettings::instance->updateColourDot(palette);
        };
        g.hooks.addNewCard = [] {
            if (CardEditor::instance)
                CardEditor::instance->addNewCard();
        };
        g.hooks.setEditorCard = [](int index) {
            if (CardEditor::instance)
                CardEditor::instance->setData(index);
        };
    });
    AutoplayPanelBuilder::build(*panel.get<CardGesture>(), content, widgets);
}

// A wide window shows the card on the left, as tall as the space below the title bar, and the viewer's controls in
// a column at the right, each at the height it has in the tall layout.
void layOutForWideWindows(plat::GameObject& panel, plat::GameObject& content) {
    constexpr float m = Widgets::margin, column = Widgets::columnWidth;
    const auto place = &LandscapeLayout::add;
    // Keeps an element's size and height, centred in the right column, whose left edge lies `left` from the right
    // edge of the element's parent.
    auto toRightColumn = [&](plat::GameObject* object, float left) {
        if (!object)
            return;
        const plat::RectTransform& rect = plat::RectTransform::of(*object);
        RectPlacement placement{{1, rect.anchorMin().y}, {1, rect.anchorMax().y}, rect.pivot(), rect.offsetMin(),
                                rect.offsetMax()};
        const float width = rect.offsetMax().x - rect.offsetMin().x;
        placement.offsetMin.x = left + (column - width) / 2;
        placement.offsetMax.x = placement.offsetMin.x + width;
        place(object, placement);
    };
    place(&content, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {m, 0}, {-(2 * m + column), -Widgets::titleBarHeight}});
    for (const char* card : {"Card", "Card B"})
        place(content.find(card), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, m}, {0, -m}});
    for (const char* control : {"lower container", "card scrubber"})
        toRightColumn(content.find(control), m);
    for (const char* control : {"Filters", "panels"})
        toRightColumn(panel.find(control), -(m + column));
    // The empty deck's words take the card's place.
    place(panel.find("No cards"),
          {{0, 0.45f}, {1, 0.45f}, {0.5f, 0.5f}, {m, -210}, {-(2 * m + column), 210}});
    place(panel.find("No cards/Text no cards"), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 260}});
}

} // namespace

PanelFade& CardViewPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets) {
    PanelFade& fade = widgets.panel(panels, "Panel card view", "ui_cardViewer", false);
    plat::GameObject& bar = Widgets::titleBar(fade);
    const plat::Color barColour = widgets.palette().surface;
    Controls::onTap(widgets.iconButton(bar, "Button back", Widgets::Icon::Back, barColour, {0, 0.5f}, {24, 0}),
                    viewerCall(&CardGesture::onBack));
    Controls::onTap(widgets.iconButton(bar, "Button add", Widgets::Icon::Add, barColour, {1, 0.5f}, {-24, 0}),
                    viewerCall(&CardGesture::onAdd));

    // The card: a tall rounded face in the middle of the space below the bar.
    plat::GameObject& content = Widgets::column(fade.gameObject());
    plat::GameObject& card = Widgets::stretched(content, "Card", {0, 2 * Widgets::margin, 0, 2 * Widgets::margin});
    // Clear but hit: the faces draw the card, and a tap between the halves of a flip still lands on it.
    Widgets::fill(card, {0, 0, 0, 0}, 48, true);
    plat::GameObject& colours = Widgets::stretched(fade.gameObject(), "Card colours");
    CardColourSettings& colourSettings = colours.add<CardColourSettings>();
    buildFaces(card, colourSettings.colorSetFor(0));
    buildMemoOverlay(card, widgets);
    buildViewer(fade, content, card, widgets);
    CardColourPickerBuilder::build(fade.gameObject(), *content.find("lower container"), colourSettings, widgets);
    layOutForWideWindows(fade.gameObject(), content);

    // The card list lies over the viewer; the viewer tells it when its rows are out of date.
    const plat::Ref<FolderCardList> cardList = &CardListPanelBuilder::build(fade.gameObject(), widgets);
    Controls::onTap(widgets.iconButton(bar, "Button card list", Widgets::Icon::Menu, barColour, {1, 0.5f}, {-172, 0}),
                    [cardList] {
                        if (cardList)
                            cardList->openInitial();
                    });
    Widgets::fitTitleBetweenButtons(fade);
    CardGesture::Hooks& hooks = fade.gameObject().get<CardGesture>()->hooks;
    hooks.resetWordList = [cardList] {
        if (cardList)
            cardList->resetFolderGuid();
    };
    hooks.clearWordList = [cardList] {
        if (cardList)
            cardList->clearList();
    };
    return fade;
}

} // namespace vendrel
