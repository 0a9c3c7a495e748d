// QuizDraw: how the quiz turns the cards of a folder into questions with up to four options each.
#pragma once
#include <random>
#include <vector>

#include "model/Folder.h"
#include "study/QuizAnswer.h"

namespace vendrel {

class QuizDraw {
public:
    using Random = std::mt19937;
    static constexpr int MAX_OPTIONS = 4;

    // Appends up to `maxQuestions` questions about distinct cards of the folder (only bookmarked ones when
    // `bookmarkedOnly`). Each offers min(questions, 4) distinct options from the same cards, the question's card
    // among them at a random place.
    static void addQuestions(const Folder& folder, int maxQuestions, bool bookmarkedOnly, Random& random,
                             std::vector<QuizAnswer>& out);
    // How many questions the folder gives a quiz of `maxQuestions`: its eligible cards, up to that many.
    static int offered(const Folder& folder, int maxQuestions, bool bookmarkedOnly);
    // `count` of the folder's `offered` questions, each drawn as addQuestions draws them (options as many as
    // `offered` allows), so a quiz that keeps only some of a folder's questions need not draw the rest.
    static void addSomeQuestions(const Folder& folder, int count, int offered, bool bookmarkedOnly, Random& random,
                                 std::vector<QuizAnswer>& out);
    // `count` distinct whole numbers of 0 .. range-1 (all of them when count >= range), as a uniformly chosen
    // set; the order is not shuffled. Takes `count` draws whatever the range, so a huge folder costs no more.
    static std::vector<int> pickDistinct(int range, int count, Random& random);
};

} // namespace vendrel
