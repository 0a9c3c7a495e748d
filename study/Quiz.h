// Quiz: the quiz's question panel: one question at a time with up to four options, each with its photo and voice
// memo, and the speech of the question.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "study/CardElementsSingular.h"
#include "study/QuizAnswer.h"
#include "ui/animation/GoToAndPlay.h"

namespace vendrel {

struct Card;

// Its parts are found among its children at creation: "Text num", "Text title" and the question card "Question"
// with "Text question", "Button speak" (with "Image flag", whose pictures are named by speech locale),
// "mask photo/Image photo" and "Button voice memo". Each option object holds "Text", "Text photo mode",
// "mask photo/Image photo" and "Button voice memo".
class Quiz : public plat::Component {
public:
    // A question with a photo keeps its text below this height of the card (a fraction), under the photo's frame.
    static constexpr float TEXT_TOP_BESIDE_PHOTO = 0.5f;

    static inline Quiz* instance = nullptr;

    std::array<plat::Ref<plat::GameObject>, 4> answerObjects; // scene value: option i reports position i

    std::vector<QuizAnswer> answers;
    int questionsIndex = 0;
    std::vector<int> answersGiven; // the option position chosen for each question

    plat::Ref<plat::Label> questionLabel, numLabel, titleLabel;
    plat::Ref<plat::GameObject> buttonSpeak, buttonVoiceMemoQuestion;
    plat::Ref<GoToAndPlay> buttonSpeakFlagIcon;
    plat::Ref<CardElementsSingular> imagePhoto;

    void setQuestions(const std::vector<QuizAnswer>& a);
    void onAnswerReceieved(int i);
    void onSpeakPress();
    void onVoiceMemoPress();
    void onAnswerVoiceMemoPress(int answerCardIndex);

    // Whether an advertisement is offered once `answered` of `total` questions are answered and more remain.
    static bool offersAdvertisementAfter(int answered, int total);

protected:
    void awake() override;
    void onDestroy() override;

private:
    // False when the question's cards went since the draw (the library was read again).
    bool showQuestion();
    // Shows the question at questionsIndex or the first after it that can still be shown; false when none is left.
    bool showFromCurrent();
    // After the last question: the results.
    void finish();
    void showOption(plat::GameObject& option, const Card& card, int cardIndex);
    void setLanguage(const std::string& languageID, const std::string& speechContent);
    void callAdChange();
    std::string countText() const;
};

} // namespace vendrel
