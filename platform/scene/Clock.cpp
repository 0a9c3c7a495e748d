// Clock: civil-time conversion and the system clock with the local time zone.
#include "platform/scene/Clock.h"

#include <ctime>

namespace plat {
namespace {
// Null means that the system clock is used.
const Clock* installedClock = nullptr;
}

CivilTime Clock::toCivil(SystemTime instant) {
    using namespace std::chrono;
    // floor rounds down even before 1970: one millisecond before the epoch falls on 31 December
    // 1969 with 23:59:59.999 as the rest, where truncation would give a negative time of day.
    auto day = floor<days>(instant);
    year_month_day ymd{day};
    auto rest = instant - day;
    hh_mm_ss<milliseconds> hms{duration_cast<milliseconds>(rest)};
    return {int(ymd.year()),          int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count()),
            int(hms.subseconds().count())};
}

SystemTime Clock::fromCivil(const CivilTime& c) {
    using namespace std::chrono;
    sys_days day{year{c.year} / month{unsigned(c.month)} / std::chrono::day{unsigned(c.day)}};
    // The time is added as durations, so hour 24 gives midnight of the next day. Month and day are
    // not carried over in this way and must name a real date.
    return day + hours{c.hour} + minutes{c.minute} + seconds{c.second} + milliseconds{c.millisecond};
}

const Clock& Clock::current() {
    static const SystemClock system;
    return installedClock ? *installedClock : system;
}

void Clock::install(const Clock* clock) { installedClock = clock; }

SystemTime SystemClock::utcNow() const { return std::chrono::system_clock::now(); }

std::chrono::seconds SystemClock::utcOffsetAt(SystemTime instant) const {
    std::time_t t = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC, so an hour ahead is 3600.
    return std::chrono::seconds(local.tm_gmtoff);
}

} // namespace plat
