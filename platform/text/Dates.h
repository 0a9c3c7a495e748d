// The date and time texts the app stores, formatted and parsed exactly in the invariant form.
#pragma once
#include "platform/scene/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class DateForm : std::uint8_t {
    Created,    // "yyyy-MM-dd HH:mm:ss" in UTC: a folder's creation time
    BackupName, // "yy-MM-dd HH-mm-ss" in local time: names of backup files
    LastAction, // "yyyy-MM-dd HH:mm" in local time: the last upload and download
    FileStamp,  // "yyMMdd-HHmmss" in local time: a stamp inside file names
};

// All fields are zero-padded digits; two-digit years are read as 2000-2099.
class Dates {
public:
    static std::string format(DateForm form, const CivilTime& time);
    // The whole text must match the form, with every field in range (a real calendar day); milliseconds are 0.
    static std::optional<CivilTime> parse(DateForm form, std::string_view text);

    // The current time of Clock::current() in the form's zone (UTC for Created, local for the others).
    static std::string nowText(DateForm form);
    static std::string utcNowText() { return nowText(DateForm::Created); }

    // A local time as people of the ICU locale ("ja", "pt_BR", ...) write a date with its hour and minute.
    static std::string formatForPeople(const CivilTime& local, std::string_view icuLocale);

    // A creation time for display: also takes the "." time separator of older libraries ("2020-01-02 03.04.05").
    static std::optional<CivilTime> parseCreatedForDisplay(std::string_view text);
};

} // namespace plat
