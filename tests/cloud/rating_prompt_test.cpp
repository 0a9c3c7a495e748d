// The rating prompt: once a calendar day, the star chosen by a drag along the row, and where the submit leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/RateApp.h"
#include "platform/device/RecordingAddressOpener.h"
#include "platform/gui/RectTransform.h"
#include "platform/store/Preferences.h"
#include "testing/Harness.h"

namespace vendrel {
namespace {

const std::string prompt = "Canvas/Rating prompt";
const std::string stars = prompt + "/container/Stars";
const std::string submit = prompt + "/container/Button submit";
// The opened address is compared as a whole string, so this must match it character for character,
// with the spaces written as %20 as an address requires.
std::string feedbackMail() {
    return "mailto:" + RateApp::supportEmail() +
           "?subject=Feedback%20for%20Vendrel%20App&body=I%20have%20some%20feedback...";
}

class RatingPromptTest : public ::testing::Test {
protected:
    // The recorder takes the place of the address opener, so a submit leaves an entry in its list
    // to compare. The destructor uninstalls it before the members go, so no pointer to a destroyed
    // recorder stays behind.
    RatingPromptTest() { plat::AddressOpener::install(&opener); }
    ~RatingPromptTest() override { plat::AddressOpener::install(nullptr); }

    bool shown() const { return app.isVisible(prompt); }
    void setLocalTime(const plat::CivilTime& civil) { app.driver().clock().now = plat::Clock::fromCivil(civil); }
    // Opened from the folders menu, as a person does.
    void openFromMenu() {
        app.tap("Canvas/Panels/Panel folders/Title bar/Button menu");
        app.step(30);
        app.tap("Canvas/Panels/Panel folders/Menu/menu/Button rate");
        app.step(30);
    }
    // Counts the filled images by their own active flag, so the result does not depend on whether
    // the prompt itself is visible.
    int starsShown() const {
        int count = 0;
        for (int i = 1; i <= RateApp::starCount; ++i)
            count += app.find(stars + "/Star " + std::to_string(i) + "/Filled").activeSelf() ? 1 : 0;
        return count;
    }

    plat::RecordingAddressOpener opener;
    testing::Harness app;
};

TEST_F(RatingPromptTest, OpensAtMostOnceACalendarDay) {
    // The two times are two minutes apart but on different dates, so the second opening proves
    // that the calendar day counts and not 24 hours.
    setLocalTime({2026, 3, 1, 23, 59});
    openFromMenu();
    EXPECT_TRUE(shown());
    app.tap(prompt + "/container/Button later");
    app.step();
    EXPECT_FALSE(shown());

    // On the same day a direct call changes nothing, so the limit does not depend on the menu.
    RateApp::instance->showRatingPrompt();
    app.step();
    EXPECT_FALSE(shown());
    setLocalTime({2026, 3, 2, 0, 1});
    RateApp::instance->showRatingPrompt();
    app.step();
    EXPECT_TRUE(shown());
}

TEST_F(RatingPromptTest, AStoredTimeThatIsNoDateCountsAsNeverOpened) {
    // The values are an empty text, a word, digits followed by letters, a negative number and a
    // number too large for 64 bits. Each must let the prompt open.
    for (const char* stored : {"", "soon", "12abc", "-5", "99999999999999999999"}) {
        SCOPED_TRACE(stored);
        plat::Preferences::setString(RateApp::LastPromptTimeKey, stored);
        // Closes the prompt of the round before, so that shown() can only be true through the call
        // that follows.
        RateApp::instance->close();
        RateApp::instance->showRatingPrompt();
        app.step();
        EXPECT_TRUE(shown());
    }
}

TEST_F(RatingPromptTest, TheStarUnderTheFingerSetsTheRatingAndTheSubmitLeadsOn) {
    struct Case {
        float dx;
        int rating;
        std::string address;
    };
    // The drag is measured from the middle of the row: no movement gives star 3. A quarter of the
    // width to the right is 0.75 of the row, and 0.75 * 5 = 3.75 falls on star 4. A full width
    // runs past either end and stays at 5 or 1.
    const float rowWidth = plat::RectTransform::of(app.find(stars)).rect().width;
    for (const Case& c : std::vector<Case>{{rowWidth, 5, RateApp::storePage()},
                                           {0, 3, feedbackMail()},
                                           {-rowWidth, 1, feedbackMail()},
                                           {rowWidth * 0.25f, 4, RateApp::storePage()}}) {
        SCOPED_TRACE(c.rating);
        // All rounds run on the same day, so the stored time must go or the prompt would open just
        // once.
        plat::Preferences::deleteKey(RateApp::LastPromptTimeKey);
        RateApp::instance->showRatingPrompt();
        app.step();
        app.drag(stars, c.dx, 0, 10);
        app.step();
        EXPECT_EQ(RateApp::instance->starRating, c.rating);
        EXPECT_EQ(starsShown(), c.rating);
        // Empties the record, so the comparison covers this submit alone.
        opener.opened.clear();
        app.tap(submit);
        app.step();
        EXPECT_EQ(opener.opened, std::vector<std::string>{c.address});
        EXPECT_FALSE(shown());
    }
}

TEST_F(RatingPromptTest, ATapOnAStarGivesThatStarsRating) {
    RateApp::instance->showRatingPrompt();
    app.step();
    // The prompt stays open between the taps, so each star replaces the rating of the one before
    // it.
    for (int star = 1; star <= RateApp::starCount; ++star) {
        app.tap(stars + "/Star " + std::to_string(star));
        EXPECT_EQ(RateApp::instance->starRating, star);
        EXPECT_EQ(starsShown(), star);
    }
}

TEST_F(RatingPromptTest, SubmitWaitsForAStarAndARatingOfNoneMeansFeedback) {
    RateApp::instance->showRatingPrompt();
    app.step();
    app.tap(submit);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(shown());
    // Called directly, this skips the wait of the button: with no star chosen it opens the
    // feedback mail, as a low rating does.
    RateApp::instance->PromptForRating();
    EXPECT_EQ(opener.opened, std::vector<std::string>{feedbackMail()});
}

} // namespace
} // namespace vendrel
