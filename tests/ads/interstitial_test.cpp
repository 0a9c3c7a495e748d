// The interstitial: its loads and retries, when it shows, and the analytics events of a shown ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/AdsFixture.h"

namespace vendrel {
namespace {

using Events = std::vector<std::string>;

// Drives the interstitial against a fake ad SDK in which the test itself answers each load. A test
// answers the pending load with success or failure, or queues an event on the shown ad, and the
// next step lets the app react. Progress is read from the running total of loads, of which
// startAds accounts for the first, and from the analytics events in the order they were recorded.
class InterstitialTest : public testing::AdsTest {
protected:
    // Advertising started, with the first load answered by an ad that can show.
    plat::FakeInterstitialAd& loadedAd() {
        startAds();
        std::shared_ptr<plat::FakeInterstitialAd> ad = sdk.answerInterstitialLoad(true);
        step();
        // Dropped so that a test can compare the whole list with what the shown ad alone records.
        analytics.events.clear();
        return *ad;
    }
};

TEST_F(InterstitialTest, BeforeAdvertisingHasStartedNothingLoadsOrShows) {
    interstitial->showInterstitialAd();
    interstitial->loadInterstitialAd();
    // Twice the five-second retry wait, so a retry set off by either call would show in the count.
    seconds(10);
    EXPECT_EQ(sdk.interstitialLoadCount, 0);
    EXPECT_EQ(interstitial->interstitialID, AdmobDefine::INTERSTITIAL_ID);
}

TEST_F(InterstitialTest, AShowBeforeAnyAdLoadedStartsALoadAndTheNextShowsIt) {
    startAds();
    interstitial->showInterstitialAd();
    // One load from startAds and one from the show, which found no ad ready.
    EXPECT_EQ(sdk.interstitialLoadCount, 2);
    // Only the newer load's answer is kept; an ad from the one given up is destroyed.
    std::shared_ptr<plat::FakeInterstitialAd> stale = sdk.answerInterstitialLoad(true);
    std::shared_ptr<plat::FakeInterstitialAd> ad = sdk.answerInterstitialLoad(true);
    step();
    EXPECT_TRUE(stale->destroyed);
    EXPECT_EQ(interstitial->interstitialAd, ad);
    EXPECT_TRUE(interstitial->isAdReady());

    interstitial->showInterstitialAd();
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(sdk.interstitialLoadCount, 2);
}

TEST_F(InterstitialTest, FailedLoadsAreRetriedEveryFiveSecondsAndCounted) {
    startAds();
    for (int failure = 1; failure <= 3; ++failure) {
        sdk.answerInterstitialLoad(false);
        step();
        EXPECT_EQ(interstitial->consecutiveLoadFailures, failure);
        // The rate counts as high from the third failure in a row: false at 1 and 2, true at 3.
        EXPECT_EQ(interstitial->hasHighFailureRate(), failure > 2);
        const int loads = sdk.interstitialLoadCount;
        // The wait is checked from both sides: nothing new at 4.9 s, exactly one load at 5.1 s. A
        // further 10 s adds none, because the retry is still unanswered.
        seconds(4.9f);
        EXPECT_EQ(sdk.interstitialLoadCount, loads);
        seconds(0.2f);
        EXPECT_EQ(sdk.interstitialLoadCount, loads + 1);
        seconds(10);
        EXPECT_EQ(sdk.interstitialLoadCount, loads + 1);
    }
    sdk.answerInterstitialLoad(true);
    step();
    EXPECT_EQ(interstitial->consecutiveLoadFailures, 0);
    EXPECT_FALSE(interstitial->hasHighFailureRate());
}

TEST_F(InterstitialTest, AShownAdsEventsAreRecordedAndItsEndLoadsTheNext) {
    plat::FakeInterstitialAd& ad = loadedAd();
    int opened = 0, failed = 0;
    interstitial->ON_AD_SUCCESS.subscribe([&] { ++opened; });
    interstitial->ON_AD_FAILED.subscribe([&] { ++failed; });
    interstitial->showInterstitialAd();
    // Queued events are raised during the step, in this order. The amount and currency become part
    // of the event name, the currency in lower case: 1250 and USD give v1250_c_usd.
    ad.later([](plat::FakeInterstitialAd& a) { a.onPaid.raise({1250, "USD"}); });
    ad.later([](plat::FakeInterstitialAd& a) { a.onImpression.raise(); });
    ad.later([](plat::FakeInterstitialAd& a) { a.onClicked.raise(); });
    ad.later([](plat::FakeInterstitialAd& a) { a.onOpened.raise(); });
    step();
    EXPECT_EQ(analytics.events,
              (Events{"android_interstitial_ad_paid_v1250_c_usd", "android_interstitial_impression_recorded",
                      "android_interstitial_clicked", "android_interstitial_fscreen_opened"}));
    EXPECT_EQ(opened, 1);

    ad.later([](plat::FakeInterstitialAd& a) { a.onClosed.raise(); });
    step();
    EXPECT_EQ(analytics.events.back(), "android_interstitial_fscreen_closed");
    EXPECT_TRUE(ad.destroyed);
    // Load 1 came from startAds; closing the ad starts load 2, and the failed opening below starts
    // load 3.
    EXPECT_EQ(sdk.interstitialLoadCount, 2);

    plat::FakeInterstitialAd& next = *sdk.answerInterstitialLoad(true);
    step();
    interstitial->showInterstitialAd();
    next.later([](plat::FakeInterstitialAd& a) { a.onFailedToOpen.raise({1, "in use"}); });
    step();
    EXPECT_EQ(analytics.events.back(), "android_interstitial_fscreen_failed");
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(sdk.interstitialLoadCount, 3);
}

} // namespace
} // namespace vendrel
