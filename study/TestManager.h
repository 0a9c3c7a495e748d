// TestManager: opens and closes the quiz, owns its questions and switches between its settings, questions and
// results.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "study/QuizAnswer.h"
#include "study/QuizDraw.h"

namespace vendrel {

class PanelFade;

class TestManager : public plat::Component {
public:
    static constexpr std::string_view TEMPLATE_NAME = "Prefabs/Panel quiz";
    static constexpr std::string_view QUIZ_NAME = "Panel quiz";
    static constexpr double REMOVE_DELAY = 1.0; // the fade-out of the quiz before it goes

    // Work that lives in folders above this one, bound by the scene; an unbound hook does nothing.
    struct Hooks {
        std::function<void()> showInterstitialAd;
    };

    static inline TestManager* instance = nullptr;
    // false: questions show fronts and options backs; true: the other way round. Every opening starts with false.
    static inline bool REVERSE_TEST_SIDE = false;

    // Scene value: the quiz is drawn right above this child of the canvas (the panels), so the message box and
    // the popups stay in front of it.
    plat::Ref<plat::GameObject> drawnAbove;

    plat::Ref<plat::GameObject> instantiatedQuiz;
    plat::Ref<plat::GameObject> settingsPanel, quizPanel, resultsPanel;
    std::vector<std::string> allowedFolders; // ids of the folders switched on, in list order
    int maxQuestionCount = 5;                // questions asked for
    int totalCardCount = 5;                  // questions drawn
    std::vector<QuizAnswer> answers;         // the questions in the order they are asked
    Hooks hooks;                             // scene value
    QuizDraw::Random random;                 // every draw and advertisement offer of the quiz; tests seed it

    // The quiz button: makes the quiz from its template over the canvas and opens its settings.
    void initQuiz();
    void onShowSettings();
    void onSettingsChange();
    // "Button start": draws and asks, or tells that there is nothing to ask and stays on the settings.
    void onShowQuiz();
    // From the results: the same questions and options again.
    void onRestartQuiz();
    // From the results: a new draw with the same settings; with nothing to ask the results stay.
    void onShowNewQuiz();
    // Fades the quiz out and destroys it once the fade is over.
    void removeQuiz();
    // The advertisement offer of the quiz: shown on an even chance.
    void offerAdvertisement();

    static void methods(plat::MethodTable<TestManager>& t) {
        t.add("initQuiz", &TestManager::initQuiz);
        t.add("removeQuiz", &TestManager::removeQuiz);
        t.add("destroyQuiz", &TestManager::destroyQuiz);
    }

protected:
    void awake() override;
    void onDestroy() override;

private:
    // The draw over the allowed folders with the current settings; empty when nothing can be asked.
    std::vector<QuizAnswer> getRandomCards();
    // Takes a non-empty draw as the quiz's questions; an empty one is told and changes nothing, so a restart still
    // replays the last quiz.
    bool takeDraw(std::vector<QuizAnswer> drawn);
    void askQuestions();
    void destroyQuiz();
    void unsubscribeSettings();
    PanelFade* fadeOf(const plat::Ref<plat::GameObject>& panel) const;
};

} // namespace vendrel
