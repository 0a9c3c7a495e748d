// The microphone permission check: one answer per check, at once when granted, after the system's dialog, or
// after a short wait when no dialog can come.
#include <gtest/gtest.h>

#include <vector>

#include "editor/MicrophonePermission.h"
#include "platform/backend/headless/FakePermissions.h"
#include "platform/scene/Scene.h"
#include "testing/Harness.h"

namespace vendrel {
namespace {

class Permission : public ::testing::Test {
protected:
    Permission() {
        plat::RuntimePermissions::install(&system);
        check.ON_PERMISSION_EVENT.subscribe([this](bool granted) { answers.push_back(granted); });
    }
    ~Permission() override { plat::RuntimePermissions::install(nullptr); }
    // Frames until the first answer, at most `limit`.
    int framesToAnswer(int limit) {
        int frames = 0;
        while (answers.empty() && frames < limit) {
            harness.step();
            ++frames;
        }
        return frames;
    }

    plat::FakePermissions system;
    testing::Harness harness;
    MicrophonePermission& check = harness.scene().create("permission").add<MicrophonePermission>();
    std::vector<bool> answers;
};

TEST_F(Permission, AGrantedPermissionIsAnsweredWithinTheCallWithoutARequest) {
    system.granted = true;
    check.checkPermissions();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(system.requests.empty());
}

TEST_F(Permission, ARefusalForGoodIsAnsweredAfterATenthOfASecond) {
    check.checkPermissions();
    ASSERT_EQ(system.requests, std::vector<std::string>{"android.permission.RECORD_AUDIO"});
    const int frames = framesToAnswer(600);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_NEAR(frames, 6, 1); // 0.1 s at 60 frames a second
}

TEST_F(Permission, WithARationaleTheCheckWaitsUpToFiveSecondsForTheGrant) {
    system.rationale = true;
    check.checkPermissions();
    harness.step(120);
    EXPECT_TRUE(answers.empty());
    system.granted = true; // the user allows it in the dialog
    harness.step();
    EXPECT_EQ(answers, std::vector<bool>{true});

    answers.clear();
    system.granted = false;
    check.checkPermissions();
    EXPECT_NEAR(framesToAnswer(600), 300, 2);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Permission, ANewCheckReplacesOneThatStillWaits) {
    system.rationale = true;
    check.checkPermissions();
    harness.step(10);
    system.rationale = false;
    check.checkPermissions();
    harness.step(400);
    EXPECT_EQ(answers, std::vector<bool>{false}); // only the second check answered
}

} // namespace
} // namespace vendrel
