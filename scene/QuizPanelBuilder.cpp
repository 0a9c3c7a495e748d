// QuizPanelBuilder: the quiz's template (settings sheet, question panel, results sheet) and its entry in the scene.
#include "scene/QuizPanelBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ads/AdmobInterstitial.h"
#include "media/FileBrowserImageLoader.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventTrigger.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/RectTransform.h"
#include "platform/media/PixelTexture.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "scene/Controls.h"
#include "scene/SpeechLocales.h"
#include "scene/Widgets.h"
#include "study/Quiz.h"
#include "study/QuizResults.h"
#include "study/QuizSettings.h"
#include "study/TestManager.h"
#include "ui/animation/GoToAndPlay.h"
#include "ui/localisation/RtlText.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/SheetFit.h"
#include "ui/theme/DarkMode.h"
#include "ui/widgets/ButtonActiveColour.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

// Content sits at fixed offsets from a sheet's top, so these heights must clear the lowest item:
// the start button ends at 1480 + 136 = 1616 of 1660, the results buttons at 1576 + 128 = 1704 of
// 1760. Anything added or moved down means raising them.
constexpr float settingsHeight = 1660, resultsHeight = 1760;
constexpr float width = Widgets::columnWidth, lineHeight = 96;
constexpr float folderRowHeight = 112, resultRowHeight = 220, optionHeight = 188;
// These become both the names and the captions of the count buttons. The first entry is the one
// under the highlight at the start, so reordering the list changes which count looks chosen.
constexpr int questionCounts[] = {5, 10, 20, 50};

// Labels made at run time read their keys' texts when made.
const SceneText runTimeTexts;

// A call of the quiz manager's operation at tap time; nothing while there is none.
std::function<void()> managerCall(void (TestManager::*operation)()) {
    // The instance is looked up when the tap comes, not when the handler is made, so the handler
    // holds no pointer to a manager and follows whichever one is current.
    return [operation] {
        if (TestManager::instance)
            (TestManager::instance->*operation)();
    };
}

// The manager's counterpart for a component of the quiz itself: the handle is copied into the
// handler and tested on each tap, so an empty one turns the tap into nothing.
template <class C> std::function<void()> call(plat::Ref<C> target, void (C::*operation)()) {
    return [target, operation] {
        if (target)
            (target.get()->*operation)();
    };
}

// An object of a fixed height spanning the sheet's column, `top` below the sheet's upper edge: anchored to that
// edge, so it rises with the sheet as it opens.
plat::GameObject& band(plat::GameObject& sheet, std::string name, float top, float height) {
    // Offsets point upwards, hence the minus sign: a `top` of 280 puts the band's upper edge 280
    // below the sheet's.
    return Widgets::placed(sheet, std::move(name), {0.5f, 1}, {0, -top}, {width, height});
}

// Makes a label that shrinks from `size` down to `smallest` to fit its box and is cut with an
// ellipsis if it is still too long. Callers name RtlText as L for folder names, questions and
// answers; number and caption labels take the plain default.
template <class L = plat::Label>
L& text(plat::GameObject& object, float size, plat::Color colour, plat::TextAnchor alignment, float smallest) {
    L& label = Widgets::addLabel<L>(object, size, colour, alignment);
    label.bestFit = true;
    label.minFontSize = smallest;
    label.overflow = plat::Label::Overflow::Ellipsis;
    return label;
}

// A sheet growing from the bottom edge to `height`, clipping what lies above its current height, with a handle at
// its top that pulls it down and its title below the handle.
PanelAnimationVertical& bottomSheet(plat::GameObject& root, std::string name, float height, std::string_view titleKey,
                                    const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    plat::GameObject& sheet = Widgets::placed(root, std::move(name), {0.5f, 0}, {}, {0, 0});
    plat::RectTransform& rect = plat::RectTransform::of(sheet);
    // Anchored to both lower corners, the sheet takes its width from the root, and its size of 0
    // leaves it without height, which is the closed state.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 0});
    plat::CanvasGroup& group = sheet.add<plat::CanvasGroup>();
    // No input while closed; a sheet with no height must not catch taps meant for the panel behind
    // it.
    group.interactable = group.blocksRaycasts = false;
    // The bands keep their full sizes and offsets while the sheet is still short, so without the
    // mask they would show outside it during the opening.
    sheet.add<plat::RectMask>();
    Widgets::fill(sheet, palette.surface, 48, true);
    PanelAnimationVertical& panel = sheet.add<PanelAnimationVertical>();
    panel.maxHeight = height;
    sheet.add<SheetFit>();
    panel.speed = 12; // a sheet that is opened to be used, not watched

    plat::GameObject& handle = Widgets::placed(sheet, "Handle", {0.5f, 1}, {}, {360, 72});
    // The invisible fill is what receives the touch: a 360 by 72 area around a grip that is drawn
    // at just 120 by 12.
    Widgets::fill(handle, {0, 0, 0, 0}, 0, true);
    Widgets::fill(Widgets::placed(handle, "Grip", {0.5f, 0.5f}, {}, {120, 12}), palette.divider, 6);
    const plat::Ref<PanelAnimationVertical> ref = &panel;
    auto& trigger = handle.add<plat::EventTrigger>();
    // Press and release are a pair: the first starts the pull on the panel and the second ends it,
    // so both have to be subscribed.
    trigger.add(plat::PointerEventType::PointerDown).callback.subscribe([ref](plat::PointerEventData&) {
        if (ref)
            ref->onDragCloseTouchDown();
    });
    trigger.add(plat::PointerEventType::PointerUp).callback.subscribe([ref](plat::PointerEventData&) {
        if (ref)
            ref->onDragCloseTouchUp();
    });
    // The title covers 72 to 160 below the top edge, right under the handle, so a sheet's own
    // content has to start lower; the two sheets use 168 and 176.
    widgets.label(Widgets::stretched(band(sheet, "Title", 72, 88), "Text"), titleKey, 52, palette.textPrimary,
                  plat::TextAnchor::MiddleCenter);
    return panel;
}

// A labelled line of the settings with a switch at its right end.
SwitchToggle& switchLine(plat::GameObject& sheet, const Widgets& widgets, std::string name, std::string switchName,
                         std::string_view key, float top) {
    plat::GameObject& line = band(sheet, std::move(name), top, lineHeight);
    // The right inset of 200 keeps a long text clear of the switch, and best fit shrinks the text
    // into what is left.
    widgets.label(Widgets::stretched(line, "Text", {24, 0, 200, 0}), key, 40, widgets.palette().textPrimary).bestFit =
        true;
    return widgets.switchToggle(line, std::move(switchName), "", {1, 0.5f}, {-16, 0});
}

// One folder's row: its name, indented by the list, and its switch, on until switched off.
plat::Template folderRow(Palette palette) {
    // The template is stored and run later, when the caller's Widgets may be gone. It therefore
    // keeps its own copy of the palette and makes a fresh Widgets for the row from the texts at
    // file scope.
    return {"switch", [palette](plat::GameObject& row) {
                const Widgets widgets(runTimeTexts, palette);
                plat::RectTransform::of(row).setSizeDelta({0, folderRowHeight});
                // Name, rule and switch all hang under this child, so shifting its left edge
                // indents them together while the row itself keeps its place in the stack.
                plat::GameObject& slider = Widgets::stretched(row, "slider");
                // A rule under each row, so the switch's track keeps its contrast with the sheet.
                plat::GameObject& rule = Widgets::placed(slider, "Divider", {0.5f, 0}, {}, {0, 2});
                // Anchored to both lower corners, the rule spans the row at any width and stays 2
                // high.
                plat::RectTransform::of(rule).setAnchorMin({0, 0});
                plat::RectTransform::of(rule).setAnchorMax({1, 0});
                Widgets::fill(rule, palette.divider);
                text<RtlText>(Widgets::stretched(slider, "Text", {24, 0, 200, 0}), 40, palette.textPrimary,
                              plat::TextAnchor::MiddleLeft, 28);
                // Set without animation, and in agreement with the all-folders switch, which also
                // starts on.
                widgets.switchToggle(slider, "switchToggle", "", {1, 0.5f}, {-16, 0})
                    .setStateImmediate(SwitchToggle::State::On);
            }};
}

// A row of choice buttons named by `names`, captioned by `captions`, above a bar that marks the chosen one.
void choiceRow(plat::GameObject& group, const Widgets& widgets, const std::vector<std::string>& names,
               const std::vector<std::string>& captions, float top, std::function<void(plat::GameObject&)> pick) {
    const Palette& palette = widgets.palette();
    // The buttons and the gaps between them fill the column exactly: four names give (width - 72)
    // / 4 per button, two give (width - 24) / 2. `names` needs at least one entry, as its size is
    // the divisor.
    const float gap = 24, buttonWidth = (width - gap * float(names.size() - 1)) / float(names.size());
    // Under the first button, the choice every quiz starts with; it slides to a button by their common local x.
    plat::GameObject& highlight =
        Widgets::placed(group, "highlight", {0, 1}, {0, -(top + lineHeight + 8)}, {buttonWidth, 10});
    // With `top` at 72 the buttons cover 72 to 168 and the bar 176 to 186, which fits the 200 high
    // bands that hold these rows.
    Widgets::fill(highlight, palette.accent, 5);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const float x = (buttonWidth + gap) * float(i);
        plat::GameObject& button = Widgets::placed(group, names[i], {0, 1}, {x, -top}, {buttonWidth, lineHeight});
        Widgets::fill(button, palette.surfaceVariant, lineHeight / 2, true);
        auto& caption = text(Widgets::stretched(button, "Text", {16, 0, 16, 0}), 40, palette.textPrimary,
                             plat::TextAnchor::MiddleCenter, 24);
        // Names and captions are matched by index, so `captions` must have at least as many
        // entries as `names`.
        caption.setText(captions[i]);
        // The handler passes on the tapped button itself, so one `pick` serves the whole row and
        // can tell the buttons apart by the object it gets.
        const plat::Ref<plat::GameObject> self = &button;
        Controls::onTap(button.add<plat::Button>(), [self, pick] {
            if (self)
                pick(*self);
        });
    }
}

void buildSettings(plat::GameObject& root, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    const SceneText& texts = widgets.texts();
    PanelAnimationVertical& sheet = bottomSheet(root, "Panel test settings", settingsHeight, "ui_quiz", widgets);
    plat::GameObject& panel = sheet.gameObject();

    // Added before the rows of buttons, because their handlers capture a handle to it.
    QuizSettings& settings = panel.add<QuizSettings>();
    const plat::Ref<QuizSettings> ref = &settings;
    settings.panelAnimationVertical = &sheet;
    // On, as every folder's switch starts.
    settings.switchToggleAllNone = &switchLine(panel, widgets, "all folders", "switchToggle all", "ui_allFolders", 168);
    settings.switchToggleAllNone->setStateImmediate(SwitchToggle::State::On);

    // The list scrolls inside a fixed 600, so the number of folders doesn't move the lines below
    // it.
    plat::GameObject& content = Widgets::scrollView(band(panel, "Folders", 280, 600), {}, palette.surface);
    Widgets::stackRows(content, 16, 0, 16);
    // No folder row is made here; the settings get the parent and the template to make rows from.
    settings.rowParent = &content;
    settings.cloner = folderRow(palette);

    settings.switchToggleTestBookmarkedOnly =
        &switchLine(panel, widgets, "bookmarked only setting", "Button switch", "ui_bookmarkedOnly", 904);

    plat::GameObject& count = band(panel, "question number settings", 1024, 200);
    widgets.label(Widgets::placed(count, "Text", {0, 1}, {24, 0}, {width - 48, 64}), "ui_questionCount", 36,
                  palette.textSecondary);
    std::vector<std::string> numbers;
    for (const int n : questionCounts)
        numbers.push_back(std::to_string(n));
    // The numbers are passed twice, as names and as captions, so the button reading 10 is also the
    // object named "10".
    choiceRow(count, widgets, numbers, numbers, 72, [ref](plat::GameObject& button) {
        if (ref)
            ref->onQuestionNumberSet(button);
    });
    // Both choice rows have a child called "highlight", so it is looked up in the row's own group
    // and not in the whole panel.
    settings.numberHighlight = count.find("highlight");

    plat::GameObject& side = band(panel, "question order settings", 1240, 200);
    widgets.label(Widgets::placed(side, "Text", {0, 1}, {24, 0}, {width / 2 - 24, 64}), "ui_questionSide", 36,
                  palette.textSecondary);
    auto& order = text(Widgets::placed(side, "Text question order", {1, 1}, {-24, 0}, {width / 2 - 24, 64}), 36,
                       palette.accent, plat::TextAnchor::MiddleRight, 22);
    // The starting text has to agree with the highlight, which starts under the first button, the
    // one named FRONT_ASKED.
    order.setText(texts.get("quizOrderFB"));
    settings.quizOrderzLabel = &order;
    // The captions change with the language while the object names stay fixed, so a choice should
    // be told by the button's name and not by its text.
    choiceRow(side, widgets, {QuizSettings::FRONT_ASKED, "front<>back"}, {texts.get("ui_front"), texts.get("ui_back")},
              72, [ref](plat::GameObject& button) {
                  if (ref)
                      ref->onQuestionOrderSet(button);
              });
    settings.orderSideHighlight = side.find("highlight");

    // Bound by the manager when it makes the quiz.
    widgets.textButton(panel, "Button start", "ui_startQuiz", Widgets::ButtonStyle::Filled, {0.5f, 1}, {0, -1480},
                       {width, 136});
}

// An option's or the question's photo frame: the photo inside a clipping mask, filled through its own view.
void photoFrame(plat::GameObject& mask) {
    // The mask cuts off whatever part of the photo reaches beyond the frame, since a placement may
    // move, scale or turn it.
    mask.add<plat::RectMask>();
    plat::GameObject& object = Widgets::stretched(mask, "Image photo");
    plat::Image& photo = Widgets::fill(object, {1, 1, 1, 1});
    photo.preserveAspect = true;
    // Off until there is a photo; an enabled image with no picture would show as a plain white
    // block.
    photo.setEnabled(false);
    object.add<FileBrowserImageLoader>();
    // The view points at the image on its own object, so the question and the four options each
    // have a separate photo target.
    object.add<CardElementsSingular>().face.photoImage = &photo;
}

plat::GameObject& memoButton(plat::GameObject& parent, const Widgets& widgets, plat::Vec2 anchor, plat::Vec2 offset) {
    plat::Button& button = widgets.textButton(parent, "Button voice memo", "ui_play", Widgets::ButtonStyle::Tonal,
                                              anchor, offset, {180, 88});
    // Starts inactive, so an option or question without a memo shows no play button unless
    // something turns it on.
    button.gameObject().setActive(false);
    return button.gameObject();
}

// Builds the question panel from the top down: title bar, question card from 208 to 888, then four
// options from 920. The Quiz component gets the option objects by index; the other parts are left
// in the panel under fixed names, so a rename here can break a lookup elsewhere.
void buildQuestions(plat::GameObject& root, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    plat::GameObject& panel = Widgets::stretched(root, "Panel test quiz");
    plat::CanvasGroup& group = panel.add<plat::CanvasGroup>();
    // Invisible and without input at the start, because the whole quiz is built at once and the
    // settings sheet comes first.
    group.alpha = 0;
    group.interactable = group.blocksRaycasts = false;
    Widgets::fill(panel, palette.background, 0, true);
    panel.add<PanelFade>();

    plat::GameObject& bar = Widgets::placed(panel, "Title bar", {0.5f, 1}, {}, {0, Widgets::titleBarHeight});
    // Anchored to both upper corners so that the bar spans the panel; its height comes from the
    // size given above.
    plat::RectTransform::of(bar).setAnchorMin({0, 1});
    plat::RectTransform::of(bar).setAnchorMax({1, 1});
    Widgets::fill(bar, palette.surface);
    Controls::onTap(widgets.iconButton(bar, "Button close", Widgets::Icon::Close, palette.surface, {0, 0.5f}, {24, 0}),
                    managerCall(&TestManager::removeQuiz));
    // 200 is kept free on both sides, leaving 680 of 1080. On the right that is exactly the
    // counter's 168 plus its margin of 32. Without wrapping, a long title shrinks to 32 and is
    // then cut.
    text<RtlText>(Widgets::placed(panel, "Text title", {0.5f, 1}, {0, 0}, {1080 - 2 * 200, Widgets::titleBarHeight}),
                  48, palette.textPrimary, plat::TextAnchor::MiddleCenter, 32)
        .wordWrap = false;
    text(Widgets::placed(panel, "Text num", {1, 1}, {-32, 0}, {168, Widgets::titleBarHeight}), 44,
         palette.textSecondary, plat::TextAnchor::MiddleRight, 28);

    plat::GameObject& card = Widgets::placed(panel, "Question", {0.5f, 1}, {0, -208}, {width, 680});
    Widgets::fill(card, palette.surface, 48);
    plat::GameObject& mask = Widgets::stretched(card, "mask photo", {48, 0, 48, 48});
    // Raises the photo's lower edge to a fraction of the card's height, leaving the part below for
    // the text. The fraction is Quiz's own constant, so the photo's edge and the text's top are
    // set from one number.
    plat::RectTransform::of(mask).setAnchorMin({0, Quiz::TEXT_TOP_BESIDE_PHOTO});
    photoFrame(mask);
    // Clear of the speech and memo buttons along the card's lower edge.
    text<RtlText>(Widgets::stretched(card, "Text question", {48, 136, 48, 48}), 72, palette.textPrimary,
                  plat::TextAnchor::MiddleCenter, 32);
    // Standing 24 up and 88 high, this button and the speech button end at 112, below the question
    // text's lower inset of 136.
    memoButton(card, widgets, {0, 0}, {24, 24});
    plat::Button& speak =
        widgets.textButton(card, "Button speak", "ui_speak", Widgets::ButtonStyle::Tonal, {1, 0}, {-24, 24}, {260, 88});
    plat::GameObject& flag = Widgets::placed(speak.gameObject(), "Image flag", {0, 0.5f}, {20, 0}, {32, 32});
    Widgets::fill(flag, palette.accent, 16);
    auto& flags = flag.add<GoToAndPlay>();
    // One sprite per locale, in the order of speechLocales, so an index into that list also finds
    // its sprite. The sprites have no texture and carry the locale's code as their name.
    for (const SpeechLocale& locale : speechLocales(root.scene()))
        flags.sprites.push_back(std::make_shared<plat::Sprite>(plat::Sprite{nullptr, {}, locale.code}));
    speak.gameObject().setActive(false);

    Quiz& quiz = panel.add<Quiz>();
    const plat::Ref<Quiz> ref = &quiz;
    // The index is zero-based in the handler and in answerObjects, but the object names count from
    // one: index 0 is "Button (1)".
    for (int i = 0; i < 4; ++i) {
        // Options are 208 apart, so the last starts at 920 + 624 = 1544 and ends at 1732.
        const float top = 920 + (optionHeight + 20) * float(i);
        plat::GameObject& object = Widgets::placed(panel, "Button (" + std::to_string(i + 1) + ")", {0.5f, 1},
                                                   {0, -top}, {width, optionHeight});
        Widgets::fill(object, palette.surface, 32, true);
        plat::Button& option = object.add<plat::Button>();
        // Equal insets of 220 keep the text centred in the option while clearing the photo on the
        // left, which ends at 172, and the memo button on the right, which takes 200.
        text<RtlText>(Widgets::stretched(object, "Text", {220, 12, 220, 12}), 46, palette.textPrimary,
                      plat::TextAnchor::MiddleCenter, 26);
        photoFrame(Widgets::placed(object, "mask photo", {0, 0.5f}, {16, 0}, {156, 156}));
        // A second label for an option with a photo, left-aligned from 196, just past the photo's
        // edge. It overlaps the centred one, so text in both would be drawn over each other.
        text<RtlText>(Widgets::stretched(object, "Text photo mode", {196, 12, 220, 12}), 42, palette.textPrimary,
                      plat::TextAnchor::MiddleLeft, 24);
        memoButton(object, widgets, {1, 0.5f}, {-20, 0});
        Controls::onTap(option, [ref, i] {
            if (ref)
                ref->onAnswerReceieved(i);
        });
        // Hidden until needed, so a question with fewer than four answers leaves no empty buttons.
        object.setActive(false);
        quiz.answerObjects[std::size_t(i)] = &object;
    }
}

// The right and wrong marks of the results: a white tick or cross on a green or red disc, smoothed at the edges.
std::shared_ptr<plat::Sprite> markSprite(bool right) {
    // Each pixel is judged by 4 by 4 sample points, which gives 16 steps of smoothing. `stroke` is
    // the distance to either side of a line, so the lines are 14 thick.
    constexpr int size = 96, samples = 4;
    constexpr float stroke = 7;
    const auto nearSegment = [](float x, float y, float ax, float ay, float bx, float by) {
        const float dx = bx - ax, dy = by - ay;
        // Finds the nearest point of the segment; clamping to 0..1 gives the lines round ends. For
        // the segment from (32, 32) to (64, 64) and the point (48, 40), t is 768 / 2048 = 0.375,
        // the nearest point is (44, 44) and the distance about 5.7, so the point is in the mark.
        // The two ends must differ, or the divisor is zero.
        const float t = std::max(0.f, std::min(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 1.f));
        return std::hypot(x - ax - t * dx, y - ay - t * dy) <= stroke;
    };
    const auto inMark = [&](float x, float y) {
        // Coordinates are in pixels of the 96 wide picture with y growing downwards: the tick's
        // corner at (42, 65) is its lowest point. Changing `size` means changing these numbers
        // too.
        if (right)
            return nearSegment(x, y, 27, 50, 42, 65) || nearSegment(x, y, 42, 65, 70, 33);
        return nearSegment(x, y, 32, 32, 64, 64) || nearSegment(x, y, 64, 32, 32, 64);
    };
    const plat::Color disc = right ? hexColor(0x2E8B57) : hexColor(0xC0392B);
    plat::Pixels pixels(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int inside = 0, marked = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples lie at the centres of the sub-cells, 0.125, 0.375, 0.625 and 0.875
                    // into the pixel, so the smoothing leans to no side.
                    const float px = float(x) + (float(sx) + 0.5f) / samples;
                    const float py = float(y) + (float(sy) + 0.5f) / samples;
                    const bool in = std::hypot(px - size / 2.f, py - size / 2.f) <= size / 2.f;
                    inside += in;
                    // A mark sample counts only inside the disc, so `marked` never exceeds
                    // `inside` and the white share below stays within 0..1.
                    marked += in && inMark(px, py);
                }
            // White where the mark covers the disc, the disc's colour elsewhere inside it.
            const float white = inside ? float(marked) / float(inside) : 0;
            std::uint8_t* p = pixels.at(x, y);
            const float channels[3] = {disc.r, disc.g, disc.b};
            // Moves each channel towards full by the white share. The green disc's red of 46 with
            // 4 of 16 samples marked becomes 46 + 0.25 * 209 = 98.
            for (int c = 0; c < 3; ++c)
                p[c] = std::uint8_t(std::lround(255 * (channels[c] + white * (1 - channels[c]))));
            // Coverage goes into alpha alone: 8 of 16 samples inside give 128. The colour above is
            // averaged over the inside samples, so the rim fades without darkening.
            p[3] = std::uint8_t(std::lround(255.f * float(inside) / (samples * samples)));
        }
    return plat::PixelTexture::wholeSprite(plat::PixelTexture::make(pixels, right ? "quiz right" : "quiz wrong"),
                                           right ? "right" : "wrong");
}

// The two marks are drawn once, here, and shared by the rows; drawing them inside the template
// would repeat the sampling for each result. The template runs after this function has returned,
// so it captures copies and a handle, no references.
plat::Template resultRow(Palette palette, plat::Ref<QuizResults> results) {
    // Picture 0 is wrong and 1 right.
    const std::vector<std::shared_ptr<plat::Sprite>> marks{markSprite(false), markSprite(true)};
    return {
        "result", [palette, results, marks](plat::GameObject& row) {
            plat::RectTransform::of(row).setSizeDelta({0, resultRowHeight});
            Widgets::fill(row, palette.surfaceVariant, 28);
            text(Widgets::placed(row, "Text number", {0, 1}, {16, -20}, {72, 64}), 40, palette.textSecondary,
                 plat::TextAnchor::MiddleCenter, 24);
            plat::GameObject& mark = Widgets::placed(row, "Image right or wrong", {0, 0}, {24, 28}, {56, 56});
            Widgets::fill(mark, {1, 1, 1, 1}).preserveAspect = true;
            mark.add<GoToAndPlay>().sprites = marks;

            // The left inset of 112 is the column for the number and the mark, and the right one
            // of 120 clears the bookmark button, which takes 96 plus a margin of 16.
            plat::GameObject& layout = Widgets::stretched(row, "text object layout", {112, 12, 120, 12});
            plat::GameObject& left = Widgets::stretched(layout, "left");
            // Question and answer each get 48 percent of the width, with 4 percent left between
            // them.
            plat::RectTransform::of(left).setAnchorMax({0.48f, 1});
            plat::GameObject& right = Widgets::stretched(layout, "right");
            plat::RectTransform::of(right).setAnchorMin({0.52f, 0});
            text<RtlText>(Widgets::stretched(left, "Text question"), 40, palette.textPrimary,
                          plat::TextAnchor::MiddleLeft, 22);
            text<RtlText>(Widgets::stretched(right, "Text answer"), 40, palette.accent, plat::TextAnchor::MiddleLeft,
                          22);
            plat::GameObject& given = Widgets::stretched(right, "Text answer given");
            // Bringing the upper anchor down to the middle confines the given answer to the lower
            // half of the answer's side.
            plat::RectTransform::of(given).setAnchorMax({1, 0.5f});
            text<RtlText>(given, 36, palette.danger, plat::TextAnchor::MiddleLeft, 20);

            // The viewer's ribbon: accent while the card is bookmarked, grey when not; its notch takes the row's
            // colour.
            plat::GameObject& bookmark = Widgets::placed(row, "Button bookmark", {1, 0.5f}, {-16, 0}, {96, 120});
            // An invisible fill makes the whole 96 by 120 area tappable, not just the 40 by 54
            // ribbon drawn in it.
            Widgets::fill(bookmark, {0, 0, 0, 0}, 0, true);
            auto& colour = bookmark.add<ButtonActiveColour>();
            colour.images = {&Widgets::bookmarkGlyph(bookmark, {40, 54}, palette.surfaceVariant)};
            colour.activeColour = palette.accent;
            colour.inactiveColour = palette.textSecondary;
            const plat::Ref<plat::GameObject> self = &bookmark;
            // The button itself is passed along so that the results can tell which row was tapped;
            // both handles are tested, as either may be empty by then.
            Controls::onTap(bookmark.add<plat::Button>(), [results, self] {
                if (results && self)
                    results->onBookMarkPress(*self);
            });
        }};
}

// Builds the results sheet in the same way as the settings: the list fills 176 to 1536 and the
// three buttons 1576 to 1704. The rows are not made here; the component gets a parent and a
// template for them.
void buildResults(plat::GameObject& root, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    PanelAnimationVertical& sheet = bottomSheet(root, "Panel test results", resultsHeight, "ui_results", widgets);
    plat::GameObject& panel = sheet.gameObject();
    QuizResults& results = panel.add<QuizResults>();
    const plat::Ref<QuizResults> ref = &results;

    plat::GameObject& holder = band(panel, "Results", 176, 1360);
    plat::GameObject& content = Widgets::scrollView(holder, {}, palette.surface);
    Widgets::stackRows(content, 16, 0, 16);
    results.rowParent = &content;
    // The template holds a handle back to the component that stores it, which lets a bookmark tap
    // in any row reach the results.
    results.resultCloner = resultRow(palette, ref);

    // Three buttons and two gaps of 24 fill the column. Placed around the centre at steps of
    // buttonWidth + 24, the outer ones end exactly at the column's edges.
    const float buttonWidth = (width - 2 * 24) / 3, top = 1576;
    const plat::Vec2 size{buttonWidth, 128};
    Controls::onTap(widgets.textButton(panel, "Button close", "ui_close", Widgets::ButtonStyle::Tonal, {0.5f, 1},
                                       {-(buttonWidth + 24), -top}, size),
                    call(ref, &QuizResults::onClosePress));
    Controls::onTap(widgets.textButton(panel, "Button restart", "ui_restartQuiz", Widgets::ButtonStyle::Tonal,
                                       {0.5f, 1}, {0, -top}, size),
                    call(ref, &QuizResults::onRestartQuizPress));
    Controls::onTap(widgets.textButton(panel, "Button new quiz", "ui_newQuiz", Widgets::ButtonStyle::Filled, {0.5f, 1},
                                       {buttonWidth + 24, -top}, size),
                    call(ref, &QuizResults::onNewQuizPress));
}

// The whole quiz, in the look in use when it is opened; it goes before the quiz is used again, so it never has to
// follow a change of look.
void buildQuiz(plat::GameObject& root) {
    // Read when the template is run, not when it is registered, so a quiz opened after a change of
    // look gets the new colours.
    const Palette& palette = DarkMode::palette();
    const Widgets widgets(runTimeTexts, palette);
    Widgets::stretch(root);
    plat::CanvasGroup& group = root.add<plat::CanvasGroup>();
    // The root starts invisible and without input, so the scrim blocks nothing until the quiz is
    // faded in.
    group.alpha = 0;
    group.interactable = group.blocksRaycasts = false;
    Widgets::fill(root, palette.scrim, 0, true); // the folders below take no taps while the quiz is open
    root.add<PanelFade>();
    buildSettings(root, widgets);
    buildQuestions(root, widgets);
    buildResults(root, widgets);
}

} // namespace

// Sets up the quiz without building it: registers buildQuiz as a template, creates the manager and
// adds the button that starts a quiz. The panels come into being when the template is run.
TestManager& QuizPanelBuilder::build(plat::GameObject& canvas, PanelFade& folders, const Widgets& widgets) {
    plat::Scene& scene = canvas.scene();
    // The key must be the manager's own constant, since that is the name the template is known by.
    scene.resources().add(std::string(TestManager::TEMPLATE_NAME),
                          std::make_shared<plat::Template>(plat::Template{"Panel quiz", &buildQuiz}));
    TestManager& manager = scene.create("Test manager", &canvas).add<TestManager>();
    // Looked up by name at this moment, so "Panels" has to be in the canvas before this function
    // is called.
    manager.drawnAbove = canvas.find("Panels");
    // The manager reaches advertising through this hook alone here; the ad object is looked up at
    // call time, and with none present the call does nothing.
    manager.hooks.showInterstitialAd = [] {
        if (AdmobInterstitial::instance)
            AdmobInterstitial::instance->showInterstitialAd();
    };
    Controls::onTap(widgets.iconButton(Widgets::titleBar(folders), "Button quiz", Widgets::Icon::Quiz,
                                       widgets.palette().surface, {1, 0.5f}, {-172, 0}),
                    managerCall(&TestManager::initQuiz));
    // Has to come after the quiz button is added, so that the title is fitted with that button in
    // the bar.
    Widgets::fitTitleBetweenButtons(folders);
    return manager;
}

} // namespace vendrel
