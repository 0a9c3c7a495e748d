// Autoplay in the viewer: the timer and speech timelines of each face order, and what a hand swipe, a held
// swipe, a stop, a restart and an empty deck do to the steps.
#include "tests/study/AutoplayFixture.h"

#include "platform/device/DesktopSpeech.h"
#include "platform/gui/Label.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel::testing {
namespace {

using ::testing::ElementsAreArray;
using Order = CardGesture::AutoPlayFaceState;

const std::vector<std::pair<std::string, std::string>> threeCards{{"a", "A"}, {"b", "B"}, {"c", "C"}};

class Autoplay : public AutoplayFixture {
protected:
    void chooseOrder(Order order) {
        while (viewer().autoPlayFaceState != order)
            viewer().onAutoplayFaceChange();
    }
};

TEST_F(Autoplay, TimerModeTakesEachStepAfterThePause) {
    const struct {
        Order order;
        std::vector<std::string> steps;
        std::vector<double> at; // seconds after the start
        double end;
    } cases[] = {
        {Order::FrontBack, {"flip back", "next", "flip back", "next", "flip back"}, {2, 4, 6, 8, 10}, 12},
        {Order::BackFront, {"flip front", "next", "flip front", "next", "flip front"}, {2, 4, 6, 8, 10}, 12},
        // One face: the first card shows one pause, every later card two (a blank wait), the last ends autoplay.
        {Order::FrontOnly, {"next", "next"}, {2, 6}, 10},
        {Order::BackOnly, {"next", "next"}, {2, 6}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.order));
        app = nullptr; // one scene at a time
        app = std::make_unique<Harness>();
        steps.clear();
        openFolder(threeCards);
        setPause(8); // 2 s
        chooseOrder(c.order);
        startAutoplay();
        EXPECT_EQ(CardGesture::getCardFlipState(), CardGesture::firstFace(c.order));
        ASSERT_TRUE(runToEnd(20));
        EXPECT_NEAR(now(), c.end, 0.15); // a frame or two a card: each step waits for its frame
        EXPECT_THAT(stepNames(), ElementsAreArray(c.steps));
        for (std::size_t i = 0; i < steps.size() && i < c.at.size(); ++i)
            EXPECT_NEAR(steps[i].at, c.at[i], 0.15) << steps[i].what << " " << i;
        EXPECT_EQ(viewer().swipeIndex(), 2);
        EXPECT_EQ(speech.count("speak"), 0); // timer mode is silent
    }
}

TEST_F(Autoplay, SpeechModeSpeaksEachFaceAndStepsAPauseAfterItsEnd) {
    const struct {
        Order order;
        std::vector<std::string> spoken;
    } cases[] = {
        {Order::FrontBack, {"a", "A", "b", "B", "c", "C"}},
        {Order::FrontOnly, {"a", "b", "c"}},
        {Order::BackOnly, {"A", "B", "C"}},
        {Order::BackFront, {"A", "a", "B", "b", "C", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.order));
        app = nullptr;
        speech.calls.clear();
        app = std::make_unique<Harness>();
        openFolder(threeCards);
        setPause(8);
        setSpeechMode(true);
        chooseOrder(c.order);
        startAutoplay();
        ASSERT_TRUE(runToEnd(30));
        app->step(300); // nothing more is spoken once autoplay is over
        EXPECT_THAT(speech.spoken(), ElementsAreArray(c.spoken));
        EXPECT_EQ(viewer().swipeIndex(), 2);
    }
}

TEST_F(Autoplay, TwoFaceSpeechEndsAsTheLastCardsSecondFaceStartsToBeSpoken) {
    openFolder({{"a", "A"}});
    setPause(8);
    setSpeechMode(true);
    speech.onSpeak = FakeSpeech::Answer::Start; // speech runs until the test finishes it
    startAutoplay();
    app->step(2);
    speech.finish();
    ASSERT_TRUE(app->stepUntil([&] { return speech.count("speak") == 2; }, 4 * 60));
    EXPECT_FALSE(manager().isPlayingAutoplay);
    EXPECT_EQ(speech.spoken().back(), "A");
}

TEST_F(Autoplay, SpeechErrorsStepOnLikeFinishedSpeech) {
    openFolder(threeCards);
    setPause(11); // 1.25 s
    setSpeechMode(true);
    speech.onSpeak = FakeSpeech::Answer::Error;
    speech.errorReason = std::string(plat::DesktopSpeech::noDeviceError);
    startAutoplay();
    app->step(150); // two and a half seconds: three cards have failed, and the first message still shows
    // Why it is silent is told once, not at every card.
    const plat::GameObject& pool = app->find("Canvas/Floating messages");
    int told = 0;
    for (int i = 0; i < pool.childCount(); ++i)
        if (const plat::GameObject* text = pool.child(i).find("Text"); text && pool.child(i).activeInHierarchy())
            told += text->get<plat::Label>()->text() == LocalisationData::get("speechNoSoundDevice");
    EXPECT_EQ(told, 1);
    ASSERT_TRUE(runToEnd(30));
    EXPECT_EQ(speech.count("speak"), 6);
    EXPECT_FALSE(TTSManager::instance->isPlaying);
}

TEST_F(Autoplay, AHandSwipeDropsThePendingStepStopsSpeechAndSpeaksTheNewCard) {
    openFolder(threeCards);
    setPause(8);
    setSpeechMode(true);
    startAutoplay();
    app->step(10); // "a" was spoken; its pause runs
    ASSERT_TRUE(viewer().isInvoking("onTTSSpeechAutoDelayEnded"));
    const int stops = speech.count("stop");
    app->drag(std::string(viewerPath) + "Content/Card", -300, 0, 6);
    EXPECT_FALSE(viewer().isInvoking("onTTSSpeechAutoDelayEnded"));
    EXPECT_EQ(speech.count("stop"), stops + 1);
    app->step(CardGesture::cardMoveSpeed + 2);
    EXPECT_THAT(speech.spoken(), ElementsAreArray({"a", "b"}));
    EXPECT_THAT(stepNames(), ElementsAreArray({"next"})); // the old card's flip never came
    EXPECT_TRUE(manager().isPlayingAutoplay);
    app->step(2 * 60 + 10);
    EXPECT_THAT(stepNames(), ElementsAreArray({"next", "flip back"}));
}

TEST_F(Autoplay, ATimerStepDueWhileSwipingIsHeldWaitsForTheRelease) {
    openFolder(threeCards);
    setPause(8);
    chooseOrder(Order::FrontOnly);
    auto& pause =
        *app->find(std::string(viewerPath) + "Panel speech language/container/Pause").get<AutoplayPauseDelaySetting>();
    startAutoplay();
    app->step(60);
    pause.sliderTouchDown(); // the pause slider is held
    app->step(2 * 60);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(viewer().swipeIndex(), 0);
    pause.sliderReleased();
    app->step(1);
    ASSERT_THAT(stepNames(), ElementsAreArray({"next"}));
    EXPECT_NEAR(steps[0].at, 3, 0.05);
    EXPECT_TRUE(viewer().isAnimating); // the card slides in; the position never moved without it
}

TEST_F(Autoplay, StoppingOrRestartingDropsThePendingSpeechStep) {
    openFolder(threeCards);
    setPause(8);
    setSpeechMode(true);
    startAutoplay();
    app->step(10);
    ASSERT_TRUE(viewer().waitingForTTSDelay);
    viewer().onAutoPlay(); // stop
    EXPECT_FALSE(viewer().isInvoking("onTTSSpeechAutoDelayEnded"));
    startAutoplay(); // speaks the shown card again and waits one pause after it
    app->step(2 * 60 + 20);
    EXPECT_THAT(stepNames(), ElementsAreArray({"flip back"}));

    viewer().endAutoPlay();
    EXPECT_FALSE(viewer().isInvoking("onTTSSpeechAutoDelayEnded"));
    EXPECT_TRUE(app->isVisible(std::string(viewerPath) + "panels/Panel sound/buttons/Button autoplay/Image play"));
    EXPECT_FALSE(app->isVisible(std::string(viewerPath) + "panels/Panel sound/buttons/Button autoplay/Image stop"));
}

TEST_F(Autoplay, StartsOverFromTheLastCardAndDoesNothingOnAnEmptyDeck) {
    openFolder(threeCards);
    viewer().setSwipeIndex(2);
    viewer().setData(2);
    startAutoplay();
    EXPECT_EQ(viewer().swipeIndex(), 0);
    EXPECT_TRUE(manager().isPlayingAutoplay);
    viewer().onAutoPlay();

    openFolder({});
    viewer().onAutoPlay();
    EXPECT_FALSE(viewer().autoPlay);
    EXPECT_FALSE(manager().isPlayingAutoplay);
}

TEST_F(Autoplay, LeavingTheViewerStopsSpeechAndAutoplay) {
    openFolder(threeCards);
    setSpeechMode(true);
    startAutoplay();
    const int stops = speech.count("stop");
    app->tap(std::string(viewerPath) + "Title bar/Button back");
    EXPECT_FALSE(manager().isPlayingAutoplay);
    EXPECT_FALSE(viewer().autoPlay);
    EXPECT_EQ(speech.count("stop"), stops + 1);
}

TEST_F(Autoplay, AutomaticSpeechSpeaksEverySlideAndTapFlipWhileAutoplayIsOff) {
    plat::Preferences::setInt(CardGesture::AUTOMATIC_TTS_KEY, 1);
    openFolder(threeCards);
    app->drag(std::string(viewerPath) + "Content/Card", -300, 0, 6);
    app->step(CardGesture::cardMoveSpeed + 2);
    app->tap(std::string(viewerPath) + "Content/Card");
    app->step(2 * CardFlip::halfSteps + 6);
    EXPECT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Back);
    EXPECT_THAT(speech.spoken(), ElementsAreArray({"b", "B"}));
}

} // namespace
} // namespace vendrel::testing
