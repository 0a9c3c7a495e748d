// ui/panels/PanelManager.cpp — the panel switches, each with its screen's work and analytics event.
#include "ui/panels/PanelManager.h"

#include <utility>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "ui/pools/GenericPool.h"

namespace vendrel {
namespace {

// Screen changes here follow one pattern: every panel is told to fade out, the wanted one is told
// to fade in, and the screen's own work and analytics event run through the hooks around that.
// Hiding comes before opening because the panel fade keeps only its latest target, so the panel
// opened last wins even if it was closed a moment earlier. Hiding also records the previous panel.
// The mode is shared state: opening folders or a card sets it, and closing the search reads it.
template <class Hook, class... Args> void run(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

void PanelManager::awake() {
    instance = this;
    plat::Time::targetFrameRate = 60;
    plat::Screen::sleepTimeout = plat::Screen::neverSleep;
    plat::Input::setMultiTouchEnabled(false);
}

void PanelManager::onDestroy() {
    // Another manager may have taken over the shared pointer since this one awoke, and its
    // registration must survive this object's destruction.
    if (instance == this)
        instance = nullptr;
}

PanelFade* PanelManager::panel(PanelType type) const {
    // The index isn't range-checked: the largest enumerator, 6, fits the seven entries. An entry
    // unset in the scene yields null, which callers test.
    return panels[std::size_t(type)].get();
}

void PanelManager::open(PanelType type) {
    if (PanelFade* fade = panel(type))
        fade->open();
}

void PanelManager::hidePanels() {
    for (const plat::Ref<PanelFade>& entry : panels) {
        PanelFade* fade = entry.get();
        if (!fade)
            continue;
        // The exact comparison works because a fade snaps to its target once within 0.01. A panel
        // still fading, at 0.6 say, isn't remembered.
        if (fade->alpha() == 1)
            previousPanel = fade;
        fade->close();
    }
}

void PanelManager::openFolders() {
    mode = Mode::FoldersView;
    run(hooks.clearSearchResult);
    hidePanels();
    run(hooks.createFolderList);
    open(PanelType::Folders);
    run(hooks.logEvent, "show_folders_view");
    // The card list's pooled row content belongs to the folder that was open.
    if (plat::GameObject* poolObject = gameObject().scene().find("word list generic pool"))
        if (auto* pool = poolObject->get<GenericPool>())
            pool->purgeAll();
}

void PanelManager::openCardView(int cardIndex) {
    mode = Mode::CardView;
    hidePanels();
    run(hooks.loadCardView, cardIndex);
    open(PanelType::CardView);
    run(hooks.logEvent, "show_card_view");
}

void PanelManager::closeCardEditor() {
    if (PanelFade* editor = panel(PanelType::CardEditor); editor && editor->alpha() > 0)
        hidePanels();
    run(hooks.refreshCardView);
    open(PanelType::CardView);
    run(hooks.logEvent, "close_card_view");
}

void PanelManager::openCardEdit() {
    hidePanels();
    open(PanelType::CardEditor);
    run(hooks.logEvent, "show_card_editor");
}

void PanelManager::openLogin() {
    hidePanels();
    open(PanelType::Account);
    run(hooks.logEvent, "show_accounts_view");
}

void PanelManager::openSearchPanel() {
    run(hooks.openSearch);
}

void PanelManager::openSearchPanelInSpecificMode() {
    run(hooks.openSpecificSearch);
}

void PanelManager::closeSearchPanel() {
    if (mode == Mode::FoldersView) {
        // Set directly, since no hide runs on this path to record it.
        previousPanel = panel(PanelType::Folders);
        run(hooks.createFolderList);
        open(PanelType::Folders);
    }
    // This must precede the close below, so that a selected result reopens the search before the
    // closing hook runs.
    if (hooks.didSelectSearchResult && hooks.didSelectSearchResult())
        run(hooks.openSearch);
    run(hooks.closeSearch);
}

void PanelManager::openMultiFolderStudyMode() {
    hidePanels();
    open(PanelType::MultiStudy);
    run(hooks.refreshMultiStudy);
}

void PanelManager::closeMultiFolderStudyMode() {
    if (PanelFade* study = panel(PanelType::MultiStudy); study && study->alpha() > 0)
        hidePanels();
    run(hooks.createFolderList);
    open(PanelType::Folders);
}

void PanelManager::reopenPreviousPanel() {
    hidePanels();
    if (!previousPanel)
        previousPanel = panel(PanelType::Folders);
    if (previousPanel)
        previousPanel->open();
}

} // namespace vendrel
