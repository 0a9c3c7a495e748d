// QuizDraw: picking a folder's questions and their options.
#include "study/QuizDraw.h"

#include <algorithm>
#include <string>

namespace vendrel {

std::vector<int> QuizDraw::pickDistinct(int range, int count, Random& random) {
    count = std::max(0, std::min(count, range));
    // Floyd's selection: every set of `count` numbers is equally likely and no number is drawn twice, so nothing
    // has to be redrawn, however few numbers are left.
    std::vector<int> picked;
    picked.reserve(std::size_t(count));
    for (int j = range - count; j < range; ++j) {
        const int t = std::uniform_int_distribution<int>(0, j)(random);
        picked.push_back(std::find(picked.begin(), picked.end(), t) == picked.end() ? t : j);
    }
    return picked;
}

namespace {

// The card indices a question may be about, in folder order; empty without the bookmark filter, where every card
// is eligible and position and card index are the same number.
std::vector<int> bookmarkedCards(const Folder& folder, bool bookmarkedOnly) {
    std::vector<int> bookmarked;
    if (bookmarkedOnly && folder.cards)
        for (std::size_t i = 0; i < folder.cards->size(); ++i)
            if ((*folder.cards)[i]->bookmarked)
                bookmarked.push_back(int(i));
    return bookmarked;
}

int eligibleCards(const Folder& folder, bool bookmarkedOnly, const std::vector<int>& bookmarked) {
    return bookmarkedOnly ? int(bookmarked.size()) : folder.cards ? int(folder.cards->size()) : 0;
}

} // namespace

int QuizDraw::offered(const Folder& folder, int maxQuestions, bool bookmarkedOnly) {
    const int eligible = bookmarkedOnly ? int(bookmarkedCards(folder, true).size()) : eligibleCards(folder, false, {});
    return std::max(0, std::min(eligible, maxQuestions));
}

void QuizDraw::addQuestions(const Folder& folder, int maxQuestions, bool bookmarkedOnly, Random& random,
                            std::vector<QuizAnswer>& out) {
    const int questions = offered(folder, maxQuestions, bookmarkedOnly);
    addSomeQuestions(folder, questions, questions, bookmarkedOnly, random, out);
}

void QuizDraw::addSomeQuestions(const Folder& folder, int count, int offered, bool bookmarkedOnly, Random& random,
                                std::vector<QuizAnswer>& out) {
    const std::vector<int> bookmarked = bookmarkedCards(folder, bookmarkedOnly);
    const int eligible = eligibleCards(folder, bookmarkedOnly, bookmarked);
    const auto cardAt = [&](int position) { return bookmarkedOnly ? bookmarked[std::size_t(position)] : position; };

    const std::vector<int> questions = pickDistinct(eligible, count, random);
    const int options = std::min(offered, MAX_OPTIONS);
    for (const int position : questions) {
        QuizAnswer question;
        question.correctAnswer = cardAt(position);
        question.answers.push_back(question.correctAnswer);
        // The other options are distinct eligible cards besides the question's own one.
        for (const int other : pickDistinct(eligible - 1, options - 1, random))
            question.answers.push_back(cardAt(other < position ? other : other + 1));
        std::shuffle(question.answers.begin(), question.answers.end(), random);
        question.correctAnswerIndex =
            int(std::find(question.answers.begin(), question.answers.end(), question.correctAnswer) -
                question.answers.begin());
        question.folderGUID = folder.id;
        question.name = std::to_string(question.correctAnswer) + ", " + std::to_string(question.correctAnswerIndex);
        out.push_back(std::move(question));
    }
}

} // namespace vendrel
