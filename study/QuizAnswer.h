// QuizAnswer: one drawn quiz question: its card, its options in the order shown, and the folder they come from.
#pragma once
#include <string>
#include <vector>

namespace vendrel {

struct QuizAnswer {
    std::string name;           // "<card>, <position>": a label for the log only
    std::vector<int> answers;   // card indices of the folder, one to four, as the options are shown
    int correctAnswerIndex = 0; // where the question's own card stands in `answers`
    int correctAnswer = 0;      // the question's card; its other side is the right answer
    std::string folderGUID;     // run-time id of the folder the cards belong to
};

} // namespace vendrel
