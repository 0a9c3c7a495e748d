// The interstitial in the app: the tenth visit of the editor that adds a card shows the loaded advertisement.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdmobDefine.h"
#include "editor/CardEditor.h"
#include "model/SaveData.h"
#include "platform/device/Reachability.h"
#include "platform/sdk/FakeAds.h"
#include "platform/store/Preferences.h"
#include "testing/Harness.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

// Runs the whole app against a fake ad SDK, opens a folder and adds ten cards by taps and typing,
// counting the shows of one loaded interstitial. The fake is created before the harness, so it is
// there from the app's first frame and outlives it. After the tenth card the stored counter must
// be back at 0.
const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string editor = "Canvas/Panels/Panel card editor/";
constexpr int fadeFrames = 40;

TEST(EditorInterstitial, TheTenthCardAddedShowsTheAdvertisement) {
    plat::Reachability::set(true);
    plat::FakeAds ads;
    testing::Harness app;
    ASSERT_TRUE(app.stepUntil([] { return AdmobDefine::started(); }, 60));
    // A load can be answered only once it has been asked for, hence the wait for the start above.
    std::shared_ptr<plat::FakeInterstitialAd> ad = ads.answerInterstitialLoad(true);
    SaveData::instance->addFolder("Words");
    SaveData::instance->saveData();
    PanelManager::instance->openFolders();
    app.step(fadeFrames);
    app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider");
    app.step(fadeFrames);

    for (int card = 1; card <= 10; ++card) {
        SCOPED_TRACE(card);
        app.tap(viewer + "Title bar/Button add");
        app.step(fadeFrames);
        app.type(editor + "Content/InputField front", "word " + std::to_string(card));
        app.tap(editor + "Title bar/Button save");
        app.step(fadeFrames);
        // The count is cumulative: 0 after cards 1 to 9 and 1 after card 10, so an early show
        // fails at its own card.
        EXPECT_EQ(ad->shows, card == 10 ? 1 : 0);
    }
    EXPECT_EQ(plat::Preferences::getInt(CardEditor::AD_COUNTER_KEY), 0);
    plat::Reachability::set(std::nullopt);
}

} // namespace
} // namespace vendrel
