// TestManager: the quiz's life from the quiz button to its removal, and the draw of its questions.
#include "study/TestManager.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "model/SaveData.h"
#include "platform/gui/Button.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "study/Quiz.h"
#include "study/QuizResults.h"
#include "study/QuizSettings.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"
#include "ui/panels/PanelFade.h"

namespace vendrel {

// Carries one quiz from opening to removal. initQuiz builds the panels from the template and
// listens to the settings; each change rebuilds allowedFolders and maxQuestionCount, from which
// getRandomCards draws. takeDraw keeps a non-empty draw in answers and askQuestions hands that to
// Quiz, so a restart reuses answers while a new quiz draws again. Both the settings and the draw
// look folders up through SaveData, which moves its currentFolder. removeQuiz fades out and leaves
// the destruction to a delayed destroyQuiz.
void TestManager::awake() {
    instance = this;
    // Makes draws differ from run to run; a test that wants a fixed draw has to seed after this.
    random.seed(std::random_device{}());
}

void TestManager::onDestroy() {
    unsubscribeSettings();
    if (instance == this)
        instance = nullptr;
}

void TestManager::unsubscribeSettings() {
    if (QuizSettings::instance)
        QuizSettings::instance->ON_CHANGE.unsubscribe(this, &TestManager::onSettingsChange);
}

PanelFade* TestManager::fadeOf(const plat::Ref<plat::GameObject>& panel) const {
    return panel ? panel->get<PanelFade>() : nullptr;
}

void TestManager::initQuiz() {
    REVERSE_TEST_SIDE = false;
    plat::Scene& scene = gameObject().scene();
    const auto tpl = scene.resources().load<plat::Template>(TEMPLATE_NAME);
    plat::GameObject* canvas = scene.find("Canvas");
    // Tested before the old quiz is touched, so a failed opening leaves that one as it was.
    if (!tpl || !canvas)
        return;
    // A quiz still fading out from the last opening goes at once, so only one quiz answers to the instances.
    if (instantiatedQuiz) {
        // Done before the new quiz is instantiated, while QuizSettings::instance can still be the
        // old quiz's.
        unsubscribeSettings();
        // Also cancels the delayed call left by removeQuiz, which would otherwise destroy the new
        // quiz when its second is up.
        destroyQuiz();
    }
    plat::GameObject& quiz = scene.instantiate(*tpl, canvas);
    plat::RectTransform& rect = plat::RectTransform::of(quiz);
    rect.setLocalPosition({0, 0, 0});
    rect.setLocalScale({1, 1, 1});
    quiz.setName(std::string(QUIZ_NAME));
    // Sibling places only compare under one parent. With drawnAbove at place 3 the quiz goes to
    // place 4.
    if (drawnAbove && drawnAbove->parent() == canvas)
        quiz.setSiblingIndex(drawnAbove->siblingIndex() + 1);
    instantiatedQuiz = &quiz;
    settingsPanel = quiz.find("Panel test settings");
    quizPanel = quiz.find("Panel test quiz");
    resultsPanel = quiz.find("Panel test results");
    if (plat::GameObject* start = settingsPanel ? settingsPanel->find("Button start") : nullptr)
        if (auto* button = start->get<plat::Button>())
            button->onClick.subscribe(this, &TestManager::onShowQuiz);
    if (auto* fade = quiz.get<PanelFade>())
        fade->open();
    if (QuizSettings::instance)
        QuizSettings::instance->ON_CHANGE.subscribe(this, &TestManager::onSettingsChange);
    onShowSettings();
}

void TestManager::onShowSettings() {
    QuizSettings* settings = QuizSettings::instance;
    if (!settings)
        return;
    // The rows and switches must exist before onSettingsChange reads them; calling it directly
    // fills allowedFolders even if the user changes nothing.
    settings->createList();
    onSettingsChange();
    if (settings->panelAnimationVertical)
        settings->panelAnimationVertical->onOpen();
}

void TestManager::onSettingsChange() {
    QuizSettings* settings = QuizSettings::instance;
    if (!settings)
        return;
    allowedFolders.clear();
    // Each row is named by its folder's id and holds the switch of the same place.
    for (std::size_t i = 0; i < settings->switches.size() && i < settings->list.size(); ++i)
        if (settings->switches[i] && settings->list[i] && settings->switches[i]->state() == SwitchToggle::State::On)
            allowedFolders.push_back(settings->folderIds[i]);
    // The folders are looked up until they hold enough cards for the questions asked so far, which leaves the
    // working folder at the last one looked up.
    if (SaveData* data = SaveData::instance) {
        std::size_t cards = 0;
        for (const std::string& id : allowedFolders) {
            if (cards >= std::size_t(std::max(0, maxQuestionCount)))
                break;
            data->getFolderByGUID(id);
            if (data->currentFolder && data->currentFolder->cards)
                cards += data->currentFolder->cards->size();
        }
    }
    maxQuestionCount = settings->numberOfQuestions;
}

std::vector<QuizAnswer> TestManager::getRandomCards() {
    std::vector<QuizAnswer> drawn;
    SaveData* data = SaveData::instance;
    if (!data || allowedFolders.empty())
        return drawn;
    const bool bookmarkedOnly = QuizSettings::instance && QuizSettings::instance->testBookmarkedOnly();
    const int asked = std::max(0, maxQuestionCount);
    // The quiz is a uniform choice among the questions every folder offers; so the choice is made first, by
    // counts, and only the questions kept are drawn, each folder found in one walk of the tree.
    std::unordered_map<std::string_view, const Folder*> byId;
    const std::function<void(const vendrel::FolderList&)> index = [&](const vendrel::FolderList& folders) {
        for (const FolderPtr& folder : folders) {
            byId.try_emplace(folder->id, folder.get()); // the first in tree order, as a lookup finds it
            if (folder->subfolders)
                index(*folder->subfolders);
        }
    };
    index(data->folders);
    struct Source {
        const Folder* folder;
        int offered, kept = 0;
    };
    std::vector<Source> sources;
    int total = 0;
    for (const std::string& id : allowedFolders)
        if (const auto found = byId.find(id); found != byId.end())
            if (const int offered = QuizDraw::offered(*found->second, asked, bookmarkedOnly); offered > 0) {
                sources.push_back({found->second, offered});
                total += offered;
            }
    std::vector<int> picked = QuizDraw::pickDistinct(total, asked, random);
    std::sort(picked.begin(), picked.end());
    std::size_t at = 0;
    int first = 0; // of the source's questions among all
    for (Source& source : sources) {
        for (; at < picked.size() && picked[at] < first + source.offered; ++at)
            ++source.kept;
        first += source.offered;
        if (source.kept > 0)
            QuizDraw::addSomeQuestions(*source.folder, source.kept, source.offered, bookmarkedOnly, random, drawn);
    }
    std::shuffle(drawn.begin(), drawn.end(), random);
    data->getFolderByGUID(allowedFolders.back()); // the working folder is the last one switched on, as it was
    return drawn;
}

bool TestManager::takeDraw(std::vector<QuizAnswer> drawn) {
    if (drawn.empty()) {
        if (ErrorMessageUI::instance)
            ErrorMessageUI::instance->show(LocalisationData::get("quizNoCardsErr"), "");
        return false;
    }
    answers = std::move(drawn);
    // May be lower than maxQuestionCount when the folders hold too few cards.
    totalCardCount = int(answers.size());
    return true;
}

void TestManager::askQuestions() {
    if (Quiz::instance)
        Quiz::instance->setQuestions(answers);
    if (PanelFade* fade = fadeOf(quizPanel))
        fade->open();
}

void TestManager::onShowQuiz() {
    // Leaves before any panel changes, so the settings stay open behind the message.
    if (!takeDraw(getRandomCards()))
        return;
    askQuestions();
    if (QuizSettings::instance && QuizSettings::instance->panelAnimationVertical)
        QuizSettings::instance->panelAnimationVertical->closeWithoutEvent();
}

void TestManager::onRestartQuiz() {
    askQuestions();
    if (QuizResults::instance)
        QuizResults::instance->close();
}

void TestManager::onShowNewQuiz() {
    if (takeDraw(getRandomCards()))
        onRestartQuiz();
}

void TestManager::removeQuiz() {
    if (!instantiatedQuiz)
        return;
    // Stops at once, so a settings change during the fade no longer alters the folders or the
    // count.
    unsubscribeSettings();
    if (auto* fade = instantiatedQuiz->get<PanelFade>())
        fade->close();
    // Called by name, so destroyQuiz must stay in the method table. Until it runs instantiatedQuiz
    // remains set, which is how initQuiz notices a quiz still fading.
    invoke("destroyQuiz", REMOVE_DELAY);
}

void TestManager::destroyQuiz() {
    cancelInvoke("destroyQuiz");
    if (instantiatedQuiz)
        instantiatedQuiz->destroy();
    instantiatedQuiz = nullptr;
}

void TestManager::offerAdvertisement() {
    // The number lies from 0 up to but not including 1, so half the range passes. It comes from
    // the quiz's own generator and is taken even with no hook bound, so each offer shifts the
    // draws that follow.
    if (std::uniform_real_distribution<float>(0, 1)(random) >= 0.5f && hooks.showInterstitialAd)
        hooks.showInterstitialAd();
}

} // namespace vendrel
