// The shell of the main scene as a person meets it: what shows at start, the confirmation popup reached through the
// app menu, the message box, floating messages, and the harness's own reports.
#include <gtest/gtest.h>

#include <string>

#include "cloud/CloudPush.h"
#include "model/SaveData.h"
#include "platform/device/RecordingPlugin.h"
#include "platform/gui/RectTransform.h"
#include "platform/store/Preferences.h"
#include "platform/scene/Scene.h"
#include "testing/Harness.h"
#include "tests/support/TempFolder.h"
#include "ui/bridges/WebViewAndroid.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"
#include "ui/messages/Popup.h"
#include "ui/messages/UIMessagePool.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

using testing::Harness;
using testing::HarnessError;

constexpr const char* folders = "Canvas/Panels/Panel folders";
constexpr const char* menuButton = "Canvas/Panels/Panel folders/Title bar/Button menu";
// The card is checked instead of its parent "Menu", as it is the part that appears and disappears.
constexpr const char* menuCard = "Canvas/Panels/Panel folders/Menu/menu";
constexpr const char* uploadEntry = "Canvas/Panels/Panel folders/Menu/menu/Button upload";
// Visibility is asked of the container inside the popup, while the Popup component itself sits on
// "Canvas/Popup confirm".
constexpr const char* popupBox = "Canvas/Popup confirm/panel/container";

TEST(Shell, StartsOnTheFoldersPanelWithEverySlotButTheUnusedOneFilled) {
    Harness app;
    EXPECT_TRUE(app.isVisible(folders));
    EXPECT_EQ(app.text("Canvas/Panels/Panel folders/Title bar/Text title"), "Folders");
    // isVisible throws on a path that names nothing, so a renamed object fails this loop instead
    // of passing as hidden.
    for (const char* hidden :
         {"Canvas/Panels/Panel card view", "Canvas/Panels/Panel card editor", "Canvas/Panels/Panel account",
          "Canvas/Panels/Panel search", "Canvas/Panels/Panel multi study", menuCard, popupBox, "Canvas/Message box"})
        EXPECT_FALSE(app.isVisible(hidden)) << hidden;

    const PanelManager* manager = PanelManager::instance;
    ASSERT_NE(manager, nullptr);
    // Slot 4 must stay empty and every other slot must be set: for slot 3 both sides are true, for
    // slot 4 both are false. Filling slot 4 therefore fails the test as surely as losing another
    // panel.
    for (std::size_t slot = 0; slot < manager->panels.size(); ++slot)
        EXPECT_EQ(bool(manager->panels[slot]), slot != 4) << "slot " << slot;
}

// Both answers must close the popup, but ON_CONFIRM may fire for yes alone, so a refusal never
// starts what the entry asked about.
TEST(Shell, MenuEntryAsksThroughThePopupAndOnlyYesConfirms) {
    const struct {
        const char* button;
        int confirmations;
    } cases[] = {{"Button yes", 1}, {"Button no", 0}};
    // A new Harness for each answer gives the second case a scene in which no popup has been
    // opened and no handler subscribed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Harness app;
        Popup* popup = app.find("Canvas/Popup confirm").get<Popup>();
        ASSERT_NE(popup, nullptr);
        int confirmations = 0;
        // Subscribed before the popup is opened, so an event raised too early, on opening, would
        // be counted as well.
        popup->ON_CONFIRM.subscribe([&] { ++confirmations; });

        app.tap(menuButton);
        EXPECT_TRUE(app.isVisible(menuCard));
        app.tap(uploadEntry);
        EXPECT_FALSE(app.isVisible(menuCard)); // picking an entry closes the menu
        ASSERT_TRUE(app.isVisible(popupBox));
        EXPECT_EQ(app.text(std::string(popupBox) + "/Text title"), "Upload");
        // The title is pinned word for word, the message just has to be there, so its wording can
        // change without touching this test.
        EXPECT_FALSE(app.text(std::string(popupBox) + "/Text message").empty());

        app.tap(std::string(popupBox) + "/" + c.button);
        EXPECT_EQ(confirmations, c.confirmations);
        EXPECT_FALSE(app.isVisible(popupBox));
    }
}

TEST(Shell, TapOutsideTheMenuClosesIt) {
    Harness app;
    app.tap(menuButton);
    ASSERT_TRUE(app.isVisible(menuCard));
    app.tapAt({1000, 200}); // far from the card, on the blocker
    EXPECT_FALSE(app.isVisible(menuCard));
}

// Each language is offered in its own name, and picking one turns every text of the scene at once, and is kept.
TEST(Shell, TheMenuSwitchesTheAppLanguage) {
    Harness app;
    // Ends in a slash so that button names can be appended directly; the menu itself is looked up
    // with the same string.
    const std::string languages = std::string(folders) + "/Language menu/menu/";
    app.tap(menuButton);
    app.tap(std::string(menuCard) + "/Button language");
    EXPECT_FALSE(app.isVisible(menuCard));
    ASSERT_TRUE(app.isVisible(languages));
    // Corner 0 gives the left edge and corner 2 the right one, which together bound the menu's
    // width.
    const auto corners = plat::RectTransform::of(app.find(languages)).getWorldCorners();
    EXPECT_GE(corners[0].x, 0);
    EXPECT_LE(corners[2].x, 1080) << "the two columns fit the screen";
    EXPECT_EQ(app.text(languages + "Button arb/Text"), "العربية");
    app.tap(languages + "Button kor");
    EXPECT_FALSE(app.isVisible(languages));
    // The choice has to reach both the running state and the stored preference; either one alone
    // would lose it now or at the next start.
    EXPECT_EQ(LocalisationData::languageKey, "kor");
    EXPECT_EQ(plat::Preferences::getString(std::string(LocalisationData::PREFERENCE_KEY)), "kor");
    EXPECT_EQ(app.text("Canvas/Panels/Panel folders/Title bar/Text title"), LocalisationData::get("ui_folders"));
    // Guards the line above: if the Korean table fell back to the English word, both sides there
    // would read "Folders" and agree.
    EXPECT_NE(app.text("Canvas/Panels/Panel folders/Title bar/Text title"), "Folders");
    // The language key is static and outlives this Harness, so it is put back to English for tests
    // that expect texts such as "Folders".
    LocalisationData::instance->setLanguage("eng");
}

// Help opens the support page on the service's host in the browser; with no service it says why nothing opens.
TEST(Shell, HelpOpensTheSupportPageOnTheServicesHost) {
    // Declared outside the inner block so that it outlives the Harness, which may call it until it
    // is destroyed. The bridge is cleared at the end, before this object goes.
    plat::RecordingPlugin web;
    plat::NativeBridge::install(std::string(WebViewAndroid::javaClass), &web);
    // APP_URL is static and the test overwrites it twice, so the value found here is restored at
    // the end.
    const std::string service = CloudPush::APP_URL;
    {
        Harness app;
        app.step(2);
        // The port and the path are there on purpose: the page must keep "cards.example.org:8443"
        // but replace "/api/v2/" with its own path.
        CloudPush::APP_URL = "https://cards.example.org:8443/api/v2/";
        app.tap(menuButton);
        app.tap(std::string(menuCard) + "/Button help");
        ASSERT_FALSE(web.calls.empty());
        EXPECT_EQ(web.calls.front(),
                  (plat::RecordingPlugin::Call{"loadURL", {"https://cards.example.org:8443/Vendrel/support/index.html?t=a"}}));
        // Without this the first call would still be recorded and the check for no call below
        // would fail.
        web.calls.clear();
        CloudPush::APP_URL.clear();
        app.tap(menuButton);
        app.tap(std::string(menuCard) + "/Button help");
        EXPECT_TRUE(web.calls.empty());
        // Compares the whole list, so a second message, or one left from the first tap, fails too.
        EXPECT_EQ(app.floatingMessages(), std::vector<std::string>{LocalisationData::get("ui_helpNeedsService")});
    }
    CloudPush::APP_URL = service;
    plat::NativeBridge::install(std::string(WebViewAndroid::javaClass), nullptr);
}

TEST(Shell, MessageBoxShowsItsTextsAndCloses) {
    Harness app;
    ASSERT_NE(ErrorMessageUI::instance, nullptr);
    ErrorMessageUI::instance->show("The photos could not be uploaded.", "(E:101)");
    app.step();
    EXPECT_TRUE(app.isVisible("Canvas/Message box/container"));
    EXPECT_EQ(app.text("Canvas/Message box/container/Text message"), "The photos could not be uploaded.");
    EXPECT_EQ(app.text("Canvas/Message box/container/Text number"), "(E:101)");
    EXPECT_EQ(app.text("Canvas/Message box/container/Button close/Text"), "Close");

    // Closing has to hide the whole box, not just the container that was checked when it opened.
    app.tap("Canvas/Message box/container/Button close");
    EXPECT_FALSE(app.isVisible("Canvas/Message box"));
}

TEST(Shell, FloatingMessageShowsItsTextThenGoesBackToThePool) {
    Harness app;
    ASSERT_NE(UIMessagePool::instance, nullptr);
    plat::GameObject* message = UIMessagePool::instance->show("Saved", {1, 1, 1, 1}, 1);
    ASSERT_NE(message, nullptr);
    // The path is kept as a string because it is still needed after the message has gone back to
    // the pool.
    const std::string path = message->path();
    // rfind with position 0 can match at the start alone, so this tests for a prefix: the message
    // must lie under the pool's object.
    EXPECT_EQ(path.rfind("Canvas/Floating messages/", 0), 0u) << path;
    EXPECT_EQ(app.text(path + "/Text"), "Saved");
    EXPECT_TRUE(app.isVisible(path));
    // The wait is bounded by 70, so a message that never hides fails the test instead of hanging
    // it.
    EXPECT_TRUE(app.stepUntil([&] { return !app.isVisible(path); }, 70));
}

TEST(Harness, ReportsPathsThatNameNothingOrCannotDoTheJob) {
    Harness app;
    // Turns the exception into its text. A call that throws nothing yields "no error", which then
    // shows up in the failed comparison; other exception types pass through.
    const auto message = [&](auto&& call) {
        try {
            call();
        } catch (const HarnessError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { app.tap("Canvas/Panels/Nothing here"); }), "no object at \"Canvas/Panels/Nothing here\"");
    EXPECT_EQ(message([&] { app.isVisible("Elsewhere"); }), "no object at \"Elsewhere\"");
    // This object exists, so the error is about what it lacks, unlike the two unknown paths above.
    EXPECT_EQ(message([&] { app.text(folders); }), "\"" + std::string(folders) + "\" has no label or input field");
    EXPECT_EQ(message([&] { app.type(menuButton, "x"); }),
              "\"" + std::string(menuButton) + "\" has no input field to type into");
    EXPECT_EQ(message([&] { app.call(folders, "noSuchMethod"); }),
              "\"" + std::string(folders) + "\" has no component with a method \"noSuchMethod\"");
}

TEST(Harness, RestartsOnTheSameDataFolder) {
    // Declared before both harnesses, so the folder is still there when the second one starts and
    // is removed after it has ended.
    plat::testing::TempFolder data;
    Harness::Options options;
    options.dataFolder = data.path();
    {
        // The block ends the first run before the second begins, so the folder can reach the
        // second one through the data folder alone.
        Harness first(options);
        ASSERT_NE(SaveData::instance, nullptr);
        SaveData::instance->addFolder("Verbs");
    }
    Harness second(options);
    // The instance is read again because it now belongs to the second run. A size of one rules out
    // both a lost folder and a doubled one.
    ASSERT_EQ(SaveData::instance->folders.size(), 1u);
    EXPECT_EQ(SaveData::instance->folders.front()->name, "Verbs");
}

} // namespace
} // namespace vendrel
