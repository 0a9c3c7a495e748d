// MultiFolderCardItem: one small card viewer of the multi-folder study: its own folder, a position that wraps
// around, a flip between the faces, a position bar, and the card's photo, memo, bookmark and speech.
#pragma once
#include <string>

#include "model/Folder.h"
#include "platform/gui/Color.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "study/CardFaceView.h"

namespace vendrel {

class ButtonActiveColour;
class CardScrubberDetached;
class MultiFolderCardMode;

class MultiFolderCardItem : public plat::Component {
public:
    FolderPtr currentFolder; // held, so a folder replaced elsewhere still draws until it is found again
    plat::Ref<MultiFolderCardMode> manager;
    int currentIndex = 0; // position in currentFolder's cards, in stored order
    bool showingFront = true;

    // Template references; each may be absent, and a step that needs an absent one is skipped.
    plat::Ref<plat::Label> folderNameText;
    plat::Ref<plat::Label> cardText, cardPhotoText;
    plat::Ref<plat::Image> cardBackgroundImage, cardPhotoImage, photoCaptionBg;
    plat::Ref<plat::GameObject> memoPanel;
    plat::Ref<plat::Label> memoText;
    plat::Ref<plat::GameObject> memoButton;
    plat::Ref<ButtonActiveColour> bookmarkButton;
    plat::Ref<plat::GameObject> voiceRecButton;
    plat::Ref<CardScrubberDetached> scrubber;
    // The text on each face; both dark, since every palette colour is light enough for dark text.
    plat::Color frontTextColour{0.2f, 0.2f, 0.2f, 1};
    plat::Color backTextColour{0.2f, 0.2f, 0.2f, 1};

    void setup(FolderPtr folder, MultiFolderCardMode* modeManager);
    void nextCard();
    void previousCard();
    void flipCard();
    void onScrubberMove(int index);
    void toggleMemo();
    void toggleBookmark();
    void playTTS();
    // Plays the recording of the side this viewer shows, or stops the one that plays.
    void playVoiceRecording();
    void removeFromList();
    // Finds the folder again in the library (a read, restore or download replaces the records), then redraws; a
    // viewer whose folder is gone closes.
    void refreshData();

    static void methods(plat::MethodTable<MultiFolderCardItem>& t) {
        t.add("nextCard", &MultiFolderCardItem::nextCard);
        t.add("previousCard", &MultiFolderCardItem::previousCard);
        t.add("flipCard", &MultiFolderCardItem::flipCard);
        t.add("toggleMemo", &MultiFolderCardItem::toggleMemo);
        t.add("toggleBookmark", &MultiFolderCardItem::toggleBookmark);
        t.add("playTTS", &MultiFolderCardItem::playTTS);
        t.add("playVoiceRecording", &MultiFolderCardItem::playVoiceRecording);
        t.add("removeFromList", &MultiFolderCardItem::removeFromList);
        t.add("refreshData", &MultiFolderCardItem::refreshData);
    }

private:
    // The card drawn, or null when the folder has none; a position left outside the cards by a change elsewhere
    // is brought back to the last card.
    Card* shownCard();
    void updateUI();
    void showEmpty();
    void showFolderName();
    CardFaceView face() const;
    const std::string& shownText(const Card& card) const { return showingFront ? card.front : card.back; }
    const std::string& shownLocale(const Card& card) const { return showingFront ? card.langF : card.langB; }
    const std::string& shownPhoto(const Card& card) const { return showingFront ? card.imageUriF : card.imageUriB; }
    const std::string& shownRecording(const Card& card) const {
        return showingFront ? card.recordingF : card.recordingB;
    }
    int cardCount() const;
    void setSpeechLocale(const Card& card) const;
};

} // namespace vendrel
