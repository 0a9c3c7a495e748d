// Panel fades (their frame count, input switched at the start, the immediate forms) and the panel switcher (which
// panel each switch shows, the previous panel, the order of a switch's work, its analytics event).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Time.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"
#include "ui/pools/GenericPool.h"

namespace vendrel {
namespace {

class PanelTest : public testing::UiTest {
protected:
    // The order matters: the fade takes its starting opacity from the canvas group, so the group
    // must exist with its alpha set before PanelFade is added.
    PanelFade& panel(const std::string& name, float alpha) {
        plat::GameObject& object = make(name);
        object.add<plat::CanvasGroup>([&](plat::CanvasGroup& g) { g.alpha = alpha; });
        return object.add<PanelFade>();
    }
    // Dereferences without a check, so use it only on objects that have a canvas group, as those
    // from panel() do.
    static plat::CanvasGroup& group(PanelFade& fade) { return *fade.gameObject().get<plat::CanvasGroup>(); }
    // True only when both flags are set. A false result therefore means that at least one is off,
    // not that both are.
    static bool takesInput(PanelFade& fade) { return group(fade).interactable && group(fade).blocksRaycasts; }
};

TEST_F(PanelTest, AFadeSwitchesInputAtOnceAndSnapsAfterTwentySixFrames) {
    PanelFade& fade = panel("panel", 0);
    EXPECT_EQ(fade.currentAlpha, 0); // taken from the scene, so nothing fades at start
    EXPECT_EQ(fade.targetAlpha, 0);

    fade.open();
    EXPECT_TRUE(takesInput(fade));
    // One frame before the end the opacity is already above 0.98. An even fade over 26 frames
    // would be at 25 / 26 = 0.96, so the fade slows down towards its target and the last frame
    // snaps it to exactly 1.
    step(25);
    EXPECT_LT(fade.alpha(), 1);
    EXPECT_GT(fade.alpha(), 0.98f);
    step();
    EXPECT_EQ(fade.alpha(), 1);
    EXPECT_EQ(fade.currentAlpha, 1);

    fade.close();
    EXPECT_FALSE(takesInput(fade));
    // Input is already off while the panel is still fully opaque, so a closing panel takes no taps
    // during its fade.
    EXPECT_EQ(fade.alpha(), 1);
    step(25);
    EXPECT_GT(fade.alpha(), 0);
    step();
    EXPECT_EQ(fade.alpha(), 0);
}

TEST_F(PanelTest, AFadeFollowsFrameTimeNotFrameCount) {
    // A second driver on the same scene with frames of 1/30 s. The 26 frames at 60 a second last
    // 0.43 s, which is about 13 of these; a fade that counted frames would need 26 / 30 = 0.87 s
    // and miss the tolerance.
    plat::HeadlessDriver slow(scene, 1.f / 30);
    PanelFade& fade = panel("panel", 0);
    fade.open();
    // The limit of 60 frames, 2 s here, ends the loop if the fade never arrives; done tells the
    // two outcomes apart.
    const bool done = slow.stepUntil([&] { return fade.alpha() == 1; }, 60);
    EXPECT_TRUE(done);
    EXPECT_NEAR(slow.elapsed(), 0.43, 0.07);
}

TEST_F(PanelTest, ClosingATransparentPanelOrOpeningAnOpaqueOneOnlySwitchesInput) {
    PanelFade& hidden = panel("hidden", 0);
    PanelFade& shown = panel("shown", 1);
    // Both panels get a close() before any frame runs. The hidden one is already at its target,
    // and the shown one gets its target back from open(), so neither opacity has moved.
    hidden.close();
    shown.close();
    shown.open(); // as a switch to the panel already showing does: its hide step closes it first
    // Longer than the 26 frames of a full fade, so a fade left running would show in the checks.
    step(30);
    EXPECT_EQ(hidden.alpha(), 0);
    EXPECT_FALSE(takesInput(hidden));
    EXPECT_EQ(shown.alpha(), 1);
    EXPECT_TRUE(takesInput(shown));
}

TEST_F(PanelTest, ImmediateFormsAndDirectOpacityWrites) {
    // Starting half-way, so that the immediate opening has an opacity to change.
    PanelFade& fade = panel("panel", 0.5f);
    fade.openImmediately();
    EXPECT_EQ(fade.alpha(), 1);
    EXPECT_TRUE(takesInput(fade));
    // The immediate form moves the target along with the opacity; with an old target left behind,
    // these frames would pull the panel away from 1.
    step(30);
    EXPECT_EQ(fade.alpha(), 1);

    fade.closeImmediately();
    EXPECT_EQ(fade.alpha(), 0);
    EXPECT_FALSE(takesInput(fade));
    EXPECT_EQ(fade.targetAlpha, 0);

    // setAlpha() writes the group's opacity and switches input by it, on for 0.3 and off for 0,
    // but leaves currentAlpha and targetAlpha alone. Both are still 0 from the close, so no fade
    // starts.
    fade.setAlpha(0.3f);
    EXPECT_TRUE(takesInput(fade));
    EXPECT_EQ(fade.currentAlpha, 0);
    step(5);
    EXPECT_EQ(fade.alpha(), 0.3f); // no fade runs, so the written value stays
    fade.setAlpha(0);
    EXPECT_FALSE(takesInput(fade));
}

TEST_F(PanelTest, AFadeWithoutACanvasGroupDoesNothing) {
    PanelFade& fade = make("bare").add<PanelFade>();
    fade.open();
    fade.close();
    fade.openImmediately();
    fade.setAlpha(1);
    step(3);
    // With no group to hold an opacity, alpha() reads 0 even after setAlpha(1), and no call logs
    // anything.
    EXPECT_EQ(fade.alpha(), 0);
    EXPECT_EQ(logs.count(), 0u);
}

// The members below are built before the constructor body runs, panels first and manager last, so
// the body can fill the manager's list and hooks. The hooks write to a journal, which lets a test
// check both what a switch did and in which order.
class PanelManagerTest : public PanelTest {
protected:
    PanelManagerTest() {
        // The slots count from 0 for folders to 6 for study, with slot 4 left empty on purpose so
        // that walks over the list meet a null entry. The order matters: the hide step prefers the
        // highest opaque slot as the previous panel.
        manager.panels = {&folders, &viewer, &editor, &account, nullptr, &search, &study};
        manager.hooks.createFolderList = [this] { note("createFolderList"); };
        manager.hooks.loadCardView = [this](int index) {
            // The other panels are already hidden and the viewer not yet open when its deck is built.
            note("loadCardView " + std::to_string(index) + (folders.targetAlpha == 0 ? " hidden" : " shown") +
                 (takesInput(viewer) ? " open" : " closed"));
        };
        manager.hooks.refreshCardView = [this] { note("refreshCardView"); };
        // Reads the member at each call, so a test can change the answer after the hooks are
        // bound.
        manager.hooks.didSelectSearchResult = [this] { return searchResultSelected; };
        manager.hooks.clearSearchResult = [this] { note("clearSearchResult"); };
        manager.hooks.openSearch = [this] { note("openSearch"); };
        manager.hooks.openSpecificSearch = [this] { note("openSpecificSearch"); };
        manager.hooks.closeSearch = [this] { note("closeSearch"); };
        manager.hooks.refreshMultiStudy = [this] { note("refreshMultiStudy"); };
        manager.hooks.logEvent = [this](std::string_view event) { note("log " + std::string(event)); };
    }
    void note(std::string line) { journal.push_back(std::move(line)); }
    // Returns the journal and empties it, so the next check sees only later entries. Call it once
    // after the setup steps to drop their notes.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
    // The panels the last switch is fading in.
    std::vector<std::string> opening() {
        // Goes by the target and not by the visible opacity, so it works straight after a switch,
        // without a frame. A panel that was open and was not hidden is listed too, and names come
        // in slot order.
        std::vector<std::string> names;
        for (const auto& entry : manager.panels)
            if (entry && entry->targetAlpha == 1)
                names.push_back(entry->gameObject().name());
        return names;
    }

    PanelFade& folders = panel("folders", 1);
    PanelFade& viewer = panel("viewer", 0);
    PanelFade& editor = panel("editor", 0);
    PanelFade& account = panel("account", 0);
    PanelFade& search = panel("search", 0);
    PanelFade& study = panel("study", 0);
    PanelManager& manager = make("manager").add<PanelManager>();
    std::vector<std::string> journal;
    bool searchResultSelected = false;
};

TEST_F(PanelManagerTest, StartUpSetsTheScreenUpAndOpensNothing) {
    EXPECT_EQ(PanelManager::instance, &manager);
    EXPECT_EQ(plat::Time::targetFrameRate, 60);
    EXPECT_EQ(plat::Screen::sleepTimeout, plat::Screen::neverSleep);
    EXPECT_FALSE(plat::Input::multiTouchEnabled());
    EXPECT_EQ(manager.mode, PanelManager::Mode::FoldersView);
    // Longer than a full fade, so a panel opened or closed by the manager at start would have
    // changed by now.
    step(30);
    EXPECT_EQ(folders.alpha(), 1);
    EXPECT_EQ(viewer.alpha(), 0);
    // The static pointer must be cleared by the destruction itself, as no frame runs before the
    // check.
    manager.gameObject().destroy();
    EXPECT_EQ(PanelManager::instance, nullptr);
}

TEST_F(PanelManagerTest, EachSwitchShowsItsPanelDoesItsWorkAndLogsItsEvent) {
    // One switch with its expected result: the panels whose target is 1 after the call, and the
    // journal in exact order.
    struct Case {
        const char* name;
        std::function<void(PanelManager&)> call;
        std::vector<std::string> opening;
        std::vector<std::string> work;
    };
    // The card view entry also fixes an order: "hidden closed" means that the folders' target was
    // already 0 and the viewer took no input yet when the deck was loaded. In the search cases the
    // manager fades in no search panel; that is left to the hook.
    const Case cases[] = {
        {"openFolders",
         [](PanelManager& m) { m.openFolders(); },
         {"folders"},
         {"clearSearchResult", "createFolderList", "log show_folders_view"}},
        {"openCardView",
         [](PanelManager& m) { m.openCardView(5); },
         {"viewer"},
         {"loadCardView 5 hidden closed", "log show_card_view"}},
        {"closeCardEditor",
         [](PanelManager& m) { m.closeCardEditor(); },
         {"folders", "viewer"},
         {"refreshCardView", "log close_card_view"}}, // the editor is not showing, so nothing is hidden
        {"openCardEdit", [](PanelManager& m) { m.openCardEdit(); }, {"editor"}, {"log show_card_editor"}},
        {"openLogin", [](PanelManager& m) { m.openLogin(); }, {"account"}, {"log show_accounts_view"}},
        {"openMultiFolderStudyMode",
         [](PanelManager& m) { m.openMultiFolderStudyMode(); },
         {"study"},
         {"refreshMultiStudy"}},
        {"closeMultiFolderStudyMode",
         [](PanelManager& m) { m.closeMultiFolderStudyMode(); },
         {"folders"},
         {"createFolderList"}},
        {"openSearchPanel", [](PanelManager& m) { m.openSearchPanel(); }, {"folders"}, {"openSearch"}},
        {"openSearchPanelInSpecificMode",
         [](PanelManager& m) { m.openSearchPanelInSpecificMode(); },
         {"folders"},
         {"openSpecificSearch"}},
        {"reopenPreviousPanel", [](PanelManager& m) { m.reopenPreviousPanel(); }, {"folders"}, {}},
    };
    for (const Case& c : cases) {
        // Brings the panels back to the same start, with only the folders open. The manager's mode
        // is not reset and carries over from case to case, which matters when cases are added or
        // moved.
        for (PanelFade* fade : {&folders, &viewer, &editor, &account, &search, &study})
            fade->closeImmediately();
        folders.openImmediately();
        // With no previous panel set, reopenPreviousPanel still shows the folders: its hide step
        // records them as the previous panel first and then they are opened again.
        manager.previousPanel = nullptr;
        c.call(manager);
        EXPECT_EQ(opening(), c.opening) << c.name;
        // No frame has run since the call, so the hooks must have been called within the switch
        // itself.
        EXPECT_EQ(take(), c.work) << c.name;
    }
}

TEST_F(PanelManagerTest, TheHideStepRemembersTheLastOpaquePanelAndSkipsEmptySlots) {
    // With the folders still open, slots 0, 1 and 2 are now all opaque, and the hide step has to
    // choose one to remember.
    viewer.openImmediately();
    editor.openImmediately();
    manager.openLogin();
    EXPECT_EQ(manager.previousPanel, &editor); // the higher index of the opaque ones
    for (PanelFade* fade : {&folders, &viewer, &editor})
        EXPECT_FALSE(takesInput(*fade));
    EXPECT_TRUE(takesInput(account));
    step(26);
    EXPECT_EQ(folders.alpha(), 0);
    EXPECT_EQ(editor.alpha(), 0);
    EXPECT_EQ(account.alpha(), 1);
}

TEST_F(PanelManagerTest, SwitchingToThePanelThatIsShowingKeepsItShowingAndTakingInput) {
    manager.openCardView(1);
    step(30);
    // The hide step closes the viewer and the same call opens it again, so its target is back at 1
    // before a frame runs.
    manager.openCardView(2);
    step(30);
    EXPECT_EQ(viewer.alpha(), 1);
    EXPECT_TRUE(takesInput(viewer));

    manager.reopenPreviousPanel(); // the viewer was the previous panel at its own hide step
    step(30);
    EXPECT_EQ(manager.previousPanel, &viewer);
    EXPECT_EQ(viewer.alpha(), 1);
    EXPECT_TRUE(takesInput(viewer));
}

TEST_F(PanelManagerTest, ModeFollowsTheFolderAndCardScreens) {
    manager.openCardView(0);
    EXPECT_EQ(manager.mode, PanelManager::Mode::CardView);
    // Opening and closing the editor must leave the mode alone, so the manager still knows the
    // user came from the cards.
    manager.openCardEdit();
    manager.closeCardEditor();
    EXPECT_EQ(manager.mode, PanelManager::Mode::CardView);
    manager.openFolders();
    EXPECT_EQ(manager.mode, PanelManager::Mode::FoldersView);
}

TEST_F(PanelManagerTest, ClosingTheEditorHidesItOnlyWhileItShows) {
    manager.openCardEdit();
    // The editor must be fully opaque before it is closed; only then does closing run the hide
    // step, which makes it the previous panel. In the table of switches above it was not showing,
    // and there the folders stayed open beside the viewer.
    step(26);
    take();
    manager.closeCardEditor();
    EXPECT_EQ(opening(), std::vector<std::string>{"viewer"});
    EXPECT_EQ(manager.previousPanel, &editor);
    EXPECT_EQ(take(), (std::vector<std::string>{"refreshCardView", "log close_card_view"}));
}

TEST_F(PanelManagerTest, ClosingSearchRebuildsTheFolderTreeOnlyInTheFolderScreens) {
    manager.openCardView(3);
    step(30);
    take();
    // The mode is CardView here, so the folder list is not rebuilt and the viewer stays as it is.
    manager.closeSearchPanel();
    EXPECT_EQ(take(), std::vector<std::string>{"closeSearch"});
    EXPECT_EQ(opening(), std::vector<std::string>{"viewer"});

    manager.openFolders();
    step(30);
    take();
    // Set by hand to something other than the folders, so the check below proves that closing the
    // search writes it.
    manager.previousPanel = &viewer;
    searchResultSelected = true;
    manager.closeSearchPanel();
    EXPECT_EQ(manager.previousPanel, &folders);
    EXPECT_EQ(take(), (std::vector<std::string>{"createFolderList", "openSearch", "closeSearch"}));
}

TEST_F(PanelManagerTest, OpeningTheFoldersEmptiesTheWordListPool) {
    plat::GameObject& poolObject = make("word list generic pool");
    // The test never hands this pool to the manager, which has to reach it by itself.
    auto& pool = poolObject.add<GenericPool>([](GenericPool& p) { p.templates = {{"row content", {}}}; });
    plat::Ref<plat::GameObject> row = pool.retrieveObject();
    manager.openFolders();
    // The reference tests false once its object is destroyed, so this shows that the pool's row is
    // gone as soon as openFolders() returns.
    EXPECT_FALSE(row);
}

TEST_F(PanelManagerTest, UnboundHooksDoNothing) {
    // Drops the hooks bound by the fixture. The calls below close the search once in CardView and
    // once in FoldersView, so both of its paths run without hooks, and the panels must still
    // switch.
    manager.hooks = {};
    manager.openCardView(2);
    manager.closeSearchPanel();
    manager.openSearchPanel();
    manager.openFolders();
    manager.closeSearchPanel();
    step(30);
    EXPECT_EQ(folders.alpha(), 1);
    EXPECT_EQ(viewer.alpha(), 0);
    EXPECT_EQ(logs.count(), 0u);
}

} // namespace
} // namespace vendrel
