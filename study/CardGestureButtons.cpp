// CardGesture's taps and buttons: flipping a card, the memo and the bookmark, adding and editing cards, and
// leaving the viewer.
#include "study/CardGesture.h"

#include <algorithm>

#include "model/Folder.h"
#include "model/SaveData.h"
#include "ui/animation/Tween.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {

void CardGesture::toggleFlipState(plat::GameObject& pressed) {
    if (!canSwipe_)
        return;
    CardFlip* flip = pressed.get<CardFlip>();
    if (!flip)
        return;
    const bool wasIdle = flip->canTween;
    const CardFlip::State before = flip->state();
    flip->toggleState();
    // A tap counts as a flip when the view was idle beforehand and the toggle then changed its
    // state or made it busy. A tap during a running flip therefore adds no completion handler, yet
    // ON_FLIP is still raised with the current state.
    const bool flipped = wasIdle && (flip->state() != before || !flip->canTween);
    if (flipped)
        subscribeFlipComplete(*flip);
    afterTapFlip(flipped, flip->state());
    ON_FLIP.raise(flip->state());
}

void CardGesture::subscribeFlipComplete(CardFlip& flip) {
    // Only one handler is ever subscribed, whichever card view flipped last.
    if (subscribedFlip)
        subscribedFlip->ON_COMPLETE.unsubscribe(this, &CardGesture::onFlipComplete);
    flip.ON_COMPLETE.subscribe(this, &CardGesture::onFlipComplete);
    subscribedFlip = &flip;
}

void CardGesture::onFlipComplete(CardFlip& flip) {
    flip.ON_COMPLETE.unsubscribe(this, &CardGesture::onFlipComplete);
    // Cleared together with the unsubscribe, so subscribeFlipComplete does not detach a handler
    // that is already gone.
    subscribedFlip = nullptr;
    speakAfterFlip();
}

void CardGesture::toggleComment() {
    plat::CanvasGroup* group = comment ? comment->get<plat::CanvasGroup>() : nullptr;
    // An alpha of exactly 0 counts as hidden, so a half-faded memo is toggled to hidden. Without a
    // canvas group the result is to show.
    const bool show = !group || group->alpha == 0;
    showComment(show);
    // FullScreenMode::onToggleComment matches these two strings exactly, so both ends must change
    // together.
    ON_TOGGLE_COMMENT.raise(show ? "1" : "0");
}

void CardGesture::toggleBookmark() {
    Card* card = shownCard();
    if (!card)
        return;
    card->bookmarked = !card->bookmarked;
    updateBookmarkButton();
    // Under the bookmark filter this tap can remove the shown card from the deck, so the position
    // is settled first and then redrawn.
    if (bookmarkedOnly_) {
        assignNextAvailableSwipeIndex();
        setData(swipeIndex_);
    }
    if (SaveData::instance)
        SaveData::instance->saveWorkingFolder();
    resetWordListGuid();
}

void CardGesture::assignNextAvailableSwipeIndex() {
    Folder* folder = workingFolder();
    if (!folder)
        return;
    if (cardCount(*folder) == 0) {
        if (PanelManager::instance)
            PanelManager::instance->openFolders();
        return;
    }
    // Limits the position to the folder before the deck is rebuilt: position 9 in a folder of 8
    // cards becomes 7. The filtered deck may be shorter still, hence the second clamp below.
    swipeIndex_ = std::max(0, std::min(swipeIndex_, cardCount(*folder) - 1));
    applySettings();
    if (!deckInUse().empty()) {
        clampSwipeIndex();
        setCardIndexWithCurrentFlipOrderSetting();
        if (PanelManager::instance)
            PanelManager::instance->closeCardEditor();
    } else if (PanelManager::instance) {
        PanelManager::instance->openFolders();
    }
    resetWordListGuid();
}

void CardGesture::onAdd() {
    stopSpeechAndAutoplay();
    run(hooks.addNewCard);
    // Counted after the hook has run, so that a card appended by it is the one edited: a count of
    // 10 gives index 9.
    if (Folder* folder = workingFolder())
        cardIndex_ = cardCount(*folder) - 1;
    run(hooks.setEditorCard, cardIndex_);
    if (PanelManager::instance)
        PanelManager::instance->openCardEdit();
    resetWordListGuid();
    applySettings();
}

void CardGesture::onEdit() {
    Folder* folder = workingFolder();
    // As an index the count is one past the last card, which is how the editor is told to start a
    // new one.
    const int count = folder ? cardCount(*folder) : 0;
    // With no shown card the editor starts a new one.
    if (!shownCard() || cardIndex_ >= count)
        cardIndex_ = count;
    stopSpeechAndAutoplay();
    run(hooks.setEditorCard, cardIndex_);
    if (PanelManager::instance)
        PanelManager::instance->openCardEdit();
    resetWordListGuid();
}

void CardGesture::onBack() {
    stopSpeechAndAutoplay();
    resetWordListGuid();
    if (PanelManager::instance)
        PanelManager::instance->openFolders();
    showComment(false);
    run(hooks.clearWordList);
}

void CardGesture::resetWordListGuid() {
    run(hooks.resetWordList);
}

} // namespace vendrel
