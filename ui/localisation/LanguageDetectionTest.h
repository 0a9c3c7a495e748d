// ui/localisation/LanguageDetectionTest.h — a developer self-check of the language guess: one greeting per language of the
// guess's table, each guessed and logged as right or wrong.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class LanguageDetectionTest : public plat::Component {
public:
    // Guesses every greeting and logs "detection: " and a line feed, then one line a greeting:
    // GREETING " : " GUESS "(" EXPECTED ")" "[OK]" or "[WRONG]". Returns the logged text.
    std::string runTest();

    static void methods(plat::MethodTable<LanguageDetectionTest>& t) {
        t.add("runTest", &LanguageDetectionTest::runTest);
    }

protected:
    void start() override { runTest(); }
};

} // namespace vendrel
