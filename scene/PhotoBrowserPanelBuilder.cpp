// PhotoBrowserPanelBuilder: the objects of the photo browser and what its controls call.
#include "scene/PhotoBrowserPanelBuilder.h"

#include "editor/CameraAccess.h"
#include "editor/CameraAccessAndroid.h"
#include "editor/CardEditor.h"
#include "editor/CardImagePreview.h"
#include "editor/FileBrowser.h"
#include "editor/FileBrowserImagePreview.h"
#include "editor/MoveWithTwoFingers.h"
#include "media/FileBrowserImageLoader.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Slider.h"
#include "platform/scene/Scene.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "ui/localisation/Localisable.h"
#include "ui/panels/ColumnFit.h"
#include "ui/panels/PanelFade.h"
#include "ui/theme/DarkModeInstantiatable.h"
#include "ui/theme/Theme.h"

namespace vendrel {
namespace {

// Builds the photo browser panel and the button that opens it from the card editor. build stacks
// the preview, two sliders, the action buttons and a scrolling grid from the top down, with a
// running offset that each block moves on, and links them to FileBrowser and
// FileBrowserImagePreview. Most controls look up FileBrowser::instance when tapped, while the
// sliders and the reset button hold Refs to the preview. Thumbnails come later from a template
// given to the browser, which positions and fills them.
constexpr float previewHeight = 540, frameWidth = 600, frameHeight = 450;
constexpr float sliderHeight = 88, buttonHeight = 104, gap = 24;
constexpr int columns = 4;
// Four cells fill the column's width exactly, with no gap between them. The space seen between
// photos comes from the inset inside each cell, 8 on every side, so two neighbours are 16 apart.
constexpr float cell = Widgets::columnWidth / columns, thumbnailInset = 8;

// Calls a browser operation through the instance at tap time.
std::function<void()> browserCall(void (FileBrowser::*operation)()) {
    // Holds the operation but no browser. A tap while there is no instance does nothing, and a
    // browser made later is still found.
    return [operation] {
        if (FileBrowser::instance)
            (FileBrowser::instance->*operation)();
    };
}

// A thin frame of four bars along its parent's edges, drawn over it and never taking a tap.
void outline(plat::GameObject& object, plat::Color colour, float width) {
    struct Bar {
        const char* name;
        plat::Vec2 anchorMin, anchorMax, size;
    };
    // Each bar is stretched along its own edge by its anchors, so a size of 0 there means the full
    // length. The other size is the frame's thickness.
    const Bar bars[] = {{"Bottom", {0, 0}, {1, 0}, {0, width}},
                        {"Top", {0, 1}, {1, 1}, {0, width}},
                        {"Left", {0, 0}, {0, 1}, {width, 0}},
                        {"Right", {1, 0}, {1, 1}, {width, 0}}};
    for (const Bar& b : bars) {
        plat::GameObject& bar = object.scene().create(b.name, &object);
        plat::RectTransform& rect = plat::RectTransform::of(bar);
        rect.setAnchorMin(b.anchorMin);
        rect.setAnchorMax(b.anchorMax);
        // Where both anchors agree the pivot goes to that same edge, so the bar grows inwards. The
        // right bar has x anchors 1 and 1 and gets pivot x 1: its width lies inside the parent,
        // not half outside. Along the stretched direction the pivot is the middle.
        rect.setPivot({b.anchorMin.x == b.anchorMax.x ? b.anchorMin.x : 0.5f,
                       b.anchorMin.y == b.anchorMax.y ? b.anchorMin.y : 0.5f});
        rect.setSizeDelta(b.size);
        rect.setAnchoredPosition({});
        Widgets::fill(bar, colour);
    }
}

// Made after the look was applied, a thumbnail's surfaces follow it on their own.
void followLook(plat::GameObject& object, plat::Image& image, plat::Color light, plat::Color dark) {
    // The setup refers to this function's arguments by reference, so it must not be kept beyond
    // this call. Both colours are given because a thumbnail may be cloned under either look and
    // may live through a change of it.
    object.add<DarkModeInstantiatable>([&](DarkModeInstantiatable& look) {
        look.images = {&image};
        look.colorLightModeImage = light;
        look.colorDarkModeImage = dark;
    });
}

// One thumbnail: the photo over a quiet tile, and a delete toggle in its top-right corner.
plat::Template thumbnailTemplate(const Palette& palette) {
    // The palette is captured as a copy, since the browser keeps the template and clones from it
    // after build has returned.
    return plat::Template{"Thumbnail", [palette](plat::GameObject& thumbnail) {
        plat::RectTransform& rect = plat::RectTransform::of(thumbnail);
        // Anchor and pivot are both the grid's top-left corner, so a cell's position is simply the
        // offset of its own corner. The selection highlight is set up the same way and can take
        // over a thumbnail's position unchanged.
        rect.setAnchorMin({0, 1});
        rect.setAnchorMax({0, 1});
        rect.setPivot({0, 1});
        rect.setSizeDelta({cell, cell});
        plat::GameObject& tile = Widgets::stretched(thumbnail, "Tile", {thumbnailInset, thumbnailInset,
                                                                         thumbnailInset, thumbnailInset});
        followLook(tile, Widgets::fill(tile, palette.surfaceVariant, 16), Theme::light.surfaceVariant,
                   Theme::dark.surfaceVariant);
        plat::GameObject& file = Widgets::stretched(thumbnail, "Image file", {thumbnailInset, thumbnailInset,
                                                                               thumbnailInset, thumbnailInset});
        Widgets::fill(file, {1, 1, 1, 1}).preserveAspect = true;
        file.get<plat::Image>()->setEnabled(false); // until its photo is loaded
        // The invisible surface on the root makes the whole cell tappable, including the inset
        // around the photo. The tile and the photo are filled without the tap flag and leave the
        // tap to it.
        Widgets::fill(thumbnail, {0, 0, 0, 0}, 0, true);
        const plat::Ref<plat::GameObject> self = &thumbnail;
        // The browser is handed the thumbnail object itself and tells from it which photo is
        // meant. The Ref covers a thumbnail removed before its tap arrives.
        Controls::onTap(thumbnail.add<plat::Button>(), [self] {
            if (FileBrowser::instance && self)
                FileBrowser::instance->useFile(*self);
        });

        // Made after the photo, so it lies over it, with a tap surface and a button of its own. A
        // tap in this corner marks the photo for deletion, and a tap elsewhere on the cell uses
        // it.
        plat::GameObject& toggle = Widgets::placed(thumbnail, "Button delete", {1, 1}, {-16, -16}, {72, 72});
        Widgets::fill(toggle, {0, 0, 0, 0}, 0, true);
        plat::GameObject& bin = Widgets::stretched(toggle, "Image delete");
        followLook(bin, Widgets::fill(bin, palette.surface, 36), Theme::light.surface, Theme::dark.surface);
        Widgets::fill(Widgets::placed(bin, "Ring", {0.5f, 0.5f}, {}, {40, 40}), palette.danger, 20);
        // Covers the same square as the bin and is drawn after it, so with both shown this one is
        // seen. They are separate objects, which lets the browser switch the mark without
        // recolouring anything.
        plat::GameObject& picked = Widgets::stretched(toggle, "Image selected");
        Widgets::fill(picked, palette.danger, 36);
        Widgets::fill(Widgets::placed(picked, "Dot", {0.5f, 0.5f}, {}, {28, 28}), palette.accentText, 14);
        Controls::onTap(toggle.add<plat::Button>(), [self] {
            if (FileBrowser::instance && self)
                FileBrowser::instance->selectForDeletion(*self);
        });
    }};
}

// A slider bar with its fill and round handle, 0..1, laid across the column.
plat::Slider& slider(const Widgets& widgets, plat::GameObject& parent, std::string name, std::string_view key,
                     float top) {
    const Palette& palette = widgets.palette();
    plat::GameObject& row = Widgets::placed(parent, std::move(name), {0.5f, 1}, {0, -top},
                                            {Widgets::columnWidth, sliderHeight});
    widgets.label(Widgets::placed(row, "Text", {0, 0.5f}, {}, {220, sliderHeight}), key, 38, palette.textSecondary);
    // The caption takes 220 from the left, and the bar with its margin takes columnWidth - 256
    // from the right, which leaves 36 between them at any column width.
    plat::GameObject& bar = Widgets::placed(row, "Bar", {1, 0.5f}, {-24, 0}, {Widgets::columnWidth - 280, 12});
    Widgets::fill(bar, palette.divider, 6, true);
    plat::GameObject& fill = Widgets::stretched(bar, "Fill");
    Widgets::fill(fill, palette.accent, 6);
    plat::GameObject& handleArea = Widgets::stretched(bar, "Handle slide area");
    plat::GameObject& handle = Widgets::placed(handleArea, "Handle", {0, 0.5f}, {}, {56, 56});
    // The handle is centred on its point of the bar, so the middle of the knob marks the value. At
    // the left end half of it, 28, reaches out past the bar.
    plat::RectTransform::of(handle).setPivot({0.5f, 0.5f});
    Widgets::fill(handle, palette.accent, 28);
    plat::Slider& made = bar.add<plat::Slider>();
    // The slider gets the fill and the handle as transforms to move along the bar. It keeps the
    // default range here; a caller that needs another one sets it on the returned slider.
    made.fillRect = &plat::RectTransform::of(fill);
    made.handleRect = &plat::RectTransform::of(handle);
    return made;
}

// The preview: a clipped frame the size of a card's photo frame's shape, the photo moved, pinched and turned in it.
FileBrowserImagePreview& buildPreview(const Widgets& widgets, plat::GameObject& content) {
    plat::GameObject& area = Widgets::placed(content, "Preview", {0.5f, 1}, {0, -gap},
                                             {Widgets::columnWidth, previewHeight});
    Widgets::fill(area, widgets.palette().surfaceVariant, 24, true);
    // The mask is on the area, not on the frame. A photo moved or enlarged past the frame stays
    // visible around it, up to the edge of the area, so the user sees what falls outside.
    area.add<plat::RectMask>();
    // The frame's pivot is its centre, so the photo's local position and anchored position agree.
    plat::GameObject& frame = Widgets::placed(area, "Frame", {0.5f, 0.5f}, {}, {frameWidth, frameHeight});
    plat::GameObject& photo = Widgets::stretched(frame, "Image preview");
    plat::Image& image = Widgets::fill(photo, {1, 1, 1, 1});
    image.preserveAspect = true;
    image.setEnabled(false);
    photo.add<FileBrowserImageLoader>(); // made here, so the look knows it is a photo and leaves it untinted
    auto& gesture = photo.add<MoveWithTwoFingers>();
    gesture.maskTransform = &plat::RectTransform::of(area);
    // The photo can be moved by one whole frame in each direction, 600 sideways and 450 up or
    // down. At its normal size it then lies just beside the frame and can still be pulled back.
    gesture.minPosition = {-frameWidth, -frameHeight};
    gesture.maxPosition = {frameWidth, frameHeight};
    auto& preview = photo.add<FileBrowserImagePreview>();
    preview.image = &image;
    // The preview and the gesture sit on the same photo, and the preview knows the gesture so that
    // slider and finger changes act on one state. Its two sliders do not exist yet; build links
    // them afterwards.
    preview.moveWithTwoFingers = &gesture;
    outline(frame, widgets.palette().divider, 4); // over the photo at rest, so its place stays in sight
    return preview;
}

// The message shown when the camera plug-in was refused its permissions, with a button that closes it.
PanelFade& permissionsPanel(const Widgets& widgets, plat::GameObject& panel) {
    plat::GameObject& backdrop = Widgets::stretched(panel, "Panel permissions");
    Widgets::fill(backdrop, widgets.palette().scrim, 0, true);
    backdrop.add<plat::CanvasGroup>();
    PanelFade& fade = backdrop.add<PanelFade>();
    plat::GameObject& box = Widgets::placed(backdrop, "container", {0.5f, 0.5f}, {}, {840, 420});
    Widgets::fill(box, widgets.palette().surface, 32, true);
    // The bottom inset of 160 leaves the button its place: it starts at 48 and is 104 high, so it
    // ends at 152.
    widgets.label(Widgets::stretched(box, "Text message", {48, 160, 48, 48}), "photoPermissionsDenied", 42,
                  widgets.palette().textPrimary, plat::TextAnchor::UpperLeft).wordWrap = true;
    const plat::Ref<PanelFade> self = &fade;
    Controls::onTap(widgets.textButton(box, "Button ok", "ui_ok", Widgets::ButtonStyle::Filled, {1, 0},
                                       {-48, 48}, {240, buttonHeight}),
                    [self] {
                        if (self)
                            self->close();
                    });
    // The panel starts closed, without a fade to be seen. It is closed after everything in it has
    // been made, and the browser opens it through permissionsDeniedPanel.
    fade.closeImmediately();
    return fade;
}

} // namespace

PanelFade& PhotoBrowserPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    PanelFade& fade = widgets.panel(panels, "Panel photos", "ui_photos", false);
    plat::GameObject& panel = fade.gameObject();
    // The camera access gets an object of its own under the panel, so it lives and goes with the
    // panel.
    panel.scene().create("Camera access", &panel).add<CameraAccess>();
    FileBrowser& browser = panel.add<FileBrowser>();
    browser.panelFileBrowser = &fade;

    plat::GameObject& bar = Widgets::titleBar(fade);
    constexpr plat::Vec2 barButton{300, 104};
    Controls::onTap(widgets.textButton(bar, "Button done", "ui_close", Widgets::ButtonStyle::Filled, {0, 0.5f},
                                       {Widgets::margin, 0}, barButton),
                    browserCall(&FileBrowser::close));
    Controls::onTap(widgets.textButton(bar, "Button delete mode", "ui_delete", Widgets::ButtonStyle::Tonal,
                                       {1, 0.5f}, {-Widgets::margin, 0}, barButton),
                    browserCall(&FileBrowser::toggleMode));
    // Called once both buttons are in the bar, as the title has to fit between them.
    Widgets::fitTitleBetweenButtons(fade);

    plat::GameObject& content = Widgets::column(panel);
    FileBrowserImagePreview& preview = buildPreview(widgets, content);
    browser.imagePreview = &preview;
    // The distance from the column's top to the next free place. The preview ends at 24 + 540 and
    // a gap follows, so the first slider is at 588, the second at 676 and the buttons at 776. A
    // block put in between has to add its own height here.
    float top = gap + previewHeight + gap;
    plat::Slider& scale = slider(widgets, content, "Slider scale", "ui_zoom", top);
    // Below a tenth of its size a photo is lost in its frame; a pinch stops there too.
    scale.minValue = MoveWithTwoFingers::minScale / FileBrowserImagePreview::MAX_SCALE;
    // The lower limit is set before the value, so the value is given under the final range. No
    // change is reported, since nothing has been moved yet and the preview has no sliders so far.
    scale.setValueWithoutNotify(FileBrowserImagePreview::neutralScaleSlider);
    top += sliderHeight;
    plat::Slider& turn = slider(widgets, content, "Slider rotation", "ui_rotate", top);
    turn.setValueWithoutNotify(FileBrowserImagePreview::neutralRotationSlider);
    top += sliderHeight + gap / 2;
    preview.sliderScale = &scale;
    preview.sliderRotation = &turn;
    const plat::Ref<FileBrowserImagePreview> previewRef = &preview;
    const plat::Ref<plat::Slider> scaleRef = &scale, turnRef = &turn;
    // Subscribed after the starting values are set and the sliders are linked, so building the
    // panel does not touch the photo. The handler wants the slider itself, hence the unused number
    // and the second Ref.
    scale.onValueChanged.subscribe(&scale, [previewRef, scaleRef](float) {
        if (previewRef && scaleRef)
            previewRef->onScaleUpdate(*scaleRef);
    });
    turn.onValueChanged.subscribe(&turn, [previewRef, turnRef](float) {
        if (previewRef && turnRef)
            previewRef->onRotationUpdate(*turnRef);
    });

    // Two to a row, so long words of any language fit on one line.
    const float buttonWidth = (Widgets::columnWidth - gap) / 2;
    auto rowButton = [&](const char* name, std::string_view key, int index, Widgets::ButtonStyle style) -> plat::Button& {
        // The index counts left to right, then down: the remainder gives the column and the
        // whole-number division the row. Index 3 lands at x = buttonWidth + 24 and y = -(776 +
        // 116) = -892. The offset is read through a reference at each call, so it must not move on
        // until all four buttons are made.
        const plat::Vec2 at{float(index % 2) * (buttonWidth + gap), -top - float(index / 2) * (buttonHeight + gap / 2)};
        return widgets.textButton(content, name, key, style, {0, 1}, at, {buttonWidth, buttonHeight});
    };
    Controls::onTap(rowButton("Button reset", "ui_reset", 0, Widgets::ButtonStyle::Tonal), [previewRef] {
        if (previewRef)
            previewRef->resetSettings();
    });
    Controls::onTap(rowButton("Button remove", "ui_removePhoto", 1, Widgets::ButtonStyle::Tonal),
                    browserCall(&FileBrowser::removeImage));
    plat::Button& camera = rowButton("Button camera", "ui_camera", 2, Widgets::ButtonStyle::Tonal);
    Controls::onTap(camera, browserCall(&FileBrowser::openCamera));
    plat::Button& gallery = rowButton("Button gallery", "ui_gallery", 3, Widgets::ButtonStyle::Filled);
    Controls::onTap(gallery, browserCall(&FileBrowser::openGallery));
    if (!CameraAccessAndroid::hasCamera()) { // the desktop: the gallery takes the camera's place too
        // Hidden but not removed, so the second row is free from its left end on. The gallery
        // button then moves to x 0, keeps its height in the column and takes the full width.
        camera.gameObject().setActive(false);
        plat::RectTransform& galleryRect = plat::RectTransform::of(gallery.gameObject());
        galleryRect.setAnchoredPosition({0, galleryRect.anchoredPosition().y});
        galleryRect.setSizeDelta({Widgets::columnWidth, buttonHeight});
    }
    // Past both button rows: 2 * 104, the 12 between them and a gap of 24 make 244, so the photos
    // start at 1020. This value feeds both the fit and the scroll view below.
    top += 2 * buttonHeight + gap / 2 + gap;

    // A short window draws the column smaller, so at least a row of photos finds room under the controls.
    content.add<ColumnFit>().neededHeight = top + cell + buttonHeight + 2 * Widgets::margin;
    plat::GameObject& view = Widgets::stretched(content, "Scroll photos", {0, 0, 0, top});
    // The view takes taps itself, so a drag that starts between photos or below the last one still
    // belongs to the list.
    Widgets::fill(view, palette.background, 0, true);
    plat::ScrollRect& scroll = view.add<plat::ScrollRect>();
    plat::GameObject& viewport = Widgets::stretched(view, "Viewport");
    // Starts with no height, as there are no photos yet. It hangs from the top of the viewport, so
    // the first row is in sight and the grid grows downwards.
    plat::GameObject& grid = Widgets::placed(viewport, "Content", {0.5f, 1}, {}, {Widgets::columnWidth, 0});
    scroll.viewport = &plat::RectTransform::of(viewport);
    scroll.content = &plat::RectTransform::of(grid);
    browser.scrollRect = &scroll;
    browser.content = &grid;
    browser.columns = columns;
    browser.cellSize = {cell, cell};
    // The delete button floats over the lower end of the list. This room under the last row, the
    // button and a margin on each side, lets the last photos be scrolled out from behind it.
    browser.bottomPadding = buttonHeight + 2 * Widgets::margin;
    browser.cloner = thumbnailTemplate(palette);

    // A child of the grid, so it scrolls along with the photo it frames. It is one cell in size
    // and its bars take no taps, so the thumbnail beneath still reacts.
    plat::GameObject& highlight = Widgets::placed(grid, "Selection highlight", {0, 1}, {}, {cell, cell});
    plat::RectTransform::of(highlight).setPivot({0, 1});
    outline(highlight, palette.accent, 10);
    highlight.setActive(false);
    browser.imageSelectionHighlight = &highlight;

    // Added after the scroll view, so it is drawn over the photos. Its place is fixed at the
    // column's bottom and does not scroll.
    plat::Button& confirm = widgets.textButton(content, "Button delete confirm", "ui_delete",
                                               Widgets::ButtonStyle::Filled, {0.5f, 0}, {0, Widgets::margin},
                                               {640, buttonHeight});
    if (auto* image = confirm.gameObject().get<plat::Image>())
        image->color = palette.danger;
    // The browser writes this label itself, with the count of selected photos.
    if (plat::GameObject* text = confirm.gameObject().find("Text")) {
        text->setName("Text count");
        // Without this removal the key's text could be put back over the count when the texts are
        // localised. The new name also tells this label from an ordinary button text, so code that
        // looks for it has to use "Text count".
        if (auto* localisable = text->get<Localisable>())
            text->remove(*localisable);
    }
    Controls::onTap(confirm, browserCall(&FileBrowser::deleteSelectedFiles));
    browser.deleteConfirmButton = &confirm.gameObject();
    // Made last, so the message lies over every other part of the panel, and its backdrop takes
    // the taps meant for them.
    browser.permissionsDeniedPanel = &permissionsPanel(widgets, panel);
    return fade;
}

// Builds one side's photo button in the editor and returns the preview on its small picture, for
// the caller to link. The side goes into the object's name and into the code given to the editor
// on a tap.
CardImagePreview& PhotoBrowserPanelBuilder::editorPhotoButton(const Widgets& widgets, plat::GameObject& group,
                                                              const std::string& side, float top,
                                                              CardEditor& editor) {
    const Palette& palette = widgets.palette();
    plat::GameObject& button = Widgets::placed(group, "Button photo " + side, {0, 1}, {0, -top}, {360, 104});
    Widgets::fill(button, palette.surfaceVariant, 52, true);
    // 112 by 84 has the same four-to-three shape as the browser's 600 by 450 frame, so a photo
    // placed there can be shown here in the same proportions. The mask cuts off what was moved
    // beyond it.
    plat::GameObject& frame = Widgets::placed(button, "Preview", {0, 0.5f}, {20, 0}, {112, 84});
    Widgets::fill(frame, palette.surface, 12);
    frame.add<plat::RectMask>();
    plat::GameObject& photo = Widgets::stretched(frame, "Image");
    plat::Image& image = Widgets::fill(photo, {1, 1, 1, 1});
    image.preserveAspect = true;
    // Off until there is a photo, otherwise a plain white box would fill the frame.
    image.setEnabled(false);
    photo.add<FileBrowserImageLoader>(); // made here, so the look leaves the photo untinted
    // A wide window's narrower button: the caption steps down to stay on its line.
    plat::Label& caption =
        widgets.label(Widgets::stretched(button, "Text", {152, 0, 24, 0}), "ui_photo", 40, palette.textPrimary);
    caption.wordWrap = false;
    caption.bestFit = true;
    caption.minFontSize = 24;
    caption.overflow = plat::Label::Overflow::Ellipsis;
    const plat::Ref<CardEditor> self = &editor;
    // Exactly "front" gives 1 and any other text gives 0, so a misspelt side opens the browser for
    // the other one. The code is worked out now, and the tap need not keep the string.
    const int sideCode = side == "front" ? 1 : 0;
    Controls::onTap(button.add<plat::Button>(), [self, sideCode] {
        if (self)
            self->openFileBrowser(sideCode);
    });
    return photo.add<CardImagePreview>();
}

} // namespace vendrel
