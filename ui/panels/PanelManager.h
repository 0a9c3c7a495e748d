// ui/panels/PanelManager.h — shows one full-screen panel at a time, remembers the one before, and bundles each switch with
// the work its screen needs.
#pragma once
#include <array>
#include <functional>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/panels/PanelFade.h"

namespace vendrel {

class PanelManager : public plat::Component {
public:
    enum class PanelType { Folders = 0, CardView = 1, CardEditor = 2, Account = 3, Search = 5, MultiStudy = 6 };
    enum class Mode { FoldersView = 0, CardView = 1 };

    // The work of the panels' own components (folder list, card viewer, search, multi-folder study) and the
    // analytics log. Those classes live in folders above this one, so the scene builder binds them here; an
    // unbound hook does nothing (and an unbound didSelectSearchResult reads false).
    struct Hooks {
        std::function<void()> createFolderList; // FolderList.createList on the folders panel
        // The viewer's CardGesture: swipeIndex = index, then loadFilters, applySettings, setData(index),
        // onFiltersUpdate.
        std::function<void(int index)> loadCardView;
        std::function<void()> refreshCardView;                // CardGesture.instance.refreshData
        std::function<bool()> didSelectSearchResult;          // SearchContent.didSelectSearchResult
        std::function<void()> clearSearchResult;              // SearchContent.didSelectSearchResult = false
        std::function<void()> openSearch;                     // SearchContent.open
        std::function<void()> openSpecificSearch;             // SearchContent.openSpecificSearch
        std::function<void()> closeSearch;                    // SearchContent.close
        std::function<void()> refreshMultiStudy;              // MultiFolderCardMode.refreshOnOpen
        std::function<void(std::string_view event)> logEvent; // KPI.log
    };

    static inline PanelManager* instance = nullptr;

    std::array<plat::Ref<PanelFade>, 7> panels; // scene value, indexed by PanelType; entry 4 is unused
    plat::Ref<PanelFade> previousPanel;         // the last fully visible panel at the last hide
    Mode mode = Mode::FoldersView;
    Hooks hooks; // scene value

    void openFolders();
    void openCardView(int cardIndex);
    void closeCardEditor();
    void openCardEdit();
    void openLogin();
    void openSearchPanel();
    void openSearchPanelInSpecificMode();
    void closeSearchPanel();
    void openMultiFolderStudyMode();
    void closeMultiFolderStudyMode();
    void reopenPreviousPanel();

protected:
    // Sets the frame rate, keeps the screen awake and turns multi-touch off; opens no panel, since the scene's
    // opacities say which one shows first.
    void awake() override;
    void onDestroy() override;

private:
    PanelFade* panel(PanelType type) const;
    void open(PanelType type);
    // Closes every panel; the last fully opaque one, in index order, becomes the previous panel.
    void hidePanels();
};

} // namespace vendrel
