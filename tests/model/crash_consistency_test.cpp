// Kill -9 at random moments while the app saves a growing library: every time, the stored library reads and holds
// the state before or after a save, the preferences are intact, and the next start leaves no temporary file.
#include <gtest/gtest.h>

#include <random>

#include "testing/CrashLoop.h"
#include "tests/support/TempFolder.h"

namespace vendrel {
namespace {

TEST(CrashConsistency, TwoHundredKillsDuringSavesLoseAndCorruptNothing) {
    plat::testing::TempFolder data;
    testing::CrashLoop loop(data.path());
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delay(0, 15000);
    std::size_t grown = 0;
    for (int kill = 0; kill < 200; ++kill) {
        const testing::CrashLoop::Outcome outcome = loop.killOnce(std::chrono::microseconds(delay(random)));
        ASSERT_TRUE(outcome.sound()) << "kill " << kill << ": " << outcome.problem;
        grown = outcome.cards;
    }
    EXPECT_GT(grown, 0u); // the saves got somewhere between the kills
}

} // namespace
} // namespace vendrel
