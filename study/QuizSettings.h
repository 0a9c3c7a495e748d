// QuizSettings: the quiz's settings sheet: a switch per folder, all or none, bookmarked only, the number of
// questions and the side that is asked.
#pragma once
#include <vector>

#include "model/Folder.h"
#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "ui/panels/PanelAnimationVertical.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {

// Nothing is stored: every opening starts with five questions, the fronts asked and the switches as the rows make
// them.
class QuizSettings : public plat::Component {
public:
    static constexpr float INDENT = 30;                       // per level of the folder tree
    static constexpr int HIGHLIGHT_STEPS = 30;                // frames of a highlight's slide
    static constexpr const char* FRONT_ASKED = "back<>front"; // the side button that asks fronts

    static inline QuizSettings* instance = nullptr;

    // Scene values: a row holds "slider/Text" and "slider/switchToggle"; rows go under rowParent.
    plat::Template cloner;
    plat::Ref<plat::GameObject> rowParent;
    plat::Ref<SwitchToggle> switchToggleAllNone, switchToggleTestBookmarkedOnly;
    plat::Ref<PanelAnimationVertical> panelAnimationVertical;
    plat::Ref<plat::GameObject> numberHighlight, orderSideHighlight;
    plat::Ref<plat::Label> quizOrderzLabel;

    std::vector<plat::Ref<plat::GameObject>> list; // the folder rows, named "folder 0", "folder 1", ... in order
    std::vector<std::string> folderIds;            // the run-time id of each row's folder, in row order
    std::vector<plat::Ref<SwitchToggle>> switches; // their switches, in row order
    int numberOfQuestions = 5;

    plat::Event<> ON_CHANGE;

    bool testBookmarkedOnly() const;
    // Rows for every folder of the library, depth first, each indented by its depth.
    void createList();
    void refresh() { createList(); }
    void onAllNoneToggle(SwitchToggle& s);
    void onTestBookmarkedOnlyToggle(SwitchToggle& s);
    void onSwitchUpdate(SwitchToggle& s);
    // The question-count buttons are named by their count.
    void onQuestionNumberSet(plat::GameObject& go);
    void onQuestionOrderSet(plat::GameObject& go);
    void onPanelSwipeClose(plat::GameObject& go);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void createFolderItem(const Folder& folder, int depth);
    static void slideHighlight(plat::GameObject* highlight, const plat::GameObject& button);
};

} // namespace vendrel
