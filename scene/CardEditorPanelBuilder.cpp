// CardEditorPanelBuilder: the objects of the card editor's panel and what its controls call.
#include "scene/CardEditorPanelBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "ads/AdmobInterstitial.h"
#include "editor/CardEditor.h"
#include "editor/FileBrowser.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/TextScroll.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/text/Json.h"
#include "scene/Controls.h"
#include "scene/PhotoBrowserPanelBuilder.h"
#include "scene/SpeechLocales.h"
#include "scene/VoiceRecordingBuilder.h"
#include "scene/Widgets.h"
#include "study/CardFlip.h"
#include "study/CardGesture.h"
#include "study/SettingsDisplayByColour.h"
#include "ui/animation/GoToAndPlay.h"
#include "ui/localisation/Localisable.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/Popup.h"
#include "ui/orientation/LandscapeLayout.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"
#include "ui/widgets/ButtonHighlight.h"
#include "ui/widgets/InputFieldNormalizer.h"

namespace vendrel {
namespace {

constexpr plat::Vec2 barButton{216, 104};
constexpr plat::Vec2 localeButton{456, 88};
constexpr float fieldHeight = 240, memoHeight = 144, rowHeight = 104, gap = 24;
constexpr int localeColumns = 2;

// An editor field: its text wraps and scrolls with the caret. The display label laid over it holds the same
// text for the editor and draws nothing.
plat::InputField& field(const Widgets& widgets, plat::GameObject& parent, std::string name, std::string_view key,
                        float top, float height, plat::Ref<plat::Label>& display) {
    plat::InputField& made = widgets.inputField(parent, std::move(name), key, {0, -top});
    plat::RectTransform::of(made.gameObject()).setSizeDelta({Widgets::columnWidth, height});
    // Normalised first, so the display and the editor see the NFC text.
    const plat::Ref<InputFieldNormalizer> normalizer = &made.gameObject().add<InputFieldNormalizer>();
    made.onValueChanged.subscribe(&made, [normalizer](const std::string&) {
        if (normalizer)
            normalizer->onChange();
    });
    constexpr Widgets::Insets inside{40, 16, 40, 16};
    plat::Label& raw = *made.textComponent;
    raw.alignment = plat::TextAnchor::UpperLeft;
    raw.wordWrap = true;
    raw.raycastTarget = true; // for the wheel and drags that scroll it; a press still edits the field
    raw.gameObject().add<plat::TextScroll>();
    plat::RectTransform& rawRect = plat::RectTransform::of(raw.gameObject());
    rawRect.setSizeDelta({-(inside.left + inside.right), -(inside.bottom + inside.top)});
    rawRect.setAnchoredPosition({0, 0});
    plat::Label& shown = Widgets::addLabel(Widgets::stretched(made.gameObject(), "Text display", inside), raw.fontSize,
                                           widgets.palette().textPrimary, plat::TextAnchor::UpperLeft);
    shown.color.a = 0;
    display = &shown;
    return made;
}

// A wide window gives each side half the width: the photo button takes the first part of it, the microphone
// follows, and the language button takes the rest, so none lies over another.
void layOutRowForWideWindows(plat::GameObject& group, const std::string& side, float top) {
    constexpr float photoShare = 0.44f, microphone = 104;
    const float y0 = -top - rowHeight, y1 = -top;
    LandscapeLayout::add(group.find("Button photo " + side),
                         {{0, 1}, {photoShare, 1}, {0, 1}, {0, y0}, {-gap / 2, y1}});
    LandscapeLayout::add(group.find("Button record " + side), {{photoShare, 1},
                                                                {photoShare, 1},
                                                                {0, 1},
                                                                {gap / 2, y0},
                                                                {gap / 2 + microphone, y1}});
    LandscapeLayout::add(group.find(side + " lang container"),
                         {{photoShare, 1}, {1, 1}, {1, 1}, {gap * 1.5f + microphone, y0}, {0, y1}});
    LandscapeLayout::add(group.find(side + " lang container/Button select language " + side),
                         {{0, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}});
}

// One side's locale row: a button holding the locale icon (one picture per offered locale, named by its code).
plat::GameObject& languageRow(const Widgets& widgets, plat::GameObject& layout, const std::string& side, float top,
                              const std::vector<SpeechLocale>& locales, const plat::Ref<CardEditor>& editor) {
    plat::GameObject& group = Widgets::stretched(layout, side);
    plat::GameObject& row =
        Widgets::placed(group, side + " lang container", {1, 1}, {0, -top}, {Widgets::columnWidth / 2, rowHeight});
    plat::GameObject& button = Widgets::placed(row, "Button select language " + side, {1, 0.5f}, {}, {360, rowHeight});
    Widgets::fill(button, widgets.palette().surfaceVariant, rowHeight / 2, true);
    plat::GameObject& icon = Widgets::placed(button, "Image icon", {0, 0.5f}, {28, 0}, {48, 48});
    Widgets::fill(icon, widgets.palette().accent, 24);
    auto& player = icon.add<GoToAndPlay>();
    for (const SpeechLocale& locale : locales)
        player.sprites.push_back(std::make_shared<plat::Sprite>(plat::Sprite{nullptr, {}, locale.code}));
    plat::Label& code =
        Widgets::addLabel(Widgets::stretched(button, "Text code", {100, 0, 28, 0}), 40, widgets.palette().textPrimary);
    code.wordWrap = false; // a wide window's narrower button: the code steps down to stay on its line
    code.bestFit = true;
    code.minFontSize = 24;
    code.overflow = plat::Label::Overflow::Ellipsis;
    const plat::Ref<plat::GameObject> self = &button;
    Controls::onTap(button.add<plat::Button>(), [editor, self] {
        if (editor && self)
            editor->onOpenEditorLanguageSelector(*self);
    });
    if (editor)
        (side == "front" ? editor->previewFront : editor->previewBack) =
            &PhotoBrowserPanelBuilder::editorPhotoButton(widgets, group, side, top, *editor);
    VoiceRecordingBuilder::addRecordingButton(widgets, group, side, top);
    layOutRowForWideWindows(group, side, top);
    return row;
}

// The locale chooser: a box of locale buttons with a highlight over the icon's locale, closed by a tap outside it.
Popup& languageChooser(const Widgets& widgets, plat::GameObject& panel, const std::vector<SpeechLocale>& locales,
                       const plat::Ref<CardEditor>& editor) {
    const Palette& palette = widgets.palette();
    // The chooser's own object is its backdrop, so "container" lies right under it.
    plat::GameObject& backdrop = Widgets::stretched(panel, "Popup language");
    Popup& popup = backdrop.add<Popup>();
    Widgets::fill(backdrop, {0, 0, 0, 0}, 0, true);
    auto close = [editor] {
        if (editor)
            editor->onCloseEditorLanagueSelector();
    };
    Controls::onTap(backdrop.add<plat::Button>(), close);

    const int rows = (int(locales.size()) + localeColumns - 1) / localeColumns;
    const float padding = 24;
    const plat::Vec2 boxSize{localeColumns * localeButton.x + (localeColumns + 1) * padding,
                             rows * (localeButton.y + 8) + 2 * padding};
    plat::GameObject& box = Widgets::placed(backdrop, "container", {0.5f, 0.5f}, {}, boxSize);
    // Moved onto the pressed locale button's pivot, the middle of its right edge at the column's edge: the box then
    // spans the column and opens just below the button.
    plat::RectTransform::of(box).setPivot({1, 1 + (rowHeight / 2 + 16) / boxSize.y});
    Widgets::fill(box, palette.surface, 32, true);

    std::vector<plat::Ref<plat::Button>> buttons;
    for (std::size_t i = 0; i < locales.size(); ++i) {
        const plat::Vec2 at{padding + float(i % localeColumns) * (localeButton.x + padding),
                            -padding - float(i / localeColumns) * (localeButton.y + 8)};
        plat::GameObject& item = Widgets::placed(box, locales[i].code, {0, 1}, at, localeButton);
        Widgets::fill(item, palette.surfaceVariant, 20, true);
        Widgets::addLabel<RtlText>(Widgets::stretched(item, "Text", {28, 0, 16, 0}), 38, palette.textPrimary)
            .setText(locales[i].label);
        plat::Button& button = item.add<plat::Button>();
        const plat::Ref<plat::GameObject> self = &item;
        Controls::onTap(button, [editor, self] {
            if (editor && self)
                editor->onLanguageSelect(*self);
        });
        buttons.emplace_back(&button);
    }
    // Over the buttons without taking their taps; its pivot is theirs, so moving onto one covers it.
    plat::GameObject& highlight = Widgets::placed(box, "highlight", {0, 1}, {}, localeButton);
    Widgets::fill(highlight, {palette.accent.r, palette.accent.g, palette.accent.b, 0.3f}, 20);
    highlight.add<ButtonHighlight>().overseeing = std::move(buttons);

    popup.panel = &backdrop;
    popup.panelContainer = &box;
    backdrop.setActive(false);
    return popup;
}

// The viewer, the colour filter and the photo browser, reached through their instances at call time. The
// interstitial is not in the scene yet, so its hook stays unbound.
void bindViewer(CardEditor& editor) {
    CardEditor::Hooks& hooks = editor.hooks;
    const plat::Ref<CardEditor> self = &editor;
    hooks.setSwipeIndex = [](int index) {
        if (CardGesture::instance)
            CardGesture::instance->setSwipeIndex(index);
    };
    hooks.viewerSwipeIndex = [] { return CardGesture::instance ? CardGesture::instance->swipeIndex() : 0; };
    hooks.viewerCardIndex = [self] {
        return CardGesture::instance ? CardGesture::instance->cardIndex() : self ? self->cardIndex : 0;
    };
    hooks.assignNextAvailableSwipeIndex = [] {
        if (CardGesture::instance)
            CardGesture::instance->assignNextAvailableSwipeIndex();
    };
    hooks.onAdd = [] {
        if (CardGesture::instance)
            CardGesture::instance->onAdd();
    };
    hooks.bookmarkedOnly = [] { return CardGesture::instance && CardGesture::instance->bookmarkedOnly(); };
    hooks.showAllColours = [] { return !CardGesture::instance || CardGesture::instance->showAllColours; };
    hooks.colourSettings = [] {
        std::vector<int> settings;
        if (SettingsDisplayByColour::instance)
            settings.assign(SettingsDisplayByColour::instance->settings.begin(),
                            SettingsDisplayByColour::instance->settings.end());
        return settings;
    };
    hooks.openFileBrowser = [] {
        if (FileBrowser::instance)
            FileBrowser::instance->open();
    };
    hooks.showInterstitialAd = [] {
        if (AdmobInterstitial::instance)
            AdmobInterstitial::instance->showInterstitialAd();
    };
    hooks.showCardAFace = [](bool front) {
        if (!CardGesture::instance || !CardGesture::instance->cardA)
            return;
        if (auto* flip = CardGesture::instance->cardA->get<CardFlip>())
            flip->setStateImmediate(front ? CardFlip::State::Front : CardFlip::State::Back);
    };
}

// A wide window has not the height for the sides one below the other: the front and the back stand side by side,
// each with its photo and language row, and the memo and the buttons follow across the whole width. The buttons
// keep to the bottom and the memo takes the height between, so a short window (or one with a banner advertisement
// at its foot) never pushes them out of the panel.
void layOutForWideWindows(plat::GameObject& content, plat::GameObject& layout, float backRowTop) {
    constexpr float m = Widgets::margin, half = m / 2, top = Widgets::margin;
    constexpr float rowTop = top + fieldHeight + gap, memoTop = rowTop + rowHeight + gap;
    constexpr float buttonsBottom = m, countBottom = buttonsBottom + barButton.y + gap, memoBottom = countBottom + 64;
    const auto place = &LandscapeLayout::add;
    // Keeps an element's horizontal placement and height; it stands `bottom` above the content's lower edge.
    auto moveToBottom = [&](plat::GameObject* object, float bottom) {
        if (!object)
            return;
        const plat::RectTransform& rect = plat::RectTransform::of(*object);
        const float height = rect.offsetMax().y - rect.offsetMin().y;
        place(object, {{rect.anchorMin().x, 0}, {rect.anchorMax().x, 0}, {rect.pivot().x, 0},
                       {rect.offsetMin().x, bottom}, {rect.offsetMax().x, bottom + height}});
    };
    const RectPlacement wideColumn{{0, 0}, {1, 1}, {0.5f, 0.5f}, {m, 0}, {-m, -Widgets::titleBarHeight}};
    place(&content, wideColumn);
    place(&layout, wideColumn);
    place(content.find("InputField front"), {{0, 1}, {0.5f, 1}, {0.5f, 1}, {0, -top - fieldHeight}, {-half, -top}});
    place(content.find("InputField back"), {{0.5f, 1}, {1, 1}, {0.5f, 1}, {half, -top - fieldHeight}, {0, -top}});
    place(content.find("InputField memo"), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, memoBottom}, {0, -memoTop}});
    moveToBottom(content.find("Text memo count"), countBottom);
    moveToBottom(content.find("Button delete"), buttonsBottom);
    moveToBottom(content.find("Button save and add"), buttonsBottom);
    place(layout.find("front"), {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {-half, 0}});
    // The back's row moves up beside the front's.
    const float rise = backRowTop - rowTop;
    place(layout.find("back"), {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {half, rise}, {0, rise}});
}

} // namespace

PanelFade& CardEditorPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets,
                                         plat::Ref<Popup> confirmPopup) {
    PanelFade& fade = widgets.panel(panels, "Panel card editor", "ui_cardEditor", false);
    plat::GameObject& panel = fade.gameObject();
    CardEditor& editor = panel.add<CardEditor>();
    bindViewer(editor);
    const plat::Ref<CardEditor> self = &editor;
    auto call = [self](void (CardEditor::*operation)()) {
        return [self, operation] {
            if (self)
                ((*self).*operation)();
        };
    };

    plat::GameObject& bar = Widgets::titleBar(fade);
    if (plat::GameObject* title = bar.find("Text title"))
        editor.title = title->get<Localisable>();
    Controls::onTap(widgets.textButton(bar, "Button cancel", "ui_cancel", Widgets::ButtonStyle::Tonal, {0, 0.5f},
                                       {Widgets::margin, 0}, barButton),
                    call(&CardEditor::cancelEdit));
    plat::Button& save = widgets.textButton(bar, "Button save", "ui_save", Widgets::ButtonStyle::Filled, {1, 0.5f},
                                            {-Widgets::margin, 0}, barButton);
    Controls::onTap(save, call(&CardEditor::saveData));
    editor.saveButton = &save;
    Widgets::fitTitleBetweenButtons(fade);

    plat::GameObject& content = Widgets::column(panel);
    float top = Widgets::margin;
    editor.frontField =
        &field(widgets, content, "InputField front", "ui_front", top, fieldHeight, editor.frontFieldDisplay);
    top += fieldHeight + gap;
    const float frontRowTop = top;
    top += rowHeight + gap;
    editor.backField =
        &field(widgets, content, "InputField back", "ui_back", top, fieldHeight, editor.backFieldDisplay);
    top += fieldHeight + gap;
    const float backRowTop = top;
    top += rowHeight + gap;
    editor.memoField = &field(widgets, content, "InputField memo", "ui_memo", top, memoHeight, editor.memoFieldDisplay);
    editor.memoField->characterLimit = CardEditor::memoLimit;
    top += memoHeight + 8;
    editor.commmentCharacterCountText =
        &Widgets::addLabel(Widgets::placed(content, "Text memo count", {1, 1}, {0, -top}, {300, 56}), 36,
                           widgets.palette().textSecondary, plat::TextAnchor::MiddleRight);
    top += 56 + gap;
    plat::Button& remove = widgets.textButton(content, "Button delete", "ui_delete", Widgets::ButtonStyle::Tonal,
                                              {0, 1}, {0, -top}, {300, barButton.y});
    // Asks first; the delete itself takes the user back to the viewer, or to the folders when no card is left.
    Controls::onTap(remove, [self, confirmPopup, texts = widgets.texts()] {
        if (!self)
            return;
        if (!confirmPopup) {
            self->deleteData();
            return;
        }
        confirmPopup->ask(texts.get("ui_delete"), texts.get("ui_deleteCardConfirm"), [self] {
            if (self)
                self->deleteData();
        });
    });
    editor.deleteButton = &remove;
    Controls::onTap(widgets.textButton(content, "Button save and add", "ui_saveAndAdd", Widgets::ButtonStyle::Filled,
                                       {1, 1}, {0, -top}, {420, barButton.y}),
                    call(&CardEditor::saveAndAddData));

    auto bindChange = [self](plat::InputField& input, void (CardEditor::*change)(plat::InputField&)) {
        const plat::Ref<plat::InputField> in = &input;
        input.onValueChanged.subscribe(&input, [self, in, change](const std::string&) {
            if (self && in)
                ((*self).*change)(*in);
        });
    };
    bindChange(*editor.frontField, &CardEditor::onFrontInputChange);
    bindChange(*editor.backField, &CardEditor::onBackInputChange);
    bindChange(*editor.memoField, &CardEditor::onMemoInputChange);
    editor.memoField->onValueChanged.subscribe(editor.memoField.get(), [self](const std::string&) {
        if (self)
            self->onCommentInputEvent();
    });

    const std::vector<SpeechLocale> locales = speechLocales(panel.scene());
    plat::GameObject& layout = Widgets::column(panel, "layout");
    languageRow(widgets, layout, "front", frontRowTop, locales, self);
    languageRow(widgets, layout, "back", backRowTop, locales, self);
    layOutForWideWindows(content, layout, backRowTop);
    editor.languageSelector = &languageChooser(widgets, panel, locales, self);
    return fade;
}

} // namespace vendrel
