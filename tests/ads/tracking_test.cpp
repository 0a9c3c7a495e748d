// The tracking authorisation step: gone at once where the platform has no such authorisation, and the prompt
// path of a platform that has one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ads/AppTrackingManager.h"
#include "platform/gui/Button.h"
#include "platform/scene/MethodTable.h"
#include "tests/ui/UiTestSupport.h"

namespace vendrel {
namespace {

// What the scene puts beside the manager to show and hide the prompt.
class PromptFade : public plat::Component {
public:
    std::vector<std::string> calls;
    void open() { calls.push_back("open"); }
    void close() { calls.push_back("close"); }
    static void methods(plat::MethodTable<PromptFade>& t) {
        t.add("open", &PromptFade::open);
        t.add("close", &PromptFade::close);
    }
};

// Only counts the calls and answers nothing; a test plays the platform's part by passing the
// status or the choice to the manager's callbacks itself.
class FakeTracking : public IAppTracking {
public:
    int requests = 0, statusQueries = 0;
    void OpenAppTrackingRequest() override { ++requests; }
    void GetTrackingStatus() override { ++statusQueries; }
};

// Pins the system language for one test, as the desktop reads it.
class SystemLanguageIs {
public:
    explicit SystemLanguageIs(const char* language) {
        // Copied before the setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("LANGUAGE"))
            old_ = old;
        setenv("LANGUAGE", language, 1);
    }
    ~SystemLanguageIs() {
        if (old_)
            setenv("LANGUAGE", old_->c_str(), 1);
        else
            unsetenv("LANGUAGE");
    }

private:
    // Empty when the variable was not set at all, in which case the destructor removes it again
    // instead of leaving an empty value.
    std::optional<std::string> old_;
};

class TrackingTest : public testing::UiTest {
protected:
    // A null bridge stands for a platform without tracking authorisation. The bridge and prompts
    // are set before any step, since the manager's start already asks the bridge. The order of the
    // prompts matters: the default comes first, the Japanese one second. Each call points fade at
    // the new object's PromptFade.
    AppTrackingManager& addManager(IAppTracking* bridge) {
        plat::GameObject& object = make("Tracking");
        fade = &object.add<PromptFade>();
        AppTrackingManager& manager = object.add<AppTrackingManager>();
        manager._tracking = bridge;
        manager.references = {prompt("Default prompt"), prompt("Japanese prompt")};
        return manager;
    }
    // The prompt is built by code under the given name, with just the child button that a test
    // looks up by name.
    static plat::Template prompt(const char* name) {
        return {name, [](plat::GameObject& root) {
                    plat::Scene::current()->create("Button allow", &root).add<plat::Button>();
                }};
    }

    PromptFade* fade = nullptr;
};

TEST_F(TrackingTest, WithoutATrackingAuthorisationTheStepAnswersUnnecessaryAndRemovesItself) {
    AppTrackingManager& manager = addManager(nullptr);
    // The manager has renamed its object from Tracking by now, before any step; deliver and find
    // address it by this name.
    EXPECT_EQ(manager.gameObject().name(), "AppTrackingAuth");
    std::vector<std::string> statuses;
    manager.ON_ALLOW_REQUEST.subscribe([&](const std::string& status) { statuses.push_back(status); });
    // Subscribed first, because the answer arrives within this call, with no step in between.
    manager.getAppTrackingStatus();
    EXPECT_EQ(statuses, std::vector<std::string>{"unnecessary"});
    EXPECT_EQ(scene.find("AppTrackingAuth"), nullptr);
    EXPECT_TRUE(fade->calls.empty());
}

TEST_F(TrackingTest, AnUndeterminedStatusShowsThePromptWhoseAllowButtonLeadsToTheSystemRequest) {
    const SystemLanguageIs english("en");
    FakeTracking bridge;
    AppTrackingManager& manager = addManager(&bridge);
    step(); // its start asks the bridge
    EXPECT_EQ(bridge.statusQueries, 1);
    std::vector<std::string> choices;
    manager.ON_COMPLETE.subscribe([&](const std::string& choice) { choices.push_back(choice); });

    // Reaches the manager by object and method name, so both strings must match letter for letter.
    scene.deliver("AppTrackingAuth", "OnGetAppTrackingStatucCallback", "notDetermined");
    step();
    ASSERT_TRUE(manager.currentReference);
    EXPECT_EQ(manager.currentReference->name(), "Default prompt");
    EXPECT_EQ(fade->calls, std::vector<std::string>{"open"});

    manager.currentReference->find("Button allow")->get<plat::Button>()->onClick.raise();
    // The click only makes the request; ON_COMPLETE waits for the answer delivered next and passes
    // on its text unchanged.
    EXPECT_EQ(bridge.requests, 1);
    scene.deliver("AppTrackingAuth", "OnAppTrackingCallback", "authorized");
    step();
    EXPECT_EQ(choices, std::vector<std::string>{"authorized"});
    EXPECT_EQ(scene.find("AppTrackingAuth"), nullptr);
}

TEST_F(TrackingTest, AskingLaterClosesTheJapanesePromptAndADecidedStatusNeedsNone) {
    const SystemLanguageIs japanese("ja");
    FakeTracking bridge;
    AppTrackingManager& later = addManager(&bridge);
    // Called directly rather than delivered, so the prompt exists at once, without a step.
    later.OnGetAppTrackingStatucCallback("notDetermined");
    ASSERT_TRUE(later.currentReference);
    EXPECT_EQ(later.currentReference->name(), "Japanese prompt");
    PromptFade* laterFade = fade;
    later.onAskLater();
    EXPECT_EQ(laterFade->calls, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(scene.find("AppTrackingAuth"), nullptr);

    AppTrackingManager& decided = addManager(&bridge);
    // A status that is already decided opens no prompt, and the manager's object goes at once.
    decided.OnGetAppTrackingStatucCallback("denied");
    EXPECT_FALSE(decided.currentReference);
    EXPECT_EQ(scene.find("AppTrackingAuth"), nullptr);
}

} // namespace
} // namespace vendrel
