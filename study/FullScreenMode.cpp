// FullScreenMode: the viewer's full-screen overlay, mirroring the viewer's shown card in one of two layouts.
#include "study/FullScreenMode.h"

#include <string>

#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/gui/Label.h"
#include "platform/scene/Log.h"
#include "platform/store/Preferences.h"
#include "platform/text/Unicode.h"
#include "study/CardElementsSingular.h"
#include "study/CardGesture.h"
#include "ui/animation/Tween.h"
#include "ui/localisation/RtlText.h"
#include "ui/panels/PanelFade.h"
#include "ui/theme/ReadableInk.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {

namespace {

bool autoFullScreen() {
    // Read from the preferences on each call, so a changed switch takes effect without a cached
    // copy to refresh.
    return plat::Preferences::getInt(FullScreenMode::PREFERENCE_KEY) == 1;
}

// Fills a field from a child path but leaves one that is already set, so scene values win. If the
// path is not found, the field stays null, and users of these fields check for that.
template <class T> void findChild(plat::Ref<T>& field, plat::GameObject& self, std::string_view path) {
    if (field)
        return;
    if (plat::GameObject* child = self.find(path)) {
        if constexpr (std::is_same_v<T, plat::GameObject>)
            field = child;
        else
            field = child->get<T>();
    }
}

void show(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object)
        object->setActive(shown);
}

} // namespace

void FullScreenMode::awake() {
    plat::GameObject& self = gameObject();
    panelFade = self.get<PanelFade>();
    if (!cardElements)
        cardElements = self.get<CardElementsSingular>();
    findChild(menuSlider, self, "menu/slider");
    findChild(commentButton, self, "menu/slider/Button comment");
    findChild(commentHightlight, self, "menu/slider/Button comment/Image icon/Image comment highlight");
    findChild(commentObject, self, "comment");
    findChild(commentText, self, "comment/Scroll View comment/Viewport/Content/Text");
    findChild(numText, self, "Text num label");
    findChild(leftArrow, self, "Image left arrow");
    findChild(rightArrow, self, "Image right arrow");
    // Must follow the lookups above, since it works on the arrow fields they fill.
    hideArrows();
}

void FullScreenMode::start() {
    if (CardGesture* gesture = CardGesture::instance) {
        // The viewer and the orientation source are remembered so that onDestroy unsubscribes from
        // the very objects subscribed to here, whatever the static instances hold by then.
        viewer = gesture;
        gesture->ON_SWIPE_START.subscribe(this, &FullScreenMode::onSwipeStart);
        gesture->ON_SWIPE_END.subscribe(this, &FullScreenMode::onSwipeEnd);
        gesture->ON_FLIP.subscribe(this, &FullScreenMode::onFlip);
        gesture->ON_TOGGLE_COMMENT.subscribe(this, &FullScreenMode::onToggleComment);
    }
    if (OrientationEvent::instance) {
        orientation = OrientationEvent::instance;
        orientation->ON_CHANGE.subscribe(this, &FullScreenMode::onOrientationChange);
    }
    if (switchToggle)
        switchToggle->ON_SWITCH.subscribe(this, &FullScreenMode::onAutoFullScreenSwitch);
    // Sets the button from the saved preference at once, since the switch event comes only on a
    // change.
    applyEnterButtonRule();
}

void FullScreenMode::onEnable() {
    // Shown in place of the other layout: open when the viewer is in full screen, else closed, whatever this
    // instance was left in while hidden.
    if (CardGesture::instance && CardGesture::instance->isFullScreenMode())
        open();
    else if (panelFade)
        panelFade->closeImmediately();
}

void FullScreenMode::onDestroy() {
    if (viewer) {
        viewer->ON_SWIPE_START.unsubscribe(this, &FullScreenMode::onSwipeStart);
        viewer->ON_SWIPE_END.unsubscribe(this, &FullScreenMode::onSwipeEnd);
        viewer->ON_FLIP.unsubscribe(this, &FullScreenMode::onFlip);
        viewer->ON_TOGGLE_COMMENT.unsubscribe(this, &FullScreenMode::onToggleComment);
    }
    if (orientation)
        orientation->ON_CHANGE.unsubscribe(this, &FullScreenMode::onOrientationChange);
}

void FullScreenMode::open() {
    CardGesture* gesture = CardGesture::instance;
    const plat::CanvasGroup* viewerGroup = gesture ? gesture->gameObject().get<plat::CanvasGroup>() : nullptr;
    // A viewer with alpha 0 is not on screen, so full screen does not open over it.
    if (viewerGroup && viewerGroup->alpha == 0) {
        plat::Log::info("ret2");
        return;
    }
    if (!gesture || gesture->deckInUse().empty()) {
        plat::Log::info("ret");
        return;
    }
    // Must come before onFlip, which returns early unless the viewer is in full-screen mode; in
    // the other order the overlay would open without its card drawn.
    gesture->setFullScreenMode(true);
    CardFlip* flip = cardView ? cardView->get<CardFlip>() : nullptr;
    if (!flip) {
        plat::Log::warning("transform was null. Cannot open fullscreen mode");
        return;
    }
    onFlip(flip->state());
    updateScrubberLabel();
    if (panelFade)
        panelFade->openImmediately();
}

void FullScreenMode::close() {
    // With the mode off, later flips and swipes no longer redraw the hidden face, because onFlip
    // checks it first.
    if (CardGesture::instance)
        CardGesture::instance->setFullScreenMode(false);
    if (panelFade)
        panelFade->closeImmediately();
}

void FullScreenMode::onAutoFullScreenSwitch(SwitchToggle&) {
    applyEnterButtonRule();
}

void FullScreenMode::applyEnterButtonRule() {
    if (enterFullScreenButton)
        enterFullScreenButton->setActive(!autoFullScreen());
}

// Turning to landscape opens the overlay if the preference is on. Every other mode closes it
// whatever the preference says, including an overlay that was opened by hand.
void FullScreenMode::onOrientationChange(OrientationEvent::Mode mode) {
    if (mode == OrientationEvent::Mode::Landscape) {
        if (autoFullScreen())
            open();
    } else {
        close();
    }
}

Card* FullScreenMode::viewerCard() const {
    const Folder* folder = SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
    const CardGesture* gesture = CardGesture::instance;
    if (!folder || !folder->cards || !gesture)
        return nullptr;
    const int index = gesture->cardIndex();
    // The index may lie outside the list, for example 10 with ten cards, and then gives null, as a
    // missing folder does. Callers must check the result.
    return index >= 0 && index < int(folder->cards->size()) ? (*folder->cards)[std::size_t(index)].get() : nullptr;
}

void FullScreenMode::onFlip(CardFlip::State flipState) {
    if (!CardGesture::instance || !CardGesture::instance->isFullScreenMode())
        return;
    Card* card = viewerCard();
    if (!card) {
        // With no card to show, the old text is blanked so that it does not stay on screen.
        if (cardElements)
            cardElements->setText("");
        return;
    }
    showFace(*card, flipState == CardFlip::State::Back);
    updateCommentLabel(*card);
}

void FullScreenMode::onSwipeEnd(std::string_view) {
    // The position label is refreshed a moment later, by method name, so the string must match the
    // method; the face below is redrawn at once.
    invoke("updateScrubberLabel", 0.1);
    // The face card view A was just set to: the backs-first option, or autoplay's face order while it runs.
    onFlip(CardGesture::getCardFlipState());
}

void FullScreenMode::showFace(const Card& card, bool back) {
    if (!cardElements)
        return;
    // The face labels fix right-to-left text themselves, so they take the text as stored.
    const std::string& text = back ? card.back : card.front;
    const std::string& photo = back ? card.imageUriB : card.imageUriF;
    // With a photo the text moves to the caption and the main label is emptied; without one it is
    // the reverse. Setting both each time clears what the previous card left.
    cardElements->setText(photo.empty() ? text : "");
    cardElements->setPhotoCaption(photo.empty() ? "" : text);
    // Black or white, whichever reads on this face's colour: a fixed white back was unreadable on pale colours.
    const plat::Color face = faceColour ? faceColour(CardGesture::paletteIndex(card.colorID), back)
                                        : plat::Color{1, 1, 1, 1};
    // Without a faceColour function the ink is chosen for white, and the view's own colour is left
    // alone below.
    const plat::Color ink = readableInk(face);
    cardElements->setTextColour(ink);
    cardElements->setPhotoCaptionColour(ink);
    cardElements->setImageFromSettings(photo);
    if (faceColour)
        cardElements->setColour(face);
}

void FullScreenMode::updateCommentLabel(const Card& card) {
    // The right-to-left result serves just to tell whether there is something to show; the label
    // gets the stored memo in composed form.
    const bool has = !RtlText::runRTLSupport(card.memo).empty();
    if (commentText)
        commentText->setText(has ? plat::Unicode::nfc(card.memo) : "");
    show(commentHightlight, has);
}

// Follows the strings raised by CardGesture::toggleComment; other values change nothing.
void FullScreenMode::onToggleComment(std::string_view shown) {
    if (shown == "1")
        showComment(true);
    else if (shown == "0")
        showComment(false);
}

void FullScreenMode::showComment(bool shown) {
    if (!commentObject)
        return;
    commentObject->alpha = shown ? 1.f : 0.f;
    // Alpha alone would leave an invisible memo still catching touches, so raycasts and
    // interaction are switched along with it.
    commentObject->blocksRaycasts = shown;
    commentObject->interactable = shown;
}

void FullScreenMode::onSwipeStart(std::string_view direction) {
    // Blanks the outgoing card's text; onSwipeEnd fills it again through onFlip. The memo is
    // closed too, so it does not stay open over the next card.
    if (cardElements)
        cardElements->setText("");
    showComment(false);
    if (direction != "left" && direction != "right")
        return;
    show(direction == "left" ? leftArrow : rightArrow, true);
    // The arrow is a brief hint. hideArrows clears both, so it need not know which one was shown.
    invoke("hideArrows", 0.25);
}

void FullScreenMode::hideArrows() {
    show(leftArrow, false);
    show(rightArrow, false);
}

void FullScreenMode::updateScrubberLabel() {
    // Counted from the deck, not read off the viewer's scrubber, which hides itself for a one-card deck.
    const CardGesture* gesture = CardGesture::instance;
    if (!numText || !gesture)
        return;
    const int count = int(gesture->deckInUse().size());
    // Positions are counted from 0 but shown from 1: swipeIndex 2 in a deck of 10 reads "3/10". An
    // empty deck gives an empty label rather than "1/0".
    numText->setText(count == 0 ? "" : std::to_string(gesture->swipeIndex() + 1) + "/" + std::to_string(count));
}

void FullScreenMode::onToggleFSMenu() {
    if (!menuSlider)
        return;
    // A slide still running is removed first, or two tweens would move the menu at once.
    Tween::removeExisting(*menuSlider);
    isMenuRetracted = !isMenuRetracted;
    // Portrait: the menu rides up out of view; landscape: it slides out to the left. Each slide starts from its
    // own start value.
    const bool portrait = isPortrait();
    // In portrait the menu is shown at 0 and away at MENU_TRAVEL; in landscape it is shown at
    // MENU_TRAVEL and away at 0.
    const float away = portrait ? MENU_TRAVEL : 0, shown = MENU_TRAVEL - away;
    // isMenuRetracted was flipped above and already holds the new state, so retracting runs from
    // shown to away: 0 to MENU_TRAVEL in portrait, MENU_TRAVEL to 0 in landscape.
    const float from = isMenuRetracted ? shown : away, to = isMenuRetracted ? away : shown;
    menuSlider->add<Tween>().tween(MENU_STEPS, from, to, Tween::EXPO, portrait ? Tween::LOCALY : Tween::LOCALX,
                                   Tween::NO_REVERSE);
}

} // namespace vendrel
