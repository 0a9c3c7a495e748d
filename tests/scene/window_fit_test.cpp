// Every screen fits every window: in each window size, look and a spread of languages, each dialog, bottom sheet and
// the message box is opened in turn, and every button and field it shows can be reached: wholly inside the window
// and hit at its centre by itself, its actions at once, its body by scrolling the dialog. Then the screens whose
// layout short or wide windows changed: the editor's rows, the recordings list, and the orientation the window's
// shape gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Preferences.h"
#include "testing/Harness.h"
#include "study/TestManager.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"
#include "ui/messages/Popup.h"
#include "ui/orientation/OrientationState.h"
#include "ui/panels/PanelAnimationVertical.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"

namespace vendrel::testing {
namespace {

// The centre lies inside every clipping rectangle above it but the backdrop's (rows a list scrolled out of view are
// reached by scrolling the list, which its own tests cover).
bool shownByItsLists(const plat::GameObject& object, const plat::GameObject& root) {
    const plat::RectTransform& rect = plat::RectTransform::of(object);
    const plat::Vec2 centre = rect.localToScreen(rect.rect().center());
    for (const plat::GameObject* up = object.parent(); up && up != &root; up = up->parent())
        if (plat::RectTransform::of(*up).mask() && !plat::RectTransform::of(*up).containsScreenPoint(centre))
            return false;
    return true;
}

void collect(plat::GameObject& object, const plat::GameObject& root, std::vector<plat::GameObject*>& controls) {
    if (!object.activeInHierarchy() || (object.get<Popup>() && &object != &root))
        return; // a dialog inside is checked on its own
    if ((object.get<plat::Button>() || object.get<plat::InputField>()) && shownByItsLists(object, root))
        controls.push_back(&object);
    for (int i = 0; i < object.childCount(); ++i)
        collect(object.child(i), root, controls);
}

// The dialogs of the scene: the root each shows, with how to open and close it.
struct Dialog {
    plat::GameObject* root;
    std::function<void()> open, close;
};

// A dialog of a panel is used while its panel shows: the panels around it open first and close after.
Dialog inItsPanels(plat::GameObject& root, std::function<void()> open, std::function<void()> close) {
    std::vector<PanelFade*> panels;
    for (plat::GameObject* up = root.parent(); up; up = up->parent())
        if (PanelFade* fade = up->get<PanelFade>())
            panels.push_back(fade);
    return {&root,
            [panels, open] {
                for (PanelFade* panel : panels)
                    panel->openImmediately();
                open();
            },
            [panels, close] {
                close();
                for (PanelFade* panel : panels)
                    if (panel->gameObject().name() != "Panel folders")
                        panel->closeImmediately();
            }};
}

void findDialogs(plat::GameObject& object, std::vector<Dialog>& out) {
    // The locale chooser opens at the editor's language button, which places it; the editor's tests cover it.
    if (Popup* popup = object.get<Popup>(); popup && popup->panel && object.name() != "Popup language")
        out.push_back(inItsPanels(*popup->panel, [popup] { popup->show(); }, [popup] { popup->panel->setActive(false); }));
    if (ErrorMessageUI* box = object.get<ErrorMessageUI>())
        out.push_back({&object, [box] { box->show("A message", "(E:101)"); }, [box] { box->close(); }});
    if (PanelAnimationVertical* sheet = object.get<PanelAnimationVertical>())
        out.push_back(inItsPanels(object, [sheet] { sheet->open(); }, [sheet] { sheet->closeWithoutEvent(); }));
    for (int i = 0; i < object.childCount(); ++i)
        findDialogs(object.child(i), out);
}

class WindowFit : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::unique_ptr<Harness> open(int width, int height, const char* language, int dark) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        plat::Preferences::open(folder / "preferences.sqlite");
        plat::Preferences::setString(std::string(LocalisationData::PREFERENCE_KEY), language);
        plat::Preferences::setInt("darkMode", dark);
        plat::Preferences::close();
        auto app = std::make_unique<Harness>(
            Harness::Options{.dataFolder = folder, .screenWidth = width, .screenHeight = height});
        app->step(5);
        return app;
    }

    // Opens the dialog and scrolls it from its top to its bottom; what never came into reach is returned.
    static std::vector<std::string> unreachableIn(Harness& app, const Dialog& dialog) {
        dialog.open();
        app.step(60); // past the pop-in and a sheet's growth
        std::vector<plat::GameObject*> controls;
        collect(*dialog.root, *dialog.root, controls);
        std::set<plat::GameObject*> reached;
        plat::ScrollRect* scroll = dialog.root->get<plat::ScrollRect>();
        for (float position : {1.f, 0.75f, 0.5f, 0.25f, 0.f}) {
            if (scroll) {
                scroll->setVerticalNormalizedPosition(position);
                app.step(2);
            }
            for (plat::GameObject* control : controls)
                if (!app.unreachable(*control))
                    reached.insert(control);
        }
        std::vector<std::string> missed;
        for (plat::GameObject* control : controls)
            if (!reached.count(control))
                missed.push_back(control->path() + ": " + app.unreachable(*control).value_or(""));
        dialog.close();
        app.step(2);
        return missed;
    }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vendrel-window-fit-" + std::to_string(::getpid()));
};

TEST_F(WindowFit, EveryDialogCanBeUsedInEveryWindowLookAndLanguage) {
    const std::pair<int, int> sizes[] = {{360, 640},  {540, 960},   {800, 600},   {1024, 768},
                                         {1280, 720}, {1366, 768}, {1920, 1080}, {2560, 1440}};
    for (const auto& [width, height] : sizes)
        for (const char* language : {"eng", "ger", "jpn", "arb"})
            for (int dark : {0, 1}) {
                if (dark && language != std::string("eng"))
                    continue; // the look changes colours only; one language shows it
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + language +
                             (dark ? " dark" : " light"));
                std::unique_ptr<Harness> app = open(width, height, language, dark);
                std::vector<Dialog> dialogs;
                plat::GameObject& canvas = app->find("Canvas");
                findDialogs(canvas, dialogs);
                ASSERT_GT(dialogs.size(), 10u);
                for (const Dialog& dialog : dialogs)
                    for (const std::string& missed : unreachableIn(*app, dialog))
                        ADD_FAILURE() << missed;
                // The quiz is made when it opens, its set-up sheet open.
                app->tap("Canvas/Panels/Panel folders/Title bar/Button quiz");
                app->step(60);
                plat::GameObject& setUp = app->find(std::string("Canvas/") + std::string(TestManager::QUIZ_NAME) +
                                                    "/Panel test settings");
                for (const std::string& missed : unreachableIn(*app, {&setUp, [] {}, [] {}}))
                    ADD_FAILURE() << missed;
            }
}

TEST(DialogInAShortWindow, OpensAtItsTopAndKeepsItsActionsInPlaceWhileItsBodyScrolls) {
    Harness app({.libraryText = R"({"folders":[{"name":"Words","staticID":"s1","cards":[],"subfolders":[]}]})",
                 .screenWidth = 1280,
                 .screenHeight = 720});
    app.step(10);
    const std::string popup = "Canvas/Panels/Panel folders/Popup folder settings/panel/container/";
    app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider/Button folder settings");
    app.step(30);
    EXPECT_LE(plat::RectTransform::of(app.find(popup + "Text title")).getWorldCorners()[1].y, 720.5f);
    for (const char* control : {"InputField name", "Button save", "Button close", "Button delete"})
        EXPECT_EQ(app.unreachable(popup + control), std::nullopt) << control;
    const plat::Vec2 save = app.screenCentre(popup + "Button save");
    app.type(popup + "InputField name", " and more");

    app.drag(popup + "Text colour", 0, 600, 20); // the body up, towards its end
    app.step(10);
    EXPECT_EQ(app.unreachable(popup + "Languages/de-DE"), std::nullopt);
    EXPECT_LT((app.screenCentre(popup + "Button save") - save).length(), 1.f);
    EXPECT_EQ(app.unreachable(popup + "Button save"), std::nullopt);

    // A resize while it is open lays it out anew, keeping what was typed.
    for (const auto& [width, height] : {std::pair{720, 1280}, {800, 600}}) {
        plat::Screen::setSize(width, height);
        app.step(10);
        EXPECT_EQ(app.unreachable(popup + "Button save"), std::nullopt) << width << "x" << height;
        EXPECT_EQ(app.text(popup + "InputField name"), "Words and more");
    }
    plat::Screen::setSize(1280, 720);
    app.step(10);

    app.tap(popup + "Button close"); // and open again: from the top
    app.step(5);
    app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider/Button folder settings");
    app.step(30);
    EXPECT_EQ(app.unreachable(popup + "InputField name"), std::nullopt);
}

// A window of that size in the editor, writing a new card into a folder of one.
std::unique_ptr<Harness> inTheEditor(int width, int height) {
    auto app = std::make_unique<Harness>(Harness::Options{
        .libraryText = R"({"folders":[{"name":"Words","staticID":"s1","cards":[{"front":"one"}],"subfolders":[]}]})",
        .screenWidth = width,
        .screenHeight = height});
    app->step(10);
    app->tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider");
    app->step(40);
    app->tap("Canvas/Panels/Panel card view/Title bar/Button add");
    app->step(40);
    return app;
}

TEST(EditorInEveryWindow, EachSideShowsItsPhotoMicrophoneAndLanguageButtonsApart) {
    for (const auto& [width, height] : {std::pair{360, 640}, {800, 600}, {1024, 768}, {1280, 720}, {2560, 1440}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::unique_ptr<Harness> editor = inTheEditor(width, height);
        Harness& app = *editor;
        const std::string layout = "Canvas/Panels/Panel card editor/layout/";
        for (const std::string side : {"front", "back"})
            for (const std::string& control : {"Button photo " + side, "Button record " + side,
                                              side + " lang container/Button select language " + side})
                EXPECT_EQ(app.unreachable(layout + side + "/" + control), std::nullopt) << control;
    }
}

TEST(OrientationOfTheWindow, IsMeasuredFromTheEdgeMarkersAndFollowsAResize) {
    OrientationState::forceIsTablet = true; // only a tablet's layout turns
    {
        Harness app({.screenWidth = 1280, .screenHeight = 720});
        app.step(2);
        const OrientationState& state = *app.find("Canvas/Panels").get<OrientationState>();
        EXPECT_EQ(state.state, OrientationState::State::Landscape);
        plat::Screen::setSize(720, 1280);
        app.step(20); // measured again five times a second
        EXPECT_EQ(state.state, OrientationState::State::Portrait);
    }
    OrientationState::forceIsTablet = false;
}

TEST(RecordingsListInAShortWindow, KeepsItsTitleAndCloseButtonInside) {
    for (const auto& [width, height] : {std::pair{800, 600}, {1280, 720}, {360, 640}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::unique_ptr<Harness> editor = inTheEditor(width, height);
        Harness& app = *editor;
        app.tap("Canvas/Panels/Panel card editor/layout/front/Button record front");
        app.step(40);
        app.tap("Canvas/Voice Recorder Instance/Button recordings inspector");
        app.step(40);
        EXPECT_EQ(app.unreachable("Canvas/Recordings inspector/Box/Button close"), std::nullopt);
        const auto corners = plat::RectTransform::of(app.find("Canvas/Recordings inspector/Box")).getWorldCorners();
        EXPECT_GE(corners[0].y, 0);
        EXPECT_LE(corners[1].y, float(height));
    }
}

TEST(AccountInEveryWindow, TheSignedInFormShowsEveryButton) {
    for (const auto& [width, height] : {std::pair{360, 640}, {800, 600}, {1280, 720}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Harness app({.screenWidth = width, .screenHeight = height});
        PanelManager::instance->openLogin();
        app.step(40);
        const std::string content = "Canvas/Panels/Panel account/Content/";
        app.find(content + "Sign in").get<PanelFade>()->closeImmediately();
        app.find(content + "Sync").get<PanelFade>()->openImmediately(); // as a sign-in shows it
        app.step(2);
        for (const char* control : {"Button upload", "Button download", "Button sign out", "Button delete account"})
            EXPECT_EQ(app.unreachable(content + "Sync/" + control), std::nullopt) << control;
    }
}

TEST(PhotoBrowserInEveryWindow, ShowsItsControlsAndRoomForARowOfPhotos) {
    for (const auto& [width, height] : {std::pair{360, 640}, {800, 600}, {1280, 720}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::unique_ptr<Harness> editor = inTheEditor(width, height);
        Harness& app = *editor;
        app.tap("Canvas/Panels/Panel card editor/layout/front/Button photo front");
        app.step(40);
        const std::string content = "Canvas/Panels/Panel photos/Content/";
        // No Camera button: the desktop has no camera, so Gallery takes its place.
        for (const char* control : {"Button reset", "Button remove", "Button gallery"})
            EXPECT_EQ(app.unreachable(content + control), std::nullopt) << control;
        // A row of thumbnails is a quarter of the column wide and as tall.
        const auto grid = plat::RectTransform::of(app.find(content + "Scroll photos")).getWorldCorners();
        const auto column = plat::RectTransform::of(app.find(content)).getWorldCorners();
        EXPECT_GE(grid[1].y - std::max(0.f, grid[0].y), (column[2].x - column[0].x) / 4);
        app.driver().input().key(plat::Key::Escape); // closes as its Close button does
        app.step(40);
        EXPECT_FALSE(app.isVisible("Canvas/Panels/Panel photos"));
    }
}

} // namespace
} // namespace vendrel::testing
