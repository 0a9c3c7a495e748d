// QuizResults: the quiz's results sheet: every question right or wrong with its answers and a bookmark, and close,
// restart and a new quiz.
#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "study/QuizAnswer.h"
#include "ui/panels/PanelAnimationVertical.h"

namespace vendrel {

// A row holds "Text number", "Button bookmark" (with a ButtonActiveColour), "text object layout/left/Text question",
// "text object layout/right/Text answer", "text object layout/right/Text answer given" and "Image right or wrong"
// (a GoToAndPlay: picture 1 right, 0 wrong).
class QuizResults : public plat::Component {
public:
    static constexpr const char* BOOKMARK_PREFIX = "Button bookmark ";

    static inline QuizResults* instance = nullptr;

    plat::Template resultCloner;           // scene value
    plat::Ref<plat::GameObject> rowParent; // scene value: inside a scroll view
    std::vector<QuizAnswer> answers;
    std::vector<plat::Ref<plat::GameObject>> list;

    void setResults(const std::vector<QuizAnswer>& questions, const std::vector<int>& resultInts);
    void onBookMarkPress(plat::GameObject& go);
    void onClosePress();
    void onRestartQuizPress();
    void onNewQuizPress();
    void onPanelSwipeClose(plat::GameObject& go);
    void open();
    void close();
    void incrementAdCounter();

protected:
    void awake() override;
    void onDestroy() override;

private:
    plat::Ref<PanelAnimationVertical> panelAnimationVertical;
};

} // namespace vendrel
