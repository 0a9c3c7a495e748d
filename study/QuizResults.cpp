// QuizResults: the rows of the results, the bookmark toggle and the way out of the results.
#include "study/QuizResults.h"

#include <string>

#include "model/SaveData.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "study/TestManager.h"
#include "ui/animation/GoToAndPlay.h"
#include "ui/localisation/RtlText.h"
#include "ui/widgets/ButtonActiveColour.h"

namespace vendrel {
namespace {

constexpr int PICTURE_RIGHT = 1, PICTURE_WRONG = 0;

// A row without that object or without a label on it is passed over silently, so a template may
// leave parts out.
void setLabel(const plat::GameObject& row, std::string_view path, const std::string& text) {
    if (plat::GameObject* object = row.find(path))
        if (auto* label = object->get<plat::Label>())
            label->setText(text);
}

// The card at that index of the folder the question's id names (which becomes the working folder); null when the
// folder or the card has gone since the draw.
Card* questionCard(const QuizAnswer& question, int option) {
    SaveData* data = SaveData::instance;
    // `option` is a position among the question's options, not a card index. With answers {7, 2,
    // 5}, option 1 leads to card 2 of the folder.
    if (!data || option < 0 || std::size_t(option) >= question.answers.size())
        return nullptr;
    // Changes the current folder as a side effect, so the folder pointer must be read after this
    // call, and whoever saves afterwards saves this folder.
    data->getFolderByGUID(question.folderGUID);
    const Folder* folder = data->currentFolder.get();
    const int index = question.answers[std::size_t(option)];
    if (!folder || !folder->cards || index < 0 || std::size_t(index) >= folder->cards->size())
        return nullptr;
    // Points into the folder itself, so a change to the card is a change to the library's data.
    // Callers look the card up anew each time instead of keeping the pointer.
    return (*folder->cards)[std::size_t(index)].get();
}

} // namespace

void QuizResults::awake() {
    instance = this;
    panelAnimationVertical = gameObject().get<PanelAnimationVertical>();
    // A swipe that closes the sheet arrives through this event and is then treated like the close
    // button.
    if (panelAnimationVertical)
        panelAnimationVertical->ON_CLOSE.subscribe(this, &QuizResults::onPanelSwipeClose);
}

void QuizResults::onDestroy() {
    // Undoes the subscription of awake, so a panel component that outlives this one does not call
    // into it.
    if (panelAnimationVertical)
        panelAnimationVertical->ON_CLOSE.unsubscribe(this, &QuizResults::onPanelSwipeClose);
    if (instance == this)
        instance = nullptr;
}

void QuizResults::setResults(const std::vector<QuizAnswer>& questions, const std::vector<int>& resultInts) {
    // The old rows go before any new one is made, so results shown again after another quiz do not
    // pile up. A row that is already gone is an empty reference and is skipped.
    for (const auto& row : list)
        if (row)
            row->destroy();
    list.clear();
    plat::Log::info("RESET!!!!");
    if (rowParent)
        if (plat::ScrollRect* scroll = rowParent->getInParent<plat::ScrollRect>())
            scroll->setVerticalNormalizedPosition(1);
    // Kept as a copy because the bookmark buttons refer to questions by index long after this call
    // returns.
    answers = questions;
    const bool reversed = TestManager::REVERSE_TEST_SIDE;
    // Ends at the shorter of the two lists. Without a row parent no rows are made, but the sheet
    // still opens.
    for (std::size_t p = 0; p < answers.size() && rowParent && resultInts.size() > p; ++p) {
        const QuizAnswer& question = answers[p];
        // The correct card and the chosen one are found by the same lookup; for a right answer
        // both pointers are the same card.
        const Card* correct = questionCard(question, question.correctAnswerIndex);
        const Card* given = questionCard(question, resultInts[p]);
        // A question whose cards went meanwhile (the library was read again) has no row; the others still show.
        if (!correct || !given) {
            plat::Log::error("Error retreiving folder:setResults");
            continue;
        }
        plat::GameObject& row = gameObject().scene().instantiate(resultCloner, rowParent.get());
        plat::RectTransform::of(row).setLocalScale({1, 1, 1});
        // Numbered by question, not by row: if the second of three questions has lost its cards,
        // the rows read 1 and 3.
        row.setName("result " + std::to_string(p + 1));
        list.emplace_back(&row);
        setLabel(row, "Text number", std::to_string(p + 1));
        if (plat::GameObject* bookmark = row.find("Button bookmark")) {
            if (auto* colour = bookmark->get<ButtonActiveColour>())
                colour->setState(correct->bookmarked ? ButtonActiveColour::State::Active
                                                     : ButtonActiveColour::State::Inactive);
            // The name carries the question's index to onBookMarkPress, so the first row's button
            // becomes "Button bookmark 0". It must be the index into `answers` and not into
            // `list`, which is shorter when a question was skipped.
            bookmark->setName(BOOKMARK_PREFIX + std::to_string(p));
        }
        setLabel(row, "text object layout/left/Text question",
                 RtlText::runRTLSupport(reversed ? correct->back : correct->front));
        setLabel(row, "text object layout/right/Text answer",
                 RtlText::runRTLSupport(reversed ? correct->front : correct->back));
        // Comparing positions is enough, since the options of a drawn question are distinct cards.
        const bool right = resultInts[p] == question.correctAnswerIndex;
        if (plat::GameObject* mark = row.find("Image right or wrong"))
            if (auto* picture = mark->get<GoToAndPlay>())
                picture->setIndex(right ? PICTURE_RIGHT : PICTURE_WRONG);
        setLabel(row, "text object layout/right/Text answer given",
                 right ? "" : RtlText::runRTLSupport(reversed ? given->front : given->back));
        // Only wrong rows are changed; the template's layout has to be the one for a right answer.
        if (!right)
            if (plat::GameObject* answer = row.find("text object layout/right/Text answer")) {
                // The right answer moves up to make room for the one given below it.
                plat::RectTransform::of(*answer).setAnchorMin({0, 0.5f});
                if (auto* label = answer->get<plat::Label>())
                    label->lineSpacing = 0.7f;
            }
    }
    open();
}

// Finds the question from the button's name, flips the bookmark on its card, recolours the button
// and saves the folder. The button must therefore keep the name setResults gave it.
void QuizResults::onBookMarkPress(plat::GameObject& go) {
    const std::string& name = go.name();
    const std::string_view prefix = BOOKMARK_PREFIX;
    // "Button bookmark 4" gives 4. A name without the prefix, or with something after it that is
    // no number, gives no value and the press is ignored.
    const std::optional<int> p =
        name.starts_with(prefix) ? plat::Numbers::parseInt(std::string_view(name).substr(prefix.size())) : std::nullopt;
    if (!p || *p < 0 || std::size_t(*p) >= answers.size())
        return;
    Card* card = questionCard(answers[std::size_t(*p)], answers[std::size_t(*p)].correctAnswerIndex);
    if (!card) {
        plat::Log::error("Error retrieving folder:onBookMarkPress");
        return;
    }
    // Flips the card's present state rather than the button's colour, so the model decides and the
    // button follows it.
    card->bookmarked = !card->bookmarked;
    if (auto* colour = go.get<ButtonActiveColour>())
        colour->setStateByBoolean(card->bookmarked);
    SaveData::instance->saveWorkingFolder(); // the question's folder, which questionCard looked up
}

// Serves both the close button and the swipe. An ON_CLOSE raised by close() would lead through
// onPanelSwipeClose back into this method, which is why the panel is closed without the event.
void QuizResults::onClosePress() {
    close();
    incrementAdCounter();
    if (TestManager::instance)
        TestManager::instance->removeQuiz();
}

// Does not close the sheet here: the restart, like the new quiz below, is left to TestManager, and
// the advertisement is offered after that call.
void QuizResults::onRestartQuizPress() {
    if (TestManager::instance)
        TestManager::instance->onRestartQuiz();
    incrementAdCounter();
}

void QuizResults::onNewQuizPress() {
    if (TestManager::instance)
        TestManager::instance->onShowNewQuiz();
    incrementAdCounter();
}

void QuizResults::onPanelSwipeClose(plat::GameObject& go) {
    // Compared by address, so only the sheet's own panel counts even if another object has the
    // same name. Without a panel `own` is null and nothing matches.
    const plat::GameObject* own = panelAnimationVertical ? &panelAnimationVertical->gameObject() : nullptr;
    plat::Log::info(go.name() + ", " + (own ? own->name() : std::string("null")));
    if (&go == own)
        onClosePress();
}

void QuizResults::open() {
    if (panelAnimationVertical)
        panelAnimationVertical->onOpen();
}

void QuizResults::close() {
    if (panelAnimationVertical)
        panelAnimationVertical->closeWithoutEvent();
}

// Keeps no count of its own; each way out of the results passes through here to TestManager, which
// handles the offer.
void QuizResults::incrementAdCounter() {
    if (TestManager::instance)
        TestManager::instance->offerAdvertisement();
}

} // namespace vendrel
