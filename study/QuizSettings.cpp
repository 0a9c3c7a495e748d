// QuizSettings: the folder rows of the quiz settings and what each control changes.
#include "study/QuizSettings.h"

#include "model/SaveData.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "study/TestManager.h"
#include "ui/animation/Tween.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/localisation/RtlText.h"

namespace vendrel {

void QuizSettings::awake() {
    // Only the fixed controls are connected here. The folder switches are subscribed row by row as
    // createFolderItem makes them.
    instance = this;
    if (switchToggleAllNone)
        switchToggleAllNone->ON_SWITCH.subscribe(this, &QuizSettings::onAllNoneToggle);
    if (switchToggleTestBookmarkedOnly)
        switchToggleTestBookmarkedOnly->ON_SWITCH.subscribe(this, &QuizSettings::onTestBookmarkedOnlyToggle);
    if (panelAnimationVertical)
        panelAnimationVertical->ON_CLOSE.subscribe(this, &QuizSettings::onPanelSwipeClose);
}

void QuizSettings::onDestroy() {
    // Each subscription of awake is undone, so a switch or panel that outlives this component does
    // not call into it.
    if (switchToggleAllNone)
        switchToggleAllNone->ON_SWITCH.unsubscribe(this, &QuizSettings::onAllNoneToggle);
    if (switchToggleTestBookmarkedOnly)
        switchToggleTestBookmarkedOnly->ON_SWITCH.unsubscribe(this, &QuizSettings::onTestBookmarkedOnlyToggle);
    if (panelAnimationVertical)
        panelAnimationVertical->ON_CLOSE.unsubscribe(this, &QuizSettings::onPanelSwipeClose);
    if (instance == this)
        instance = nullptr;
}

// A missing switch counts as off, which means all cards are eligible.
bool QuizSettings::testBookmarkedOnly() const {
    return switchToggleTestBookmarkedOnly && switchToggleTestBookmarkedOnly->state() == SwitchToggle::State::On;
}

void QuizSettings::createList() {
    for (const auto& row : list)
        if (row)
            row->destroy();
    // The three lists describe the same rows and are emptied together, before the test below, so a
    // missing template or save data leaves an empty list and not references to destroyed rows.
    list.clear();
    folderIds.clear();
    switches.clear();
    if (!SaveData::instance || !cloner.build || !rowParent)
        return;
    for (const FolderPtr& folder : SaveData::instance->folders)
        createFolderItem(*folder, 0);
}

// Adds the folder's row and then, by recursion, those of its subfolders, so a parent stands
// directly before its descendants. folderIds[i] belongs to list[i]; `switches` grows only for rows
// that have a toggle, so its indices match only if every row has one.
void QuizSettings::createFolderItem(const Folder& folder, int depth) {
    plat::GameObject& row = gameObject().scene().instantiate(cloner, rowParent.get());
    plat::RectTransform::of(row).setLocalScale({1, 1, 1});
    // Named by position so a scenario can reach a row; the folder's id is kept beside it.
    row.setName("folder " + std::to_string(list.size()));
    if (plat::GameObject* text = row.find("slider/Text"))
        if (auto* label = text->get<plat::Label>())
            label->setText(
                RtlText::runRTLSupport(folder.name.empty() ? LocalisationData::get("newFolder") : folder.name));
    // Shifts the slider instead of the row, which takes the text and the switch inside it along:
    // top folders start at 0, a folder two levels down at 2 * INDENT.
    if (plat::GameObject* slider = row.find("slider"))
        plat::RectTransform::of(*slider).setOffsetMin({float(depth) * INDENT, 0});
    list.emplace_back(&row);
    folderIds.push_back(folder.id);
    if (plat::GameObject* toggleObject = row.find("slider/switchToggle"))
        if (auto* toggle = toggleObject->get<SwitchToggle>()) {
            toggle->ON_SWITCH.subscribe(this, &QuizSettings::onSwitchUpdate);
            switches.emplace_back(toggle);
        }
    if (folder.subfolders)
        for (const FolderPtr& child : *folder.subfolders)
            createFolderItem(*child, depth + 1);
}

void QuizSettings::onAllNoneToggle(SwitchToggle& s) {
    // Copies the master switch's state to every row, subfolders included; the change is announced
    // after the loop, when all rows have it.
    for (const auto& toggle : switches)
        if (toggle)
            toggle->setState(s.state());
    ON_CHANGE.raise();
}

void QuizSettings::onTestBookmarkedOnlyToggle(SwitchToggle&) {
    // Nothing is stored here: testBookmarkedOnly reads the switch itself whenever it is asked.
    ON_CHANGE.raise();
}

void QuizSettings::onSwitchUpdate(SwitchToggle&) {
    ON_CHANGE.raise();
}

void QuizSettings::onQuestionNumberSet(plat::GameObject& go) {
    // The button's name is the value, so a button named "20" sets 20 questions. A name that is no
    // number, or one below 1, leaves count and highlight as they were and raises no change.
    const std::optional<int> count = plat::Numbers::parseInt(go.name());
    if (!count || *count < 1) {
        plat::Log::warning("Not a question count: " + go.name());
        return;
    }
    numberOfQuestions = *count;
    slideHighlight(numberHighlight.get(), go);
    ON_CHANGE.raise();
}

void QuizSettings::onQuestionOrderSet(plat::GameObject& go) {
    plat::Log::info(go.name());
    // Any name other than FRONT_ASKED means the back is asked.
    const bool frontAsked = go.name() == FRONT_ASKED;
    // Shared state that Quiz and QuizResults read directly. No ON_CHANGE follows, and the side
    // plays no part in how many questions QuizDraw can offer.
    TestManager::REVERSE_TEST_SIDE = !frontAsked;
    if (quizOrderzLabel)
        quizOrderzLabel->setText(LocalisationData::get(frontAsked ? "quizOrderFB" : "quizOrderBF"));
    slideHighlight(orderSideHighlight.get(), go);
}

void QuizSettings::onPanelSwipeClose(plat::GameObject& go) {
    // Compared by address, so the closing of some other panel does not remove the quiz.
    if (panelAnimationVertical && &go == &panelAnimationVertical->gameObject() && TestManager::instance)
        TestManager::instance->removeQuiz();
}

void QuizSettings::slideHighlight(plat::GameObject* highlight, const plat::GameObject& button) {
    if (!highlight)
        return;
    // A slide still running is dropped first; otherwise two tweens would pull the highlight
    // towards different buttons. The new one starts from wherever the highlight is now.
    Tween::removeExisting(*highlight);
    const float from = plat::RectTransform::of(*highlight).localPosition().x;
    // Both positions are local, so the highlight lands on the button only if the two share a
    // parent or their parents line up.
    const float to = plat::RectTransform::of(button).localPosition().x;
    highlight->add<Tween>().tween(HIGHLIGHT_STEPS, from, to, Tween::EXPO, Tween::LOCALX, Tween::NO_REVERSE);
}

} // namespace vendrel
