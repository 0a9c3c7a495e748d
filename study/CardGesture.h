// CardGesture: the card viewer: one card of the working folder at a time, swipes, tap flips, memo, bookmark, and
// the deck its study options and colour filter build.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Card.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/input/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "study/CardFlip.h"

namespace plat {
class Label;
}

namespace vendrel {

class AutoplaySpeedSetting;
class ButtonActiveColour;
class Tween;
struct Folder;

class CardGesture : public plat::Component {
public:
    static constexpr int cardMoveSpeed = 15; // frames of a card slide
    static constexpr int PALETTE_SIZE = 12;

    // The work of classes that live beside or above this folder (card faces, card list, editor, speech picker).
    // The scene binds them; an unbound hook does nothing.
    struct Hooks {
        // Shows the card's texts, photos and the colours of palette entry `palette` on a card view.
        std::function<void(plat::GameObject& view, const Card& card, int palette)> fillCardView;
        std::function<void(int palette)> updateColourDot;
        std::function<void()> resetWordList;              // FolderCardList.instance.folderGuid = ""
        std::function<void()> clearWordList;              // FolderCardList.instance.clearList
        std::function<void()> addNewCard;                 // CardEditor.addNewCard
        std::function<void(int cardIndex)> setEditorCard; // CardEditor.setData
        std::function<void()> forcedLanguageUpdate;       // the first speech language picker
    };

    static inline CardGesture* instance = nullptr;

    // Scene values.
    plat::Ref<plat::GameObject> cardA, cardB, comment;
    std::vector<plat::Ref<ButtonActiveColour>> bookmarkActiveColours;
    plat::Ref<ButtonActiveColour> shuffleActiveColour, bookmarkedOnlyActiveColour, backsFirstActiveColour,
        flipOrderActiveColour, alphabeticalOrderActiveColour;
    plat::Ref<plat::GameObject> filtersMenuButtons;
    plat::Ref<plat::CanvasGroup> upperBtnsCanvasGroup;
    plat::Ref<plat::GameObject> hasCommentButton, settingsNote, noCardsWarning;
    plat::Ref<plat::Label> noCardsLabel; // says why the deck is empty: no card yet, or none passes the filter
    // Found by name under the viewer ("container", "container/lower container", "Text folder title",
    // "Text card progress") when the scene leaves them unset.
    plat::Ref<plat::GameObject> cardObjectContainer, lowerButtonsContainer;
    plat::Ref<plat::Label> folderTitle, folderProgress;
    float cardFarDistance = 1000;
    float distanceLimit = 100;
    Hooks hooks;

    // Run-time state.
    bool isAnimating = false;
    std::string commentString;
    float downPosX = 0, downPosY = 0, distance = 0;
    bool isDown = false;
    bool forceAssignIndicies = false;
    bool showAllColours = true;
    std::vector<int> postFlipShuffleIndices;

    plat::Event<std::string_view> ON_SWIPE_START, ON_SWIPE_END, ON_TOGGLE_COMMENT;
    plat::Event<CardFlip::State> ON_FLIP;

    int cardIndex() const { return cardIndex_; }
    void setCardIndex(int index) { cardIndex_ = index; }
    int swipeIndex() const { return swipeIndex_; }
    void setSwipeIndex(int index) { swipeIndex_ = index; }
    bool canSwipe() const { return canSwipe_; }
    void setCanSwipe(bool value); // also allows or refuses tap flips on both card views
    bool isFullScreenMode() const { return isFullScreenMode_; }
    void setFullScreenMode(bool value) { isFullScreenMode_ = value; }
    const std::vector<int>& shuffleIndices() const { return shuffleIndices_; }
    const std::vector<int>& deckInUse() const { return orderFlipped_ ? postFlipShuffleIndices : shuffleIndices_; }

    // The five study options; each setter stores the value under the working folder's preference key.
    bool shuffle() const { return shuffle_; }
    bool bookmarkedOnly() const { return bookmarkedOnly_; }
    bool backsFirst() const { return backsFirst_; }
    bool orderFlipped() const { return orderFlipped_; }
    bool alphabeticalOrder() const { return alphabeticalOrder_; }
    void setShuffle(bool on) { store(shuffle_, "_shuffle", on); }
    void setBookmarkedOnly(bool on) { store(bookmarkedOnly_, "_bookmarks", on); }
    void setBacksFirst(bool on) { store(backsFirst_, "_backsfirst", on); }
    void setOrderFlipped(bool on) { store(orderFlipped_, "_fliporder", on); }
    void setAlphabeticalOrder(bool on) { store(alphabeticalOrder_, "_alphabetical", on); }

    // The shown card, or null when there is none (no working folder or an empty deck).
    Card* shownCard() const;

    void setData(int cardIndex); // shows deck position swipeIndex; the argument is not read
    void refreshCurrent();       // shows the current position again, keeping a shown back face
    void refreshData();          // rebuilds the deck, then setData
    void assignNextAvailableSwipeIndex();
    void setCardIndexWithCurrentFlipOrderSetting();
    void onAdd();
    void onEdit();
    void onBack();
    void toggleFlipState(plat::GameObject& pressed);
    // A keyboard's swipe and tap: one card on (+1) or back (-1), and a turn of the shown card, whenever a hand
    // could do the same.
    void stepByKey(int step);
    void flipByKey();
    void toggleComment();
    void toggleBookmark();
    void resetWordListGuid();
    static CardFlip::State getCardFlipState();
    // The photo settings string of the face card view A shows; "" when no card is shown.
    std::string getCardPhotoSettings() const;
    // Writes it into that face of the shown card (no save, no redisplay: the caller does both); nothing when no
    // card is shown.
    void setCardPhotoFromSettings(std::string_view spriteName, float percentageX, float percentageY, float imageScale,
                                  float imageRotation);
    static std::string filterLongUnbrokenText(std::string text) { return text; }

    // Deck and options.
    void applySettings();
    void loadFilters();
    void onShuffle();
    void onBookmarkedOnly();
    void onBacksFirst();
    void onFlipOrder();
    void onAlphabeticalOrder();
    void turnOffShuffle();
    void onCardColourUpdated();
    bool isFilterSet() const;
    void onFiltersUpdate();

    // The pure steps of a deck build, also used by the benchmark.
    // Card indices of the cards that pass bookmarked-only and the colour flags (all colours when none is set).
    static std::vector<int> takeCards(const CardList& cards, bool bookmarkedOnly, const int* colourFlags);
    static void Shuffle(std::vector<int>& list); // fresh seed every call
    // The taken cards ordered by their front (or back) text in NFC under the current culture's collation; a
    // repeated text gets its list position as a suffix, and equal keys keep their list order.
    static std::vector<int> alphabeticalOrder(const CardList& cards, const std::vector<int>& taken, bool backs);
    // The palette entry a colour id shows: entry 0 for an id outside the palette.
    static int paletteIndex(int colorID) { return colorID >= 0 && colorID < PALETTE_SIZE ? colorID : 0; }

    // ---- autoplay (CardGestureAutoplay.cpp) ----
    enum class AutoPlayState { None = 0, Flip = 1, Next = 2 }; // the last step done on the current card
    enum class AutoPlayFaceState { FrontBack = 0, FrontOnly = 1, BackOnly = 2, BackFront = 3 };
    static constexpr const char* AUTOMATIC_TTS_KEY = "automaticTTS";
    static constexpr const char* FACE_BUTTON = "panels/Panel sound/buttons/Button frontback";

    bool autoPlay = false;
    float autoPlayTime = 0;      // timer-mode clock, seconds
    float autoPlayDelayTime = 1; // the pause, from the speed dial
    plat::Ref<AutoplaySpeedSetting> autoplaySpeedSetting;
    AutoPlayState autoPlayState = AutoPlayState::None;
    AutoPlayFaceState autoPlayFaceState = AutoPlayFaceState::FrontBack;
    plat::Ref<plat::Label> autoplayDelayLabel;                        // scene value
    plat::Ref<plat::GameObject> playSpeechButton, stopAutoplayButton; // scene values
    bool waitingForTTSDelay = false;
    float waitingForTTSDelayTime = 0;

    void onAutoPlay(); // starts or stops autoplay; nothing on an empty deck
    void onAutoplayFaceChange();
    void endAutoPlay();
    void togglePlayPauseAutoplay();
    void debugAutoplayComplete() { onAutoplaySpeechComplete(); }
    void onTTSSpeechAutoDelayEnded();
    // The face an autoplay face order starts each card on.
    static CardFlip::State firstFace(AutoPlayFaceState order);
    // Timer-mode label of the running pause: at most two decimals, no leading zero, empty for zero (".5", "1.25").
    static std::string delayLabel(float seconds);

    static void methods(plat::MethodTable<CardGesture>& t) {
        t.add("onAutoPlay", &CardGesture::onAutoPlay);
        t.add("onAutoplayFaceChange", &CardGesture::onAutoplayFaceChange);
        t.add("endAutoPlay", &CardGesture::endAutoPlay);
        t.add("onTTSSpeechAutoDelayEnded", &CardGesture::onTTSSpeechAutoDelayEnded);
        t.add("onAdd", &CardGesture::onAdd);
        t.add("onEdit", &CardGesture::onEdit);
        t.add("onBack", &CardGesture::onBack);
        t.add("toggleComment", &CardGesture::toggleComment);
        t.add("toggleBookmark", &CardGesture::toggleBookmark);
    }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void store(bool& option, std::string_view suffix, bool on);
    bool readOption(std::string_view suffix) const;
    void assignShuffleIndices(std::vector<int> list);
    void fillCardView(plat::GameObject& view, Card& card);
    void updateBookmarkButton();
    void updateBacksFirst();
    void showComment(bool shown);
    void moveTo(int step); // +1 next card, -1 previous card
    void readyCardsForMove(bool next);
    void onCardNextTweenComplete(Tween& tween);
    void onFlipComplete(CardFlip& flip);
    void onDisplayByColourSettingsChange();
    void redisplayAtStart();
    void optionChanged(); // hides the note and refreshes the filters tick
    void clampSwipeIndex();
    static void setButton(const plat::Ref<ButtonActiveColour>& button, bool on);
    void subscribeFlipComplete(CardFlip& flip);
    bool stepBlocked() const { return !canSwipe_ || isAnimating; }
    // The library's working folder, which the deck is built from; nullptr when there is none.
    static Folder* workingFolder();
    static int cardCount(const Folder& folder);
    // Calls a hook that the scene bound; an unbound one does nothing.
    template <class F, class... A> static void run(const F& hook, A&&... args) {
        if (hook)
            hook(std::forward<A>(args)...);
    }

    // Autoplay's part of the viewer's frame and of its slide, flip and button handling.
    void startAutoplay();
    void stopAutoplaySubscriptions();
    void advanceAutoplayTimer();
    void updateSpeechPauseLabel();
    void runPendingSpeechStep();
    void onAutoplaySpeechComplete();
    void onAutoplayStateFlip();
    void onAutoplayStateNext();
    void onAutoplaySpeedChange();
    void onTTSSpeechAutoComplete();
    void cancelSpeechStep();
    void afterHandMove(bool moved);
    void afterTapFlip(bool flipped, CardFlip::State state);
    void speakAfterSlide();
    void speakAfterFlip();
    void stopSpeechAndAutoplay();
    CardFlip::State defaultFace() const;
    void showAutoplayButtons();
    void setBothFaces(CardFlip::State face);
    bool speechStepPending_ = false; // a speech-mode step came due while swiping was blocked

    int cardIndex_ = 0, swipeIndex_ = 0;
    bool canSwipe_ = true, isFullScreenMode_ = false;
    bool shuffle_ = false, bookmarkedOnly_ = false, backsFirst_ = false, orderFlipped_ = false,
         alphabeticalOrder_ = false;
    std::vector<int> shuffleIndices_;
    std::string deckFolderId_; // the working folder the deck was built for
    plat::Ref<plat::CanvasGroup> canvasGroup;
    plat::Ref<CardFlip> subscribedFlip; // the card view whose flip-complete handler is subscribed
    plat::Vec2 restA_;                  // card view A's anchored position between slides
};

} // namespace vendrel
