// AdmobBanner: the bottom banner advertisement and the room the panels leave for it.
#include "ads/AdmobBanner.h"

#include "ads/AdmobDefine.h"
#include "platform/device/Reachability.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Screen.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace vendrel {
namespace {

// Runs a bottom banner through request, answer and disposal, driven by update() and by the view's
// own events. A view sits in requested_ while it loads and moves to bannerView once loaded; the
// handlers compare their view with requested_ to recognise an answer that no longer counts. The
// panels follow bannerView: they are raised by its height when it is filled and lowered again when
// dispose() empties it. No request goes out before AdmobDefine::started() holds.
bool screenIsLandscape() {
    return plat::Screen::width() > plat::Screen::height();
}

} // namespace

void AdmobBanner::awake() {
    // A second component removes its whole object and leaves instance alone; onDestroy() then
    // returns early for it, so the first one's banner is untouched.
    if (instance && instance != this) {
        plat::Log::error("Multiple AdmobBanner instances detected.");
        gameObject().destroy();
        return;
    }
    instance = this;
    wasLandscape = screenIsLandscape();
}

void AdmobBanner::onDestroy() {
    if (instance != this)
        return;
    instance = nullptr;
    dispose(requested_);
    dispose(bannerView);
}

void AdmobBanner::update() {
    if (!AdmobDefine::started())
        return;
    if (const bool landscape = screenIsLandscape(); landscape != wasLandscape) {
        wasLandscape = landscape;
        onOrientationChanged();
    }
    // The timer stands still while a banner shows or a load is under way, so a failed load is
    // followed by a full 3 s wait.
    if (bannerView || isRequesting)
        return;
    timer += plat::Time::deltaTime;
    if (timer < checkInterval)
        return;
    // Reset even when the network is unreachable, so reachability is checked once per interval and
    // not on each frame.
    timer = 0;
    if (plat::Reachability::reachable())
        requestBanner();
}

void AdmobBanner::onOrientationChanged() {
    if (bannerView)
        bannerView->hide();
    dispose(bannerView);
    // A load still under way was sized for the old width; its banner would have nowhere to go.
    dispose(requested_);
    // A full timer lets the same update() go on to a request: 3.0 plus the frame time is not below
    // checkInterval.
    timer = checkInterval;
    isRequesting = false;
}

void AdmobBanner::requestBanner() {
    if (!AdmobDefine::started() || isRequesting || bannerView)
        return;
    isRequesting = true;
    plat::AdsSdk& sdk = plat::AdsSdk::current();
    const plat::AdSize size = sdk.currentOrientationAnchoredAdaptiveBannerSize(sdk.deviceSafeWidth());
    // Must be stored before load(), because both answer handlers ignore or destroy a view that is
    // not in requested_.
    requested_ = sdk.createBanner(AdmobDefine::bannerUnitId(), size, plat::AdPosition::Bottom);
    plat::BannerView* view = requested_.get();
    // The view raises its own events, so it is alive while they run; the subscriptions end with this component.
    view->onLoaded.subscribe(this, [this, view] { onBannerLoaded(view); });
    view->onLoadFailed.subscribe(this, [this, view](const plat::AdError& error) { onBannerLoadFailed(view, error); });
    subscribeLogLines(*view);
    view->load();
}

void AdmobBanner::onBannerLoaded(plat::BannerView* view) {
    if (view != requested_.get()) {
        view->destroy(); // a late answer to a request that was given up
        return;
    }
    isRequesting = false;
    bannerView = std::move(requested_);
    makeRoom(bannerView->heightInPixels());
    AdmobDefine::log("Banner loaded");
}

void AdmobBanner::onBannerLoadFailed(plat::BannerView* view, const plat::AdError& error) {
    // The failure of a view that was given up must not clear isRequesting for a newer request.
    if (view != requested_.get())
        return;
    isRequesting = false;
    dispose(requested_);
    AdmobDefine::log("Banner failed to load: " + error.message);
}

void AdmobBanner::subscribeLogLines(plat::BannerView& view) {
    view.onPaid.subscribe(this, [](const plat::AdValue& value) {
        AdmobDefine::log("Banner paid " + std::to_string(value.valueMicros) + " " + value.currencyCode);
    });
    view.onImpression.subscribe(this, [] { AdmobDefine::log("Banner impression recorded"); });
    view.onClicked.subscribe(this, [] { AdmobDefine::log("Banner clicked"); });
    view.onOpened.subscribe(this, [] { AdmobDefine::log("Banner full-screen content opened"); });
    view.onClosed.subscribe(this, [] { AdmobDefine::log("Banner full-screen content closed"); });
}

void AdmobBanner::dispose(std::shared_ptr<plat::BannerView>& view) {
    if (!view)
        return;
    // Compared before reset(): view refers to the member itself, and afterwards an emptied
    // requested_ would equal an empty bannerView.
    const bool shown = view == bannerView;
    view->destroy();
    view.reset();
    if (shown)
        makeRoom(0);
}

void AdmobBanner::makeRoom(int pixels) {
    if (!panelArea)
        return;
    const plat::Canvas* canvas = panelArea->getInParent<plat::Canvas>();
    // Offsets are in canvas units, so 150 pixels at a scale factor of 3 become 50. Without a
    // canvas or a positive factor the pixels count as units, which also avoids dividing by zero.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    plat::RectTransform& area = plat::RectTransform::of(*panelArea);
    area.setOffsetMin({area.offsetMin().x, float(pixels) / scale});
}

} // namespace vendrel
