// Consent and advertising start-up: the chain of consent update, form and SDK start, and its retries.
#include <gtest/gtest.h>

#include "tests/ads/AdsFixture.h"

namespace vendrel {
namespace {

class ConsentTest : public testing::AdsTest {};

TEST_F(ConsentTest, WithoutAFormToAnswerAdsStartAndAskForTheirFirstAdsOnce) {
    AdmobUMPConcentHandler& handler = addConsentHandler();
    EXPECT_TRUE(stepUntil([&] { return define->didInit; }));
    EXPECT_TRUE(sdk.mainThreadEvents);
    ASSERT_TRUE(sdk.lastParameters);
    EXPECT_FALSE(sdk.lastParameters->tagForUnderAgeOfConsent);
    EXPECT_EQ(sdk.formsShown, 0);
    EXPECT_FALSE(handler.enabled());
    EXPECT_FALSE(handler.isProcessing);

    seconds(30);
    EXPECT_EQ(sdk.updates, 1);
    EXPECT_EQ(sdk.initialisations, 1);
    EXPECT_EQ(sdk.banners.size(), 1u);
    EXPECT_EQ(sdk.interstitialLoadCount, 1);
}

// Each way an attempt can end without ads: the attempt ends unseen and the next one comes after 5 s online.
struct FailedAttempt {
    const char* name;
    void (*arrange)(plat::FakeAds&);
};

class ConsentRetryTest : public ConsentTest, public ::testing::WithParamInterface<FailedAttempt> {};

TEST_P(ConsentRetryTest, RetriesOnlyAfterFiveSecondsOfIdleTimeOnline) {
    GetParam().arrange(sdk);
    plat::Reachability::set(false);
    AdmobUMPConcentHandler& handler = addConsentHandler();
    seconds(1);
    EXPECT_EQ(sdk.updates, 1); // the first attempt goes out whatever the network
    EXPECT_FALSE(handler.isProcessing);
    seconds(30);
    EXPECT_EQ(sdk.updates, 1);

    plat::Reachability::set(true);
    seconds(4.9f);
    EXPECT_EQ(sdk.updates, 1);
    seconds(0.2f);
    EXPECT_EQ(sdk.updates, 2);
    seconds(5);
    EXPECT_EQ(sdk.updates, 3);
    EXPECT_FALSE(define->didInit);
    EXPECT_TRUE(sdk.banners.empty());
    EXPECT_EQ(sdk.interstitialLoadCount, 0);

    // Once the chain goes through, advertising starts and the retries stop.
    sdk.updateError.reset();
    sdk.formError.reset();
    sdk.adsAllowed = true;
    seconds(5.1f);
    EXPECT_TRUE(define->didInit);
    seconds(20);
    EXPECT_EQ(sdk.updates, 4);
}

INSTANTIATE_TEST_SUITE_P(Ends, ConsentRetryTest,
                         ::testing::Values(FailedAttempt{"UpdateError",
                                                         [](plat::FakeAds& s) {
                                                             s.updateError = plat::FormError{1, "offline"};
                                                         }},
                                           FailedAttempt{"FormError",
                                                         [](plat::FakeAds& s) {
                                                             s.formError = plat::FormError{2, "x"};
                                                         }},
                                           FailedAttempt{"AdsNotAllowed",
                                                         [](plat::FakeAds& s) { s.adsAllowed = false; }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, ARequiredFormIsShownOncePerAttemptUntilTheAnswerAllowsAds) {
    sdk.formRequired = true;
    sdk.adsAllowed = false;
    addConsentHandler();
    seconds(1);
    EXPECT_EQ(sdk.formsShown, 1);
    seconds(5.1f);
    EXPECT_EQ(sdk.formsShown, 2);
    EXPECT_EQ(sdk.initialisations, 2);

    sdk.adsAllowed = true;
    seconds(5.1f);
    EXPECT_EQ(sdk.formsShown, 3);
    EXPECT_TRUE(define->didInit);
}

TEST_F(ConsentTest, AnAttemptUnderWayIsNotStartedTwice) {
    AdmobUMPConcentHandler& handler = addConsentHandler();
    step(); // the first attempt starts; its answer comes next frame
    ASSERT_TRUE(handler.isProcessing);
    handler.requestConsent();
    EXPECT_EQ(sdk.updates, 1);
}

} // namespace
} // namespace vendrel
