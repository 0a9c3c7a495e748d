// Quiz: showing a question, taking the answer, moving on to the results.
#include "study/Quiz.h"

#include <algorithm>

#include "media/RecordingPlayback.h"
#include "model/SaveData.h"
#include "platform/gui/Button.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Log.h"
#include "study/QuizResults.h"
#include "study/TTSManager.h"
#include "study/TestManager.h"
#include "ui/localisation/RtlText.h"
#include "ui/panels/PanelFade.h"

namespace vendrel {
namespace {

// Null both when no object stands at the path and when the object lacks a T, so every part of the
// panel is optional and its users test the pointer before touching it.
template <class T> T* partAt(const plat::GameObject& root, std::string_view path) {
    plat::GameObject* object = root.find(path);
    return object ? object->get<T>() : nullptr;
}

void setLabel(plat::Label* label, const std::string& text) {
    if (label)
        label->setText(text);
}

// The card of the working folder at that index; null when the folder changed since the draw.
const Card* workingCard(int index) {
    // Looks only in SaveData's current folder. The caller must first have made the question's
    // folder current, as showQuestion does, or the index picks a card of another folder.
    const SaveData* data = SaveData::instance;
    const Folder* folder = data ? data->currentFolder.get() : nullptr;
    // The sign test has to come before the cast: -1 turned into a size_t would be a huge number.
    if (!folder || !folder->cards || index < 0 || std::size_t(index) >= folder->cards->size())
        return nullptr;
    return (*folder->cards)[std::size_t(index)].get();
}

// Read afresh at every use rather than kept per quiz, so texts, photos, recordings and language of
// one question agree only while the flag stays unchanged.
bool reversed() {
    return TestManager::REVERSE_TEST_SIDE;
}
// These pairs mirror each other: whatever side the question takes, the option takes the other.
// With the flag off, a card "dog" / "Hund" asks "dog" and offers "Hund"; with it on, the two swap.
const std::string& questionText(const Card& c) {
    return reversed() ? c.back : c.front;
}
const std::string& optionText(const Card& c) {
    return reversed() ? c.front : c.back;
}
const std::string& questionPhoto(const Card& c) {
    return reversed() ? c.imageUriB : c.imageUriF;
}
const std::string& optionPhoto(const Card& c) {
    return reversed() ? c.imageUriF : c.imageUriB;
}
const std::string& questionRecording(const Card& c) {
    return reversed() ? c.recordingB : c.recordingF;
}
const std::string& optionRecording(const Card& c) {
    return reversed() ? c.recordingF : c.recordingB;
}

// An empty file name still switches the playback mode but starts nothing.
void playMemo(bool back, const std::string& fileName) {
    RecordingPlayback* voice = RecordingPlayback::instance;
    if (!voice)
        return;
    voice->setMode(back ? RecordingPlayback::Mode::Back : RecordingPlayback::Mode::Front);
    if (!fileName.empty())
        voice->onPlayVoiceMemo(fileName);
}

} // namespace

void Quiz::awake() {
    instance = this;
    const plat::GameObject& self = gameObject();
    questionLabel = partAt<plat::Label>(self, "Question/Text question");
    numLabel = partAt<plat::Label>(self, "Text num");
    titleLabel = partAt<plat::Label>(self, "Text title");
    buttonSpeak = self.find("Question/Button speak");
    buttonSpeakFlagIcon = partAt<GoToAndPlay>(self, "Question/Button speak/Image flag");
    imagePhoto = partAt<CardElementsSingular>(self, "Question/mask photo/Image photo");
    buttonVoiceMemoQuestion = self.find("Question/Button voice memo");
    // The question's two buttons are fixed objects, so they are subscribed once here; the options'
    // memo buttons are bound again for each question in showOption.
    if (auto* speak = buttonSpeak ? buttonSpeak->get<plat::Button>() : nullptr)
        speak->onClick.subscribe(this, &Quiz::onSpeakPress);
    if (auto* memo = buttonVoiceMemoQuestion ? buttonVoiceMemoQuestion->get<plat::Button>() : nullptr)
        memo->onClick.subscribe(this, &Quiz::onVoiceMemoPress);
}

void Quiz::onDestroy() {
    // Clears the pointer only if it is still this object, so a Quiz that woke later and took the
    // place keeps it.
    if (instance == this)
        instance = nullptr;
}

// Counts from 1, so index 0 of 10 questions reads "1/10". Questions passed over because their
// cards are gone still count in both numbers.
std::string Quiz::countText() const {
    return std::to_string(questionsIndex + 1) + "/" + std::to_string(answers.size());
}

void Quiz::setQuestions(const std::vector<QuizAnswer>& a) {
    answers = a;
    // One entry per question, so the results can pair the two lists by index. A question that is
    // passed over keeps the 0.
    answersGiven.assign(answers.size(), 0);
    questionsIndex = 0;
    // False at once for an empty list or when no question has its card any more; the panel then
    // goes straight to the results.
    if (!showFromCurrent()) {
        finish();
        return;
    }
    setLabel(numLabel.get(), countText());
}

bool Quiz::showFromCurrent() {
    // showQuestion reads questionsIndex itself, so the member is the loop counter. It stays on the
    // question shown, or ends at answers.size() when none could be.
    for (; std::size_t(questionsIndex) < answers.size(); ++questionsIndex)
        if (showQuestion())
            return true;
    return false;
}

void Quiz::finish() {
    if (auto* fade = gameObject().get<PanelFade>())
        fade->close();
    if (QuizResults::instance)
        QuizResults::instance->setResults(answers, answersGiven);
    // Reset only after the results have been handed over; `answers` and `answersGiven` stay filled
    // until the next setQuestions.
    questionsIndex = 0;
}

bool Quiz::showQuestion() {
    if (questionsIndex < 0 || std::size_t(questionsIndex) >= answers.size())
        return false;
    const QuizAnswer& q = answers[std::size_t(questionsIndex)];
    SaveData* data = SaveData::instance;
    if (data)
        data->getFolderByGUID(q.folderGUID);
    const Card* card = workingCard(q.correctAnswer);
    if (!card) {
        plat::Log::error("Error retrieving folder");
        return false;
    }
    // A card was found, so `data` and its current folder are not null: workingCard returns null
    // without either.
    setLabel(titleLabel.get(), RtlText::runRTLSupport(data->currentFolder->name));
    setLabel(questionLabel.get(), RtlText::runRTLSupport(questionText(*card)));
    // The top anchor is set in both cases because the same label serves every question: 1 gives
    // the text the full height again after a question that had a photo and left it at 0.5.
    if (questionLabel)
        plat::RectTransform::of(questionLabel->gameObject())
            .setAnchorMax({1, questionPhoto(*card).empty() ? 1 : TEXT_TOP_BESIDE_PHOTO});
    if (imagePhoto)
        imagePhoto->setImageFromSettings(questionPhoto(*card));
    if (buttonVoiceMemoQuestion)
        buttonVoiceMemoQuestion->setActive(!questionRecording(*card).empty());

    // All options are hidden first and showOption turns on those in use, so a question with two
    // options does not keep the third and fourth of the one before.
    for (const auto& option : answerObjects)
        if (option)
            option->setActive(false);
    // The object's place is the option's position in `q.answers`, which is what an answer reports.
    // An option whose card is gone leaves its place hidden; moving the others up would make them
    // report wrong positions.
    for (std::size_t i = 0; i < q.answers.size() && i < answerObjects.size(); ++i) {
        const Card* optionCard = workingCard(q.answers[i]);
        if (optionCard && answerObjects[i])
            showOption(*answerObjects[i], *optionCard, q.answers[i]);
    }
    setLanguage(reversed() ? card->langB : card->langF, questionText(*card));
    return true;
}

// Fills both labels on every call, one of them with an empty text, because the option object may
// still carry the caption or plain text of an earlier question.
void Quiz::showOption(plat::GameObject& option, const Card& card, int cardIndex) {
    const std::string text = RtlText::runRTLSupport(optionText(card));
    const bool withPhoto = !optionPhoto(card).empty();
    // With a photo the text becomes its caption.
    setLabel(partAt<plat::Label>(option, "Text"), withPhoto ? "" : text);
    setLabel(partAt<plat::Label>(option, "Text photo mode"), withPhoto ? text : "");
    if (auto* photo = partAt<CardElementsSingular>(option, "mask photo/Image photo"))
        photo->setImageFromSettings(optionPhoto(card));
    option.setActive(true);
    if (plat::GameObject* memo = option.find("Button voice memo")) {
        if (auto* button = memo->get<plat::Button>()) {
            // Option objects are reused from question to question. Without the clear, one press
            // would also run the handlers of earlier questions and ask for their cards' memos. It
            // also drops any other subscriber of this button.
            button->onClick.clear();
            // The card index is captured by value, as the parameter is gone when the button is
            // pressed.
            button->onClick.subscribe(this, [this, cardIndex] { onAnswerVoiceMemoPress(cardIndex); });
        }
        memo->setActive(!optionRecording(card).empty());
    }
}

// The speak button appears only if the card side has a language and a text, the flag icon has a
// picture named after that language, and a TTSManager exists; in every other case it is hidden.
void Quiz::setLanguage(const std::string& languageID, const std::string& speechContent) {
    bool shown = false;
    if (!languageID.empty() && !speechContent.empty() && buttonSpeakFlagIcon) {
        const auto& sprites = buttonSpeakFlagIcon->sprites;
        // The names of the flag pictures serve as the list of languages offered: a locale without
        // a picture gets a warning and no speech button.
        const bool known = std::any_of(sprites.begin(), sprites.end(),
                                       [&](const auto& sprite) { return sprite && sprite->name == languageID; });
        if (!known)
            plat::Log::warning("null flag sprite");
        if (known && TTSManager::instance) {
            buttonSpeakFlagIcon->setIndexByName(languageID);
            // Text and locale are left with the TTSManager here, so onSpeakPress only has to start
            // the speech.
            TTSManager::instance->speechContent = speechContent;
            TTSManager::instance->setLocale(languageID);
            shown = true;
        }
    }
    if (buttonSpeak)
        buttonSpeak->setActive(shown);
}

void Quiz::onAnswerReceieved(int i) {
    if (questionsIndex < 0 || std::size_t(questionsIndex) >= answers.size())
        return;
    // Only a shown option can be chosen, so the results can always read the choice.
    if (i < 0 || std::size_t(i) >= answers[std::size_t(questionsIndex)].answers.size())
        return;
    // Stores the position among the options, not a card index; QuizResults compares it with
    // correctAnswerIndex.
    answersGiven[std::size_t(questionsIndex)] = i;
    ++questionsIndex;
    // The index has already moved on, so it equals the number of questions behind the user, and
    // the offer comes before the next question is put up.
    if (offersAdvertisementAfter(questionsIndex, int(answers.size())))
        callAdChange();
    if (!showFromCurrent()) {
        finish();
        return;
    }
    setLabel(numLabel.get(), countText());
}

bool Quiz::offersAdvertisementAfter(int answered, int total) {
    // Rules out an offer when no question remains, so 29 of 29 gives false and 29 of 30 gives
    // true.
    if (answered >= total)
        return false;
    // The first stop asks for at least two remaining questions: 14 of 15 gives false, 14 of 16
    // true. The others need just one more.
    return (answered == 14 && total >= 16) || answered == 29 || answered == 49 || answered == 69;
}

void Quiz::callAdChange() {
    if (TestManager::instance)
        TestManager::instance->offerAdvertisement();
}

void Quiz::onSpeakPress() {
    plat::Log::info("Speak");
    if (TTSManager::instance)
        TTSManager::instance->speak();
}

void Quiz::onVoiceMemoPress() {
    if (questionsIndex < 0 || std::size_t(questionsIndex) >= answers.size())
        return;
    // Relies on the folder that showQuestion made current still being current.
    if (const Card* card = workingCard(answers[std::size_t(questionsIndex)].correctAnswer))
        playMemo(reversed(), questionRecording(*card));
}

void Quiz::onAnswerVoiceMemoPress(int answerCardIndex) {
    // Options show the side opposite to the question, hence the negated flag: in a normal test the
    // option's memo is the back recording and plays in Back mode.
    if (const Card* card = workingCard(answerCardIndex))
        playMemo(!reversed(), optionRecording(*card));
}

} // namespace vendrel
