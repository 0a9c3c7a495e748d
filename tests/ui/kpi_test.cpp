// Tests of the analytics events, the desktop's event file and the no-connection icon.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/FileAnalytics.h"
#include "platform/device/Reachability.h"
#include "platform/device/RecordingAnalytics.h"
#include "platform/scene/Application.h"
#include "platform/scene/Scene.h"
#include "testing/Harness.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/analytics/KPI.h"
#include "ui/analytics/NetAccessCheck.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

using Events = std::vector<std::string>;

// The static analytics service is replaced by a recorder, so the exact list of event names can be
// compared. Names go through KPI::log(), which adds a prefix, while the KPI component adds events
// of its own when it is enabled and when the app pauses or resumes. The network tests build on the
// same fixture and force the reachability answer, then count frames to follow the icon's blinking.
// Both the service and the forced answer are static and have to be taken back after each test.
class KpiTest : public testing::UiTest {
protected:
    KpiTest() { plat::Analytics::install(&analytics); }
    ~KpiTest() override {
        // The recorder is destroyed before the base class's scene. Uninstalling it here means that
        // events raised while the scene is torn down find no service instead of a dead recorder.
        plat::Analytics::install(nullptr);
        plat::Reachability::set(std::nullopt);
    }
    plat::RecordingAnalytics analytics;
};

TEST_F(KpiTest, NamesArePrefixedAndOtherwiseUnchanged) {
    // The names mix spaces, colons and capitals on purpose: they must come through without any
    // normalising.
    for (const char* name : {"card_added", "shuffle True", "display_bookmarked:False", "autoplay pause:true"})
        KPI::log(name);
    EXPECT_EQ(analytics.events, (Events{"android_card_added", "android_shuffle True",
                                        "android_display_bookmarked:False", "android_autoplay pause:true"}));

    plat::Analytics::install(nullptr);
    KPI::log("card_added"); // no service: nothing, and no failure
}

TEST_F(KpiTest, ComponentLogsItsLifeCycleAndTheServiceCheck) {
    KPI& kpi = make("KPI").add<KPI>();
    // No frame has run yet: the event is logged while the component is being added. The service
    // check comes with the first frame and shows up as one info line.
    EXPECT_EQ(analytics.events, Events{"android_enabled"});
    step();
    EXPECT_EQ(logs.count(plat::LogLevel::Info), 1u);
    EXPECT_EQ(logs.count(plat::LogLevel::Warning), 0u);

    // The app going to the background and back, as the window reports it.
    plat::Application::setPaused(true);
    plat::Application::setPaused(false);
    kpi.setEnabled(false);
    kpi.setEnabled(true);
    // Disabling the component adds nothing. The entries are the first enabling, the pause, the
    // resume and the second enabling.
    EXPECT_EQ(analytics.events, (Events{"android_enabled", "android_inactive", "android_active", "android_enabled"}));

    // Set before the second component's first frame, which is when it asks the service for its
    // state. The single error also shows that the first component does not ask again.
    analytics.ready = false;
    analytics.status = "MissingPlayServices";
    make("KPI 2").add<KPI>();
    step();
    ASSERT_EQ(logs.count(plat::LogLevel::Error), 1u);
    EXPECT_NE(logs.lines.back().second.find("MissingPlayServices"), std::string::npos);
}

TEST_F(KpiTest, DesktopServiceAppendsOneJsonLinePerEvent) {
    const auto file = std::filesystem::temp_directory_path() / ("vendrel_analytics_" + std::to_string(::getpid()));
    // The service appends, so lines left in a file of the same name would be counted too.
    std::filesystem::remove(file);
    plat::FileAnalytics desktop(file);
    desktop.logEvent("android_shuffle True");
    // The quotes, the backslash and the line break must be escaped. A raw line break would split
    // the event over two lines, and parsing the first half would fail.
    desktop.logEvent("android_odd \"name\"\\\n");
    // Read while `desktop` is still alive, so an event has to be in the file by the time
    // logEvent() returns.
    std::ifstream in(file);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    EXPECT_EQ(names, (Events{"android_shuffle True", "android_odd \"name\"\\\n"}));
    std::filesystem::remove(file);
}

class NetAccessTest : public KpiTest {
protected:
    NetAccessTest() {
        holder = &make("Net access");
        // The icon is not passed to the component, which works on this child of its own object;
        // the child is therefore made first.
        icon = &make("Image", holder);
        warning = &make("warning");
        holder->add<NetAccessCheck>([&](NetAccessCheck& c) { c.displayDuringWarning = warning; });
    }
    // Counts the icon's appearances over `frames` frames.
    int appearances(int frames) {
        int shown = 0;
        bool was = icon->activeSelf();
        for (int i = 0; i < frames; ++i) {
            step();
            // Counts the change from hidden to shown, so an icon that stays visible over several
            // frames adds one, and one already visible at the start adds none.
            shown += icon->activeSelf() && !was;
            was = icon->activeSelf();
        }
        return shown;
    }
    plat::GameObject* holder = nullptr;
    plat::GameObject* icon = nullptr;
    plat::GameObject* warning = nullptr;
};

// At 60 frames a second the poll fires at frame 120. The icon then shows 0.3, 0.9 and 1.5 s into
// the blink, that is after 18, 54 and 90 frames, and the blink ends after 108. The first 20 frames
// therefore hold one appearance and the next 100 the other two.
TEST_F(NetAccessTest, WithoutNetworkTheIconBlinksThreeTimesEveryPoll) {
    plat::Reachability::set(false);
    EXPECT_FALSE(icon->activeSelf());
    step(120); // the poll at 2 s finds no network
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(appearances(20), 1); // first shown 0.3 s into the blink
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_EQ(appearances(100), 2); // the blink takes 1.8 s in all
    EXPECT_FALSE(icon->activeSelf());
    step(5);
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_EQ(appearances(100), 0); // the poll starts again from 0 after the blink
    // These frames start 225 after the first poll. The second poll comes at about 108 + 120 = 228,
    // so its three appearances fall near 246, 282 and 318, before the window ends at 375.
    EXPECT_EQ(appearances(150), 3);
}

TEST_F(NetAccessTest, WithNetworkTheIconNeverShows) {
    plat::Reachability::set(true);
    // 600 frames are ten seconds, long enough for several polls of two seconds.
    EXPECT_EQ(appearances(600), 0);
    EXPECT_FALSE(warning->activeSelf());
}

// The panels' switcher reports through the same service in the real scene.
TEST(KpiSceneTest, PanelSwitchesAreLogged) {
    plat::RecordingAnalytics analytics;
    plat::Analytics::install(&analytics);
    {
        testing::Harness harness;
        // Starting the real scene logs events of its own; they are dropped so that just the panel
        // switch is compared.
        analytics.events.clear();
        harness.scene().findFirst<PanelManager>()->openLogin();
        harness.step();
    }
    // The harness is gone by now but the recorder was still installed while it was torn down, so
    // the single expected event also shows that the teardown logged nothing.
    plat::Analytics::install(nullptr);
    EXPECT_EQ(analytics.events, Events{"android_show_accounts_view"});
}

} // namespace
} // namespace vendrel
