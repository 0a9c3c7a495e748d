// ShellBuilder: the canvas, the panel slots and their switcher's hooks, and the overlays in front of them.
#include "scene/ShellBuilder.h"

#include "ads/AdmobBanner.h"
#include "editor/VoiceRecordingManager.h"
#include "library/FolderList.h"
#include "library/SearchContent.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "scene/AccountPanelBuilder.h"
#include "scene/AdsBuilder.h"
#include "scene/CardEditorPanelBuilder.h"
#include "scene/CardViewPanelBuilder.h"
#include "scene/DarkModeBuilder.h"
#include "scene/DesktopKeys.h"
#include "scene/FoldersPanelBuilder.h"
#include "scene/MultiStudyPanelBuilder.h"
#include "scene/OverlaysBuilder.h"
#include "scene/PhotoBrowserPanelBuilder.h"
#include "scene/QuizPanelBuilder.h"
#include "scene/RatingPromptBuilder.h"
#include "scene/SearchPanelBuilder.h"
#include "scene/VoiceRecordingBuilder.h"
#include "scene/Widgets.h"
#include "study/CardGesture.h"
#include "study/MultiFolderCardMode.h"
#include "ui/analytics/KPI.h"
#include "ui/analytics/NetAccessCheck.h"
#include "ui/messages/Popup.h"
#include "ui/orientation/OrientationEvent.h"
#include "ui/orientation/OrientationState.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

// A small pill under the title bars that blinks while the device has no network.
void buildNoConnectionIcon(plat::GameObject& canvas, const Widgets& widgets) {
    // The NetAccessCheck sits on the outer object and all drawing on its child "Image", so the
    // drawing can be switched off without making the component inactive. The slash is a child of
    // that image and goes with it. A radius of 48 on a side of 96 gives a full circle.
    plat::GameObject& check = Widgets::placed(canvas, "Net access", {0.5f, 1}, {0, -200}, {96, 96});
    plat::GameObject& icon = Widgets::stretched(check, "Image");
    Widgets::fill(icon, widgets.palette().danger, 48);
    plat::GameObject& slash = Widgets::placed(icon, "Slash", {0.5f, 0.5f}, {0, 0}, {56, 12});
    Widgets::fill(slash, widgets.palette().accentText, 6);
    plat::RectTransform::of(slash).setLocalEulerAngles({0, 0, 45});
    check.add<NetAccessCheck>();
}

} // namespace

// Builds the canvas in an order that later steps rely on. "Panels" comes first with its
// PanelManager, then the popups that some panel builders take as arguments, then the panels, and
// after them the parts that look up or extend finished panels. The manager knows the card viewer,
// folder list and search only through its hooks. The hooks outlive this call, so they capture by
// value or look up an instance when called, never this function's locals by reference.
void ShellBuilder::build(plat::Scene& scene, const SceneText& texts) {
    const Widgets widgets(texts, Theme::light);
    plat::GameObject& canvas = plat::Gui::createCanvas(scene, "Canvas");
    // Sizes and offsets in the builders are in units of this portrait resolution: a dialog 984
    // wide leaves 48 on either side of a canvas 1080 wide.
    canvas.get<plat::Canvas>()->referenceResolution = {1080, 1920};

    // The panels go first so the overlays, made next, are drawn over them.
    plat::GameObject& panels = Widgets::stretched(canvas, "Panels");
    PanelManager& manager = panels.add<PanelManager>();
    panels.add<KPI>();
    panels.add<OrientationEvent>().requestBanner = [] {
        if (AdmobBanner::instance)
            AdmobBanner::instance->requestBanner();
    };
    OrientationState& orientation = panels.add<OrientationState>();
    // Edge markers at the middle of each side of the window: apart by its width and by its height.
    orientation.top = &Widgets::placed(panels, "Edge top", {0.5f, 1}, {}, {0, 0});
    orientation.bottom = &Widgets::placed(panels, "Edge bottom", {0.5f, 0}, {}, {0, 0});
    orientation.left = &Widgets::placed(panels, "Edge left", {0, 0.5f}, {}, {0, 0});
    orientation.right = &Widgets::placed(panels, "Edge right", {1, 0.5f}, {}, {0, 0});
    manager.hooks.logEvent = [](std::string_view event) { KPI::log(event); };
    manager.hooks.createFolderList = [] {
        if (library::FolderList::instance)
            library::FolderList::instance->createList();
    };
    // Does nothing while there is no viewer. The index is set first, filters and settings are
    // loaded before the data for that index, and the filter update comes last, when the data is in
    // place. Keep this order when adding a step.
    manager.hooks.loadCardView = [](int index) {
        if (CardGesture* viewer = CardGesture::instance) {
            viewer->setSwipeIndex(index);
            viewer->loadFilters();
            viewer->applySettings();
            viewer->setData(index);
            viewer->onFiltersUpdate();
        }
    };
    manager.hooks.refreshCardView = [] {
        if (CardGesture::instance)
            CardGesture::instance->refreshData();
    };
    // Made before the panels because their builders need the references. They still appear in
    // front: the panels become children of "Panels", which is already an earlier child of the
    // canvas.
    const plat::Ref<Popup> confirmPopup = &OverlaysBuilder::buildConfirmPopup(canvas, widgets);
    const plat::Ref<Popup> connectingPopup = &OverlaysBuilder::buildConnectingPopup(canvas, widgets);
    OverlaysBuilder::buildMessageBox(canvas, widgets);
    OverlaysBuilder::buildFloatingMessages(canvas);

    using Type = PanelManager::PanelType;
    // Returns a reference to the manager's own entry, so assigning to slot(...) fills the array.
    // It captures locals by reference and must not be stored in a hook.
    auto slot = [&](Type type) -> plat::Ref<PanelFade>& { return manager.panels[std::size_t(type)]; };
    slot(Type::Folders) = &FoldersPanelBuilder::build(panels, widgets, confirmPopup);
    slot(Type::CardView) = &CardViewPanelBuilder::build(panels, widgets);
    slot(Type::CardEditor) = &CardEditorPanelBuilder::build(panels, widgets, confirmPopup);
    slot(Type::Account) = &AccountPanelBuilder::build(panels, widgets, connectingPopup);
    slot(Type::Search) = &SearchPanelBuilder::build(panels, widgets);
    slot(Type::MultiStudy) = &MultiStudyPanelBuilder::build(panels, widgets);
    const plat::Ref<MultiFolderCardMode> multiStudy = slot(Type::MultiStudy)->gameObject().get<MultiFolderCardMode>();
    manager.hooks.refreshMultiStudy = [multiStudy] {
        if (multiStudy)
            multiStudy->refreshOnOpen();
    };
    PhotoBrowserPanelBuilder::build(panels, widgets); // over the editor that opens it
    // Has to follow the card view and card editor, because it finds their objects by path on the
    // canvas. Run earlier, it would find no record buttons and would leave out the viewer's play
    // button.
    VoiceRecordingBuilder::build(canvas, widgets).refusalPopup = confirmPopup;

    const plat::Ref<SearchContent> search = slot(Type::Search)->gameObject().get<SearchContent>();
    // Turns a SearchContent method into a hook that does nothing once the reference is empty. The
    // inner lambda copies both the reference and the method pointer, so it stays valid after
    // build() returns.
    const auto searchCall = [search](void (SearchContent::*operation)()) {
        return [search, operation] {
            if (search)
                (search.get()->*operation)();
        };
    };
    manager.hooks.openSearch = searchCall(&SearchContent::open);
    manager.hooks.openSpecificSearch = searchCall(&SearchContent::openSpecificSearch);
    manager.hooks.closeSearch = searchCall(&SearchContent::close);
    // Without a SearchContent the answer is false, the same as when no result was selected.
    manager.hooks.didSelectSearchResult = [search] { return search && search->didSelectSearchResult; };
    manager.hooks.clearSearchResult = [search] {
        if (search)
            search->didSelectSearchResult = false;
    };
    // Needs the folders slot to be filled already, since the quiz button goes into that panel.
    QuizPanelBuilder::build(canvas, *slot(Type::Folders), widgets);
    RatingPromptBuilder::build(canvas, widgets);
    buildNoConnectionIcon(canvas, widgets);
    AdsBuilder::build(scene, panels);

    canvas.add<DesktopKeys>();

    // Last, so every coloured graphic of the canvas follows the look.
    DarkModeBuilder::build(canvas);
}

} // namespace vendrel
