// The quiz as a person uses it: choosing folders and settings, answering, the results with their bookmarks, and
// the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "editor/VoiceRecorder.h"
#include "editor/VoiceRecordingManager.h"
#include "model/SaveData.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/media/WavFile.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "study/Quiz.h"
#include "study/QuizResults.h"
#include "study/QuizSettings.h"
#include "study/TTSManager.h"
#include "study/TestManager.h"
#include "testing/Harness.h"
#include "ui/theme/Theme.h"
#include "tests/support/FakeAudioDevices.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/panels/PanelAnimationVertical.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

// Object paths in the scene. The root has no trailing slash because it is also looked up by
// itself, while the others end in one so that a child's name can be appended directly.
const std::string quizRoot = "Canvas/Panel quiz";
const std::string settings = quizRoot + "/Panel test settings/";
const std::string questions = quizRoot + "/Panel test quiz/";
const std::string results = quizRoot + "/Panel test results/";
const std::string resultRows = results + "Results/Scroll View/Viewport/Content/";

// "Animals" (8 cards, the first bookmarked) holds "Birds" (3 cards); "Numbers" has 20 cards, "Empty" none.
std::string library() {
    // Builds one folder's JSON card list, with a comma before every card but the first. A card's
    // number is also its index in the folder: cards("bird", 3) gives fronts bird0 to bird2 with
    // backs bird-back0 to bird-back2. Only the prefix "cat" yields a bookmark, on cat0.
    const auto cards = [](const std::string& prefix, int count) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += std::string(i ? "," : "") + R"({"front":")" + prefix + std::to_string(i) + R"(","back":")" +
                    prefix + "-back" + std::to_string(i) + R"(","bookmarked":")" +
                    (i == 0 && prefix == "cat" ? "True" : "False") + R"("})";
        return "[" + list + "]";
    };
    // Birds is nested inside Animals, so the top-level indices are 0 Animals, 1 Numbers and 2
    // Empty, while the settings list also has a row for Birds. An index into the library's folders
    // is therefore not a row number.
    return R"({"folders":[{"name":"Animals","staticID":"a","cards":)" + cards("cat", 8) +
           R"(,"subfolders":[{"name":"Birds","staticID":"b","cards":)" + cards("bird", 3) +
           R"(}]},{"name":"Numbers","staticID":"n","cards":)" + cards("n", 20) +
           R"(},{"name":"Empty","staticID":"e","cards":[]}]})";
}

// Runs the whole app on the small library above and drives it through taps. The usual order is
// open(), then settings, then start(), then answer() until the results appear. The helpers read
// live singletons such as QuizSettings::instance and Quiz::instance, so each may be used only once
// its panel exists. The long steps after a tap give animations time to finish before anything is
// checked.
class QuizUse : public ::testing::Test {
protected:
    QuizUse() { app.step(10); }

    void open() {
        app.tap("Canvas/Panels/Panel folders/Title bar/Button quiz");
        app.step(60);
    }
    // A tap on a switch, then past the lock every switch takes after a change.
    void flip(const std::string& path) {
        app.tap(path);
        app.step(60);
    }
    // The switch of the folder's row, found by the folder's id beside the rows.
    std::string rowSwitch(const Folder& folder) const {
        // A row's number is the position of its folder's id in folderIds, so Numbers gets "folder
        // 2" although it is top-level folder 1. An id that isn't listed would give the number one
        // past the last row, which names no row.
        const QuizSettings& s = *QuizSettings::instance;
        const auto at = std::find(s.folderIds.begin(), s.folderIds.end(), folder.id);
        return settings + "Folders/Scroll View/Viewport/Content/folder " + std::to_string(at - s.folderIds.begin()) +
               "/slider/switchToggle";
    }
    // Leaves only the named top-level folders switched on.
    void onlyFolders(std::initializer_list<std::size_t> indices) {
        // Relies on every switch still being on, as it is just after open(): one tap on the "all"
        // switch then turns everything off, and each named folder is flipped back on. Subfolders
        // stay off, so {0} means the 8 cards of Animals without Birds.
        flip(settings + "all folders/switchToggle all");
        for (const std::size_t i : indices)
            flip(rowSwitch(*SaveData::instance->folders[i]));
    }
    void start() {
        app.tap(settings + "Button start");
        app.step(60);
    }
    // Refers into the quiz's own list, so the result must not be used after that list is replaced.
    // Throws if the current index is past the last question.
    const QuizAnswer& shown() const { return Quiz::instance->answers.at(std::size_t(Quiz::instance->questionsIndex)); }
    void answer(bool right) {
        const QuizAnswer& q = shown();
        // The wrong pick is the option after the right one, wrapping at the end: with 4 options
        // and the right one at 3, (3 + 1) % 4 gives 0. Buttons are numbered from 1, so that taps
        // "Button (1)".
        const int pick = right ? q.correctAnswerIndex : (q.correctAnswerIndex + 1) % int(q.answers.size());
        app.tap(questions + "Button (" + std::to_string(pick + 1) + ")");
        app.step(2);
    }
    // The index is a card's place in its folder, as held in correctAnswer and in the entries of
    // answers; correctAnswerIndex is a position among the options and doesn't belong here. The
    // lookup works by making the question's folder the current one, a side effect that callers can
    // see in SaveData.
    const Card& card(const QuizAnswer& q, int index) const {
        SaveData::instance->getFolderByGUID(q.folderGUID);
        return *SaveData::instance->currentFolder->cards->at(std::size_t(index));
    }
    std::string message() const { return app.text("Canvas/Message box/container/Text message"); }
    bool sheetOpen(const std::string& path) const {
        return app.find(path).get<PanelAnimationVertical>()->state == PanelAnimationVertical::State::Open;
    }
    // The name of the sprite in a result row, or an empty string if it has none. Rows count from
    // 1, so row 2 belongs to the question at index 1.
    std::string mark(int row) const {
        const auto& sprite =
            app.find(resultRows + "result " + std::to_string(row) + "/Image right or wrong").get<plat::Image>()->sprite;
        return sprite ? sprite->name : "";
    }

    // Members are destroyed in reverse order, so the devices also outlive the app that uses them.
    plat::testing::FakeAudioDevices devices; // before the scene, which plays on them
    testing::Harness app{{.libraryText = library()}};
};

TEST_F(QuizUse, ListsEveryFolderIndentedByItsDepthAllSwitchedOn) {
    open();
    const QuizSettings& s = *QuizSettings::instance;
    ASSERT_EQ(s.list.size(), 4u);
    const std::vector<std::string> names{"Animals", "Birds", "Numbers", "Empty"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(app.text(settings + "Folders/Scroll View/Viewport/Content/" + s.list[i]->name() + "/slider/Text"),
                  names[i]);
        EXPECT_EQ(s.switches[i]->state(), SwitchToggle::State::On);
    }
    // A subfolder's row comes straight after its parent's, which puts Birds at row 1, ahead of the
    // top-level Numbers.
    EXPECT_EQ(s.list[1]->name(), "folder 1");
    EXPECT_EQ(s.folderIds[1], (*SaveData::instance->folders[0]->subfolders)[0]->id);
    // The indent is the left offset of the slider inside the row: one INDENT for Birds at depth
    // one, none for Animals at the top.
    EXPECT_EQ(plat::RectTransform::of(*s.list[1]->find("slider")).offsetMin().x, QuizSettings::INDENT);
    EXPECT_EQ(plat::RectTransform::of(*s.list[0]->find("slider")).offsetMin().x, 0);
    EXPECT_EQ(TestManager::instance->allowedFolders.size(), 4u);
    EXPECT_TRUE(sheetOpen(settings));
    // Below the message box, which must show over it.
    const plat::GameObject& quiz = app.find(quizRoot);
    EXPECT_LT(quiz.siblingIndex(), app.find("Canvas/Message box").siblingIndex());
}

TEST_F(QuizUse, NothingSwitchedOnIsToldAndTheSettingsStay) {
    open();
    flip(settings + "all folders/switchToggle all");
    for (const auto& toggle : QuizSettings::instance->switches)
        EXPECT_EQ(toggle->state(), SwitchToggle::State::Off);
    EXPECT_TRUE(TestManager::instance->allowedFolders.empty());
    start();
    EXPECT_TRUE(app.isVisible("Canvas/Message box/container"));
    EXPECT_EQ(message(), LocalisationData::get("quizNoCardsErr"));
    EXPECT_TRUE(sheetOpen(settings));
    EXPECT_FALSE(app.isVisible(questions + "Button (1)"));
}

TEST_F(QuizUse, TenQuestionsMixTwoFoldersAndAskFrontsOfferingBacks) {
    open();
    // The indices are top-level ones, so 1 is Numbers here and not Birds.
    onlyFolders({0, 1}); // Animals (8 cards) and Numbers (20)
    app.tap(settings + "question number settings/10");
    app.step(40);
    EXPECT_EQ(TestManager::instance->maxQuestionCount, 10);
    start();
    ASSERT_EQ(Quiz::instance->answers.size(), 10u);
    EXPECT_FALSE(sheetOpen(settings));
    std::set<std::string> folders;
    for (const QuizAnswer& q : Quiz::instance->answers)
        folders.insert(q.folderGUID);
    const std::set<std::string> allowed{SaveData::instance->folders[0]->id, SaveData::instance->folders[1]->id};
    // Checks only that no other folder was drawn from. Numbers alone could fill all ten questions,
    // so requiring both folders would fail on a valid draw. std::includes needs sorted ranges,
    // which the sets provide.
    EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), folders.begin(), folders.end()));

    EXPECT_EQ(app.text(questions + "Text num"), "1/10");
    const QuizAnswer& q = shown();
    EXPECT_EQ(app.text(questions + "Question/Text question"), card(q, q.correctAnswer).front);
    // Depends on the card() call just above, which made the question's folder the current one.
    EXPECT_EQ(app.text(questions + "Text title"), SaveData::instance->currentFolder->name);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string option = questions + "Button (" + std::to_string(i + 1) + ")";
        ASSERT_TRUE(app.isVisible(option));
        EXPECT_EQ(app.text(option + "/Text"), card(q, q.answers[i]).back);
    }
    // One tap both answers and moves on, with no separate button for the next question.
    answer(true);
    EXPECT_EQ(app.text(questions + "Text num"), "2/10");
}

// Every question the switched-on folders offer is as likely to be asked: Animals offers 8, Birds 3, Numbers 10
// of 10 asked, so Birds gives 10 * 3 / 21 of a quiz on average; and a Birds question offers its 3 cards as options
// however few of its questions a quiz keeps.
TEST_F(QuizUse, EveryOfferedQuestionIsAsLikelyAndKeepsItsFoldersOptions) {
    open();
    app.tap(settings + "question number settings/10");
    app.step(40);
    TestManager& manager = *TestManager::instance;
    // A fixed seed repeats the same draws on each run, so the average checked at the end can't
    // vary by chance.
    manager.random.seed(7);
    const std::string birds = SaveData::instance->folders[0]->subfolders->at(0)->id;
    constexpr int draws = 400;
    int birdQuestions = 0;
    for (int i = 0; i < draws; ++i) {
        // Draws a fresh quiz directly, which makes 400 draws possible without answering any of
        // them.
        manager.onShowQuiz();
        ASSERT_EQ(manager.answers.size(), 10u);
        // Keyed by folder and card index together, since an index alone repeats across folders:
        // cat0 and bird0 are both index 0.
        std::set<std::pair<std::string, int>> asked;
        for (const QuizAnswer& q : manager.answers) {
            EXPECT_TRUE(asked.emplace(q.folderGUID, q.correctAnswer).second) << "a card asked twice";
            const bool bird = q.folderGUID == birds;
            birdQuestions += bird;
            EXPECT_EQ(q.answers.size(), bird ? 3u : 4u);
        }
    }
    // The expected mean is about 1.43 Birds questions a quiz, or some 571 in 400 draws. The
    // tolerance accepts totals from 472 to 671.
    EXPECT_NEAR(double(birdQuestions) / draws, 10.0 * 3 / 21, 0.25);
}

TEST_F(QuizUse, ResultsTellRightFromWrongAndRestartAsksTheSameAgain) {
    open();
    onlyFolders({0}); // Animals: 5 of its 8 cards
    start();
    // A copy, because restarting and starting a new quiz change the quiz's own list, and the first
    // round is still needed for comparison.
    const std::vector<QuizAnswer> asked = Quiz::instance->answers;
    ASSERT_EQ(asked.size(), 5u);
    // Only the second question is answered wrongly, so row 2 is the one that must differ from the
    // rest.
    for (int i = 0; i < 5; ++i)
        answer(i != 1);
    app.step(60);
    EXPECT_FALSE(app.isVisible(questions + "Button (1)"));
    ASSERT_TRUE(sheetOpen(results));
    EXPECT_EQ(QuizResults::instance->list.size(), 5u);
    EXPECT_EQ(mark(1), "right");
    EXPECT_EQ(mark(2), "wrong");
    const QuizAnswer& wrong = asked[1];
    const std::string row2 = resultRows + "result 2/text object layout/";
    EXPECT_EQ(app.text(row2 + "left/Text question"), card(wrong, wrong.correctAnswer).front);
    EXPECT_EQ(app.text(row2 + "right/Text answer"), card(wrong, wrong.correctAnswer).back);
    // Repeats the wrong pick made by answer(false). The divisor can be 4 because a question from
    // the 8 cards of Animals offers four options.
    EXPECT_EQ(app.text(row2 + "right/Text answer given"),
              card(wrong, wrong.answers[std::size_t((wrong.correctAnswerIndex + 1) % 4)]).back);
    // A row answered correctly leaves the given answer blank, as it would only repeat the right
    // one.
    EXPECT_EQ(app.text(resultRows + "result 1/text object layout/right/Text answer given"), "");
    EXPECT_EQ(app.text(resultRows + "result 2/Text number"), "2");

    app.tap(results + "Button restart");
    app.step(60);
    EXPECT_FALSE(sheetOpen(results));
    EXPECT_EQ(app.text(questions + "Text num"), "1/5");
    ASSERT_EQ(Quiz::instance->answers.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // Compares the option lists in order, so a restart must neither redraw nor reshuffle them.
        // The answers given have to be back at 0 before the second round.
        EXPECT_EQ(Quiz::instance->answers[i].answers, asked[i].answers);
        EXPECT_EQ(Quiz::instance->answersGiven[i], 0);
    }
    for (int i = 0; i < 5; ++i)
        answer(true);
    app.step(60);
    EXPECT_EQ(mark(2), "right"); // the earlier wrong answer is overwritten

    // A new quiz draws again from the folders still switched on, hence five questions once more
    // without a visit to the settings.
    app.tap(results + "Button new quiz");
    app.step(60);
    EXPECT_FALSE(sheetOpen(results));
    EXPECT_EQ(app.text(questions + "Text num"), "1/5");
}

TEST_F(QuizUse, TheBackSideCanBeAskedUntilTheQuizIsOpenedAgain) {
    open();
    app.tap(settings + "question order settings/front<>back");
    app.step(40);
    // The flag is static and so outlives the quiz panel. Opening the quiz has to reset it, which
    // the second open() below checks.
    EXPECT_TRUE(TestManager::REVERSE_TEST_SIDE);
    EXPECT_EQ(app.text(settings + "question order settings/Text question order"), LocalisationData::get("quizOrderBF"));
    start();
    const QuizAnswer& q = shown();
    EXPECT_EQ(app.text(questions + "Question/Text question"), card(q, q.correctAnswer).back);
    EXPECT_EQ(app.text(questions + "Button (1)/Text"), card(q, q.answers[0]).front);

    app.tap(questions + "Title bar/Button close");
    // Long enough for the sheet to close and for the quiz object to be removed from the scene, not
    // merely hidden.
    app.step(70);
    EXPECT_EQ(app.scene().find(quizRoot), nullptr);
    open();
    EXPECT_FALSE(TestManager::REVERSE_TEST_SIDE);
    EXPECT_EQ(app.text(settings + "question order settings/Text question order"), LocalisationData::get("quizOrderFB"));
}

TEST_F(QuizUse, PhotosCaptionTheirOptionAndOnlyAStoredLocaleIsSpoken) {
    // The cards are changed before the quiz opens: card 1 gets a photo on its back and card 0 a
    // locale on its front. Each of the two then shows one case with the other as its contrast.
    Folder& numbers = *SaveData::instance->folders[1];
    (*numbers.cards)[1]->imageUriB = "photo.png,0,0,1,0";
    (*numbers.cards)[0]->langF = "fr-FR";
    open();
    start();
    QuizAnswer q;
    q.folderGUID = numbers.id;
    q.answers = {0, 1};
    q.correctAnswer = 0;
    // The started quiz only provides the running panel. Its random questions are replaced by
    // handmade ones, so the test knows which card is on which button.
    Quiz::instance->setQuestions({q, q});
    app.step();
    // Card 0 has no photo, so its back fills the normal text and the caption is blank. For card 1
    // it is the other way round. With just two options, the third button must be hidden.
    EXPECT_EQ(app.text(questions + "Button (1)/Text"), "n-back0");
    EXPECT_EQ(app.text(questions + "Button (1)/Text photo mode"), "");
    EXPECT_EQ(app.text(questions + "Button (2)/Text"), "");
    EXPECT_EQ(app.text(questions + "Button (2)/Text photo mode"), "n-back1");
    EXPECT_FALSE(app.isVisible(questions + "Button (3)"));
    EXPECT_TRUE(app.isVisible(questions + "Question/Button speak"));
    EXPECT_EQ(TTSManager::instance->speechContent, "n0");

    // Now card 1 is asked, whose front has no stored locale, so the speak button has to go away
    // instead of staying from the previous question.
    q.correctAnswer = 1;
    Quiz::instance->setQuestions({q});
    app.step();
    EXPECT_FALSE(app.isVisible(questions + "Question/Button speak"));
}

TEST_F(QuizUse, VoiceMemosPlayTheSideTheyBelongTo) {
    const auto clip = plat::AudioClip::create("t", 800, 1, 16000);
    // Writes real, decodable files to the recorder's own storage folder, since the cards hold only
    // file names and the memos are really played below.
    for (const char* name : {"audio_q.wav", "audio_o.wav"})
        ASSERT_TRUE(
            plat::DataFolder::writeFileAtomic(VoiceRecorder::audioStoragePath() / name, plat::WavFile::encode(*clip)));
    Folder& numbers = *SaveData::instance->folders[1];
    (*numbers.cards)[0]->recordingF = "audio_q.wav";
    (*numbers.cards)[1]->recordingB = "audio_o.wav";
    open();
    start();
    QuizAnswer q;
    q.folderGUID = numbers.id;
    // The options show backs, so only card 1, with a memo in recordingB, gets a button among them.
    // The question shows a front and plays card 0's recordingF.
    q.answers = {0, 1};
    Quiz::instance->setQuestions({q});
    app.step();
    EXPECT_FALSE(app.isVisible(questions + "Button (1)/Button voice memo")); // the first card's back has none
    ASSERT_TRUE(app.isVisible(questions + "Button (2)/Button voice memo"));
    app.tap(questions + "Button (2)/Button voice memo");
    app.step(2);
    EXPECT_EQ(VoiceRecordingManager::instance->mode, VoiceRecordingManager::Mode::Back);
    EXPECT_TRUE(VoiceRecorder::instance->isPlaying());
    EXPECT_EQ(Quiz::instance->questionsIndex, 0); // the memo is no answer

    app.tap(questions + "Question/Button voice memo");
    app.step(2);
    EXPECT_EQ(VoiceRecordingManager::instance->mode, VoiceRecordingManager::Mode::Front);
    EXPECT_TRUE(VoiceRecorder::instance->isPlaying());
}

TEST_F(QuizUse, ABookmarkSetInTheResultsIsSavedAndDrawnFrom) {
    open();
    onlyFolders({0});
    flip(settings + "bookmarked only setting/Button switch");
    start();
    ASSERT_EQ(Quiz::instance->answers.size(), 1u); // only "cat0" is bookmarked
    answer(true);
    app.step(60);
    // A reference into the library itself, so the check after the tap sees the changed bookmark.
    // Index 0 is cat0, the one card this quiz could ask.
    const Card& asked = card(QuizResults::instance->answers[0], 0);
    const int saves = SaveData::instance->writtenSaves;
    // The row draws the viewer's ribbon, accent while bookmarked and grey once lifted.
    const auto ribbon = [&] {
        // Reads the colour anew on each call, so the same lambda serves before and after the tap.
        return app.find(resultRows + "result 1/Button bookmark 0/Image bookmark").get<plat::Image>()->color;
    };
    EXPECT_EQ(ribbon(), Theme::light.accent);
    app.tap(resultRows + "result 1/Button bookmark 0");
    // Waits for the pending save to be finished, so that the count of written saves can be
    // compared with the one taken before the tap.
    ASSERT_TRUE(SaveData::instance->finishSaving());
    EXPECT_FALSE(asked.bookmarked);
    EXPECT_EQ(ribbon(), Theme::light.textSecondary);
    EXPECT_GT(SaveData::instance->writtenSaves, saves);

    // Nothing bookmarked is left: the results stay and still restart the last quiz.
    app.tap(results + "Button new quiz");
    app.step(10);
    EXPECT_EQ(message(), LocalisationData::get("quizNoCardsErr"));
    EXPECT_TRUE(sheetOpen(results));
    // The message box shows over the results, so it is dismissed before the restart button is
    // tapped.
    app.tap("Canvas/Message box/container");
    app.step(30);
    app.tap(results + "Button restart");
    app.step(60);
    EXPECT_EQ(app.text(questions + "Text num"), "1/1");
}

TEST_F(QuizUse, ResultsStillOpenWhenAFolderWentDuringTheQuiz) {
    open();
    onlyFolders({0, 1});
    start();
    const std::string kept = SaveData::instance->folders[1]->id;
    // Counted before the id changes. If 2 of the 5 questions came from Animals, 3 rows must
    // remain.
    const auto fromKept = std::count_if(Quiz::instance->answers.begin(), Quiz::instance->answers.end(),
                                        [&](const QuizAnswer& q) { return q.folderGUID == kept; });
    // Questions find their folder by id, so those from Animals now lead nowhere. Answering them
    // must still work, and the results must leave out their rows instead of failing.
    SaveData::instance->folders[0]->id = "read again"; // as a new read of the library gives every folder
    for (int i = 0; i < 5; ++i)
        answer(true);
    app.step(60);
    EXPECT_TRUE(sheetOpen(results));
    EXPECT_EQ(std::ptrdiff_t(QuizResults::instance->list.size()), fromKept);
}

TEST_F(QuizUse, PullingTheSettingsDownEndsTheQuiz) {
    open();
    // Drags the handle 900 down. The sheet first stops being open, and only after its closing
    // animation is the quiz object gone, which is why the two are checked at different times.
    app.drag(settings + "Handle", 0, -900, 20);
    app.step(10);
    EXPECT_FALSE(sheetOpen(settings));
    app.step(60);
    EXPECT_EQ(app.scene().find(quizRoot), nullptr);
    // Opening again must build a new quiz after the old one was removed.
    open();
    EXPECT_NE(app.scene().find(quizRoot), nullptr);
}

TEST(QuizAdvertisement, IsOfferedAtFixedAnswersWhileQuestionsRemain) {
    // The offer comes at 14, 29, 49 and 69 answered, and not at neighbours such as 15 or 70. At
    // 14, a total of 15 gives no offer but 16 does, while at 29 a total of 30 is enough. With
    // nothing left, as in 29 of 29, there is none.
    const struct {
        int answered, total;
        bool offered;
    } cases[] = {{14, 15, false}, {14, 16, true}, {14, 30, true}, {29, 30, true},  {30, 30, false},
                 {29, 29, false}, {49, 80, true}, {69, 80, true}, {15, 30, false}, {70, 80, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Quiz::offersAdvertisementAfter(c.answered, c.total), c.offered) << c.answered << "/" << c.total;
}

} // namespace
} // namespace vendrel
