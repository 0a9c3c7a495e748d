// The quiz draw: how many questions a folder gives, which cards its options are, and that nothing repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "study/QuizDraw.h"

namespace vendrel {
namespace {

// A folder of `count` cards whose indices in `bookmarked` are bookmarked.
Folder folderOf(int count, const std::set<int>& bookmarked = {}) {
    // The id set here is what the tests expect back in each answer's folderGUID; the name plays no
    // part in the checks.
    Folder folder{.name = "F", .id = "folder-id"};
    folder.cards = std::make_shared<CardList>();
    // Each front is the card's own index as text, and `bookmarked` is looked up by that same
    // index.
    for (int i = 0; i < count; ++i)
        folder.cards->push_back(
            std::make_shared<Card>(Card{.front = std::to_string(i), .bookmarked = bookmarked.contains(i)}));
    return folder;
}

// One row of the table: `cards` to `maxQuestions` describe the folder and the request, while
// `questions` and `options` are the counts the draw must give for them.
struct DrawCase {
    const char* what;
    int cards;
    std::set<int> bookmarked;
    bool bookmarkedOnly;
    int maxQuestions;
    std::size_t questions, options;
};

class Draw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(Draw, GivesDistinctQuestionsWithDistinctOptionsOfTheEligibleCards) {
    const DrawCase& c = GetParam();
    const Folder folder = folderOf(c.cards, c.bookmarked);
    // Fifty seeds per row, so a repeat that only some draws produce still has a chance to show.
    for (unsigned seed = 0; seed < 50; ++seed) {
        QuizDraw::Random random(seed);
        std::vector<QuizAnswer> out;
        QuizDraw::addQuestions(folder, c.maxQuestions, c.bookmarkedOnly, random, out);
        ASSERT_EQ(out.size(), c.questions) << c.what;
        std::set<int> asked;
        for (const QuizAnswer& q : out) {
            // insert() reports false in `second` when the card was already there, which is how a
            // repeated question is caught.
            EXPECT_TRUE(asked.insert(q.correctAnswer).second)
                << c.what << ": card " << q.correctAnswer << " asked twice";
            ASSERT_EQ(q.answers.size(), c.options) << c.what;
            EXPECT_EQ(std::set<int>(q.answers.begin(), q.answers.end()).size(), c.options) << c.what;
            // The cast turns a negative index into a huge number, so this one check covers both
            // ends before the index is used below.
            ASSERT_LT(std::size_t(q.correctAnswerIndex), q.answers.size());
            EXPECT_EQ(q.answers[std::size_t(q.correctAnswerIndex)], q.correctAnswer);
            EXPECT_EQ(q.folderGUID, "folder-id");
            // The name joins card and place: card 7 standing at option index 2 gives "7, 2".
            EXPECT_EQ(q.name, std::to_string(q.correctAnswer) + ", " + std::to_string(q.correctAnswerIndex));
            for (const int option : q.answers) {
                ASSERT_GE(option, 0);
                ASSERT_LT(option, c.cards);
                EXPECT_TRUE(!c.bookmarkedOnly || c.bookmarked.contains(option)) << c.what << ": option " << option;
            }
        }
    }
}

// In these rows `options` is the smaller of 4 and `questions`, not of 4 and the eligible cards:
// one question asked of 10 cards has a single option.
INSTANTIATE_TEST_SUITE_P(
    Folders, Draw,
    ::testing::Values(DrawCase{"three cards, five asked for", 3, {}, false, 5, 3, 3},
                      DrawCase{"four of a hundred bookmarked", 100, {3, 40, 41, 99}, true, 5, 4, 4},
                      DrawCase{"bookmarks ignored when not asked for", 100, {3, 40}, false, 5, 5, 4},
                      DrawCase{"one question asked for", 10, {}, false, 1, 1, 1},
                      DrawCase{"one bookmarked card", 10, {7}, true, 5, 1, 1},
                      DrawCase{"every card of a folder as large as the count", 50, {}, false, 50, 50, 4},
                      DrawCase{"no bookmarked card", 10, {}, true, 5, 0, 0},
                      DrawCase{"no cards", 0, {}, false, 5, 0, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Draw, AFolderWithoutACardListGivesNothing) {
    // `cards` is left unset here, unlike the "no cards" row above, whose folder holds an empty
    // list.
    Folder folder{.id = "x"};
    QuizDraw::Random random(1);
    std::vector<QuizAnswer> out;
    QuizDraw::addQuestions(folder, 5, false, random, out);
    EXPECT_TRUE(out.empty());
}

TEST(Draw, OptionsAndQuestionsVaryWithTheDraw) {
    const Folder folder = folderOf(20);
    std::set<int> asked, firstPlaces;
    // With 20 equally likely cards, 200 draws miss a given one with a chance of 0.95^200, about
    // 0.00004.
    for (unsigned seed = 0; seed < 200; ++seed) {
        QuizDraw::Random random(seed);
        std::vector<QuizAnswer> out;
        QuizDraw::addQuestions(folder, 1, false, random, out);
        asked.insert(out[0].correctAnswer);
        QuizDraw::Random again(seed);
        out.clear();
        // Four questions are asked for because a single question gets one option, which would
        // leave the right answer at index 0 every time.
        QuizDraw::addQuestions(folder, 4, false, again, out);
        firstPlaces.insert(out[0].correctAnswerIndex);
    }
    EXPECT_EQ(asked.size(), 20u);      // every card can be asked
    EXPECT_EQ(firstPlaces.size(), 4u); // the right answer stands at any of the four places
}

TEST(Draw, AFewBookmarksInAHugeFolderDrawAtOnce) {
    const Folder folder = folderOf(200000, {5, 199999});
    QuizDraw::Random random(3);
    std::vector<QuizAnswer> out;
    // The clock starts after the folder is built, so creating 200000 cards does not count against
    // the limit.
    const auto began = std::chrono::steady_clock::now();
    QuizDraw::addQuestions(folder, 50, true, random, out);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    ASSERT_EQ(out.size(), 2u);
    // With two eligible cards, both questions must offer both of them.
    for (const QuizAnswer& q : out)
        EXPECT_EQ(std::set<int>(q.answers.begin(), q.answers.end()), (std::set<int>{5, 199999}));
}

} // namespace
} // namespace vendrel
