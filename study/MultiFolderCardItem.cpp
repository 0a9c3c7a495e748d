// MultiFolderCardItem: moving through one viewer's folder and drawing its card.
#include "study/MultiFolderCardItem.h"

#include "media/RecordingPlayback.h"
#include "media/VoiceRecordingFiles.h"
#include "model/CardColourSettings.h"
#include "model/SaveData.h"
#include "platform/scene/Log.h"
#include "study/CardScrubberDetached.h"
#include "study/MultiFolderCardMode.h"
#include "study/TTSLanguageSelect.h"
#include "study/TTSManager.h"
#include "ui/localisation/FontManager.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/widgets/ButtonActiveColour.h"

namespace vendrel {
namespace {

// Steps through, flips and draws the cards of a single folder held by shared pointer. The moves
// change currentIndex and showingFront and then call updateUI, which gets its card from shownCard
// and passes the shown side's text, photo, recording and language on to the widgets. setup has to
// run first, as it supplies the folder and the manager and connects the position bar. refreshData
// later swaps the held folder for the record now in SaveData, or closes the viewer when there is
// none. Speech and voice playback go through single shared instances, so viewers affect one
// another there.
void setActive(const plat::Ref<plat::GameObject>& object, bool active) {
    if (object)
        object->setActive(active);
}

// The same record where it still stands in the tree, else the first folder with its lasting id.
FolderPtr findAgain(const FolderList& folders, const Folder& old) {
    // Kept aside while the walk goes on, because the very same record beats an earlier folder that
    // merely shares its id. If two folders carry one id and the second is the old record, the
    // second is returned.
    FolderPtr sameId;
    // Depth first in pre-order, so the first match by id is the one a lookup by id would find.
    std::vector<std::pair<const FolderList*, std::size_t>> stack{{&folders, 0}};
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next == list->size()) {
            stack.pop_back();
            continue;
        }
        // Moves on before going down, so the walk resumes at the next sibling once the subfolders
        // are popped. The emplace_back below may move the stack's storage, which leaves list and
        // next dangling; neither is used after it.
        const FolderPtr& folder = (*list)[next++];
        if (folder.get() == &old)
            return folder;
        // Without the empty check, a folder that has no lasting id would match the first other
        // folder that has none.
        if (!sameId && !old.staticID.empty() && folder->staticID == old.staticID)
            sameId = folder;
        if (folder->subfolders && !folder->subfolders->empty())
            stack.emplace_back(folder->subfolders.get(), 0);
    }
    return sameId;
}

} // namespace

CardFaceView MultiFolderCardItem::face() const {
    CardFaceView view;
    view.label = cardText;
    view.colorImage = cardBackgroundImage;
    view.photoImage = cardPhotoImage;
    view.photoLabel = cardPhotoText;
    view.captionImage = photoCaptionBg;
    return view;
}

int MultiFolderCardItem::cardCount() const {
    // A missing folder and a missing card list both count as 0, so callers need one test before
    // they index or take a remainder.
    return currentFolder && currentFolder->cards ? int(currentFolder->cards->size()) : 0;
}

void MultiFolderCardItem::showFolderName() {
    if (folderNameText && currentFolder)
        CardFaceView::setLabelText(
            folderNameText.get(),
            currentFolder->name.empty() ? LocalisationData::get("newFolder") : currentFolder->name, true);
}

void MultiFolderCardItem::setup(FolderPtr folder, MultiFolderCardMode* modeManager) {
    currentFolder = std::move(folder);
    manager = modeManager;
    if (currentFolder && !currentFolder->cards)
        currentFolder->cards = std::make_shared<CardList>();
    showFolderName();
    currentIndex = 0;
    showingFront = true;
    // The bar learns the card count before updateUI hands it a position.
    if (scrubber) {
        scrubber->setup(cardCount());
        scrubber->ON_SCRUBBER_MOVE.subscribe(this, &MultiFolderCardItem::onScrubberMove);
    }
    updateUI();
}

void MultiFolderCardItem::nextCard() {
    if (const int count = cardCount(); count > 0) {
        showingFront = true;
        // With 3 cards, position 2 goes to (2 + 1) % 3 = 0. The count test above also keeps the
        // remainder from dividing by zero.
        currentIndex = (currentIndex + 1) % count;
        updateUI();
    }
}

void MultiFolderCardItem::previousCard() {
    if (const int count = cardCount(); count > 0) {
        // With 3 cards, position 0 goes to 2. A stale position 7 becomes 6, which shownCard then
        // pulls back to 2 during the redraw.
        currentIndex = currentIndex <= 0 ? count - 1 : currentIndex - 1;
        showingFront = true;
        updateUI();
    }
}

void MultiFolderCardItem::flipCard() {
    showingFront = !showingFront;
    updateUI();
}

void MultiFolderCardItem::onScrubberMove(int index) {
    // Stored unchecked: updateUI reaches shownCard, which turns a position outside the cards into
    // the last one.
    currentIndex = index;
    showingFront = true;
    updateUI();
}

void MultiFolderCardItem::toggleMemo() {
    // The argument is evaluated before setActive can test the reference, so the panel needs its
    // own null test here.
    setActive(memoPanel, memoPanel && !memoPanel->activeSelf());
}

void MultiFolderCardItem::toggleBookmark() {
    Card* card = shownCard();
    if (!card)
        return;
    // The flag sits on the card record itself, so it changes even when there is no SaveData to
    // store it.
    card->bookmarked = !card->bookmarked;
    if (SaveData::instance) {
        SaveData::instance->changed(currentFolder);
        SaveData::instance->saveData();
    }
    if (bookmarkButton)
        bookmarkButton->setState(card->bookmarked ? ButtonActiveColour::State::Active
                                                  : ButtonActiveColour::State::Inactive);
}

void MultiFolderCardItem::setSpeechLocale(const Card& card) const {
    if (!TTSManager::instance)
        return;
    const std::string& locale = shownLocale(card);
    TTSManager::instance->setLocale(locale.empty() ? TTSLanguageSelect::getDefaultLanguage() : locale);
}

void MultiFolderCardItem::playTTS() {
    Card* card = shownCard();
    if (!card || !TTSManager::instance)
        return;
    // Set again although updateUI has done so: the speech manager is shared, and another viewer
    // may have been drawn since and left its own language there.
    setSpeechLocale(*card);
    TTSManager::instance->speechContent = shownText(*card);
    // A press during speech replaces the text and language but starts no second speech.
    if (!TTSManager::instance->isPlaying)
        TTSManager::instance->speak();
}

void MultiFolderCardItem::playVoiceRecording() {
    RecordingPlayback* voice = RecordingPlayback::instance;
    const Card* card = shownCard();
    if (!voice || !card)
        return;
    // The player is shared, so a press here also stops a recording started from another viewer; a
    // further press is then needed to play this one.
    if (voice->isPlayingVoiceMemo()) {
        voice->onStopRecording();
        return;
    }
    voice->setMode(showingFront ? RecordingPlayback::Mode::Front : RecordingPlayback::Mode::Back);
    voice->onPlayVoiceMemo(shownRecording(*card));
}

void MultiFolderCardItem::removeFromList() {
    if (manager)
        manager->removeFolderFromList(gameObject());
    else
        gameObject().destroy();
}

void MultiFolderCardItem::refreshData() {
    if (!currentFolder) {
        plat::Log::warning("Got null currentFolder");
        return;
    }
    // Without SaveData there is nothing to search, and the held folder is simply redrawn.
    if (SaveData::instance) {
        FolderPtr found = findAgain(SaveData::instance->folders, *currentFolder);
        if (!found) {
            // Deleted, or gone with a library that replaced this one: nothing is left to show.
            removeFromList();
            return;
        }
        // currentIndex and showingFront are kept, so the viewer stays at its place; if the new
        // record has fewer cards, shownCard corrects the position.
        currentFolder = std::move(found);
        if (!currentFolder->cards)
            currentFolder->cards = std::make_shared<CardList>();
    }
    showFolderName();
    if (scrubber)
        scrubber->setup(cardCount());
    updateUI();
}

Card* MultiFolderCardItem::shownCard() {
    const int count = cardCount();
    if (count == 0)
        return nullptr;
    // If a folder shrinks from 5 cards to 3 while position 4 is shown, the position becomes 2. The
    // correction is written back, which is why this method is not const.
    if (currentIndex < 0 || currentIndex >= count)
        currentIndex = count - 1;
    return (*currentFolder->cards)[std::size_t(currentIndex)].get();
}

void MultiFolderCardItem::showEmpty() {
    CardFaceView view = face();
    view.setText("");
    view.setPhotoCaption("");
    view.setPhotoUri("");
    setActive(memoButton, false);
    setActive(memoPanel, false);
    setActive(voiceRecButton, false);
}

void MultiFolderCardItem::updateUI() {
    const Card* card = shownCard();
    if (!card) {
        showEmpty();
        return;
    }
    CardFaceView view = face();
    if (CardColourSettings::instance) {
        const ColorSet& set = CardColourSettings::instance->colorSetFor(card->colorID);
        view.setColour(showingFront ? set.front : set.back);
    }
    const plat::Color ink = showingFront ? frontTextColour : backTextColour;
    for (const plat::Ref<plat::Label>& label : {cardText, cardPhotoText})
        if (label)
            label->color = ink;

    // The labels fix right-to-left text themselves, so they are handed the stored text.
    const std::string& text = shownText(*card);
    const std::string& photo = shownPhoto(*card);
    // The text goes to one of two places: the large label without a photo, the caption with one.
    // The other is emptied each time, or the previous card's text would stay visible.
    if (photo.empty()) {
        view.setText(text);
        view.setPhotoCaption("");
        view.setPhotoUri("");
    } else {
        view.setText("");
        view.setPhotoCaption(text);
        view.setImageFromSettings(photo);
    }

    CardFaceView::setLabelText(memoText.get(), card->memo, true);
    setActive(memoButton, !card->memo.empty());
    // An open memo panel stays open while stepping between cards that have memos, and closes on
    // reaching one that has none.
    if (card->memo.empty())
        setActive(memoPanel, false);
    if (bookmarkButton)
        bookmarkButton->setState(card->bookmarked ? ButtonActiveColour::State::Active
                                                  : ButtonActiveColour::State::Inactive);
    const std::string& recording = shownRecording(*card);
    // A stored recording name is not enough: the button also needs the file to exist on this
    // device.
    setActive(voiceRecButton, !recording.empty() && VoiceRecordingFiles::fileExists(recording));
    if (scrubber)
        scrubber->updateCursorPosition(currentIndex);
    // Flipping redraws too, so the speech language follows the side, from langF to langB.
    setSpeechLocale(*card);
}

} // namespace vendrel
