// RateApp: the once-a-day star rating prompt.
#include "cloud/RateApp.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "platform/device/AddressOpener.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/scene/Clock.h"
#include "platform/store/Preferences.h"
#include "platform/text/Uri.h"

namespace vendrel {
namespace {

// The stored time is a tick count: 100-nanosecond intervals since 0001-01-01, on the local wall clock.
constexpr std::int64_t ticksPerSecond = 10'000'000;
constexpr std::int64_t ticksPerDay = 86'400 * ticksPerSecond;
constexpr std::int64_t secondsFromYearOneTo1970 = 62'135'596'800;
constexpr std::int64_t maxTicks = 3'155'378'975'999'999'999; // the end of the year 9999

// Whole seconds and the remainder are scaled separately. A microsecond is 10 ticks, so half a
// second adds 500,000 * 10 = 5,000,000.
std::int64_t ticksOf(const plat::CivilTime& civil) {
    const auto sinceEpoch = plat::Clock::fromCivil(civil).time_since_epoch();
    // Floor rounds towards the past, so the remainder is not negative even for times before 1970.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto rest = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch - seconds);
    return (seconds.count() + secondsFromYearOneTo1970) * ticksPerSecond + rest.count() * 10;
}

// 0 (never) for a missing value, one that is not a whole number, and one outside the calendar's range.
std::int64_t lastPromptTicks() {
    const std::string text = plat::Preferences::getString(RateApp::LastPromptTimeKey);
    std::int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The end check rejects text with a tail: "12x" parses as 12 but stops before the "x".
    if (error != std::errc() || end != text.data() + text.size() || ticks < 0 || ticks > maxTicks)
        return 0;
    return ticks;
}

} // namespace

std::string RateApp::supportEmail() {
    return VENDREL_SUPPORT_EMAIL;
}

std::string RateApp::storePage() {
    return VENDREL_STORE_PAGE;
}

void RateApp::awake() {
    instance = this;
}

void RateApp::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

// The stored time is the midnight that began the day of the prompt, not the moment it opened.
// Opened on Monday at 15:00, it stores Monday 00:00, so at Tuesday 00:00 the difference is exactly
// one day, no longer less, and the prompt may open again.
void RateApp::showRatingPrompt() {
    const plat::CivilTime now = plat::Clock::current().localCivilNow();
    if (ticksOf(now) - lastPromptTicks() < ticksPerDay)
        return;
    open();
    const plat::CivilTime midnight{now.year, now.month, now.day};
    plat::Preferences::setString(LastPromptTimeKey, std::to_string(ticksOf(midnight)));
    plat::Preferences::flush();
}

void RateApp::update() {
    if (!isDown || !areaStarsRating)
        return;
    const plat::RectTransform& row = plat::RectTransform::of(*areaStarsRating);
    std::optional<plat::Vec2> local;
    if (plat::Input::touchCount() > 0)
        local = row.screenToLocal(plat::Input::touch(0).position);
    else if (plat::Input::pointerHeld())
        local = row.screenToLocal(plat::Input::pointerPosition());
    // Local coordinates are measured from the pivot; the row's centre stands for no pointer at all.
    const plat::Rect rect = row.rect();
    // rect.x is the left edge as seen from the pivot: with width 500 and the pivot at the left
    // edge, x is 0 and the centre 250; with a central pivot, x is -250 and the centre 0.
    const float centre = rect.x + rect.width / 2;
    chooseAt(local ? local->x - centre : 0, rect.width);
}

// Turns an offset from the row's centre into a star. With width 500 an offset of 120 gives (120 +
// 250) / 100 = 3.7, so segment 3, rating 4 and the first four stars shown.
void RateApp::chooseAt(float localX, float width) {
    const float half = width / 2;
    const float x = std::max(-half, std::min(localX, half));
    const float position = std::floor((x + half) / (width / starCount));
    // The right edge gives position 5, which the clamp brings back to the last segment. A zero
    // width divides 0 by 0, and that must be caught before the cast, since converting NaN to int
    // is undefined.
    const int segment = std::isfinite(position) ? std::max(0, std::min(int(position), starCount - 1)) : 0;
    currentSegment = segment;
    starRating = segment + 1;
    for (int i = 0; i < starCount; ++i)
        if (stars[std::size_t(i)])
            stars[std::size_t(i)]->setActive(i < starRating);
    if (button)
        button->interactable = true;
}

std::string RateApp::addressFor(int rating) {
    if (rating >= 4)
        return storePage();
    // Both texts are escaped because blanks and reserved characters would break the query of a
    // mail address.
    return "mailto:" + supportEmail() + "?subject=" + plat::Uri::escapeDataString("Feedback for Vendrel App") +
           "&body=" + plat::Uri::escapeDataString("I have some feedback...");
}

void RateApp::PromptForRating() {
    plat::AddressOpener::open(addressFor(starRating));
    close();
}

void RateApp::open() {
    setGroup(true);
}

void RateApp::close() {
    setGroup(false);
}

// The three values change together: with alpha alone, a hidden panel could still take input.
void RateApp::setGroup(bool shown) {
    if (!canvasGroup)
        return;
    canvasGroup->alpha = shown ? 1 : 0;
    canvasGroup->interactable = shown;
    canvasGroup->blocksRaycasts = shown;
}

} // namespace vendrel
