// The one source of wall-clock time: UTC now, local now and the time zone, replaceable in tests.
#pragma once
#include <chrono>

namespace plat {

using SystemTime = std::chrono::system_clock::time_point;

// A date and time on the wall, without a zone.
struct CivilTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual SystemTime utcNow() const = 0;
    // Offset of local time from UTC at the given instant (includes daylight saving).
    virtual std::chrono::seconds utcOffsetAt(SystemTime instant) const = 0;

    CivilTime utcCivilNow() const { return toCivil(utcNow()); }
    CivilTime localCivilNow() const { return toLocalCivil(utcNow()); }
    CivilTime toLocalCivil(SystemTime instant) const { return toCivil(instant + utcOffsetAt(instant)); }

    static CivilTime toCivil(SystemTime instant);
    static SystemTime fromCivil(const CivilTime& civil); // civil taken as UTC

    // The clock the app reads; the system clock unless a test installed another.
    static const Clock& current();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void install(const Clock* clock);
};

// The real clock: the system's time and its local time zone.
class SystemClock : public Clock {
public:
    SystemTime utcNow() const override;
    std::chrono::seconds utcOffsetAt(SystemTime instant) const override;
};

// A clock that moves only when told to; local time is UTC plus a fixed offset.
class FakeClock : public Clock {
public:
    SystemTime now = fromCivil({2026, 1, 1, 12, 0, 0});
    std::chrono::seconds offset{0};

    SystemTime utcNow() const override { return now; }
    std::chrono::seconds utcOffsetAt(SystemTime) const override { return offset; }
    void advance(std::chrono::milliseconds by) { now += by; }
};

} // namespace plat
