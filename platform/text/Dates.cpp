// Dates: one small pattern engine ("yyyy", "yy", "MM", "dd", "HH", "mm", "ss", other characters literal)
// so every stored form is written and read by the same code.
#include "platform/text/Dates.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <charconv>
#include <memory>
#include <chrono>

namespace plat {
namespace {

// The one table behind both directions: format and parse walk the same pattern, so editing one
// also changes which already stored texts can still be read.
std::string_view patternOf(DateForm form) {
    switch (form) {
    case DateForm::Created:
        return "yyyy-MM-dd HH:mm:ss";
    case DateForm::BackupName:
        return "yy-MM-dd HH-mm-ss";
    case DateForm::LastAction:
        return "yyyy-MM-dd HH:mm";
    case DateForm::FileStamp:
        return "yyMMdd-HHmmss";
    }
    return {};
}

bool isFieldLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's';
}

// Points into the caller's object, so it is valid only while that object lives. Every letter not
// listed ends up at the seconds, so pass only letters that isFieldLetter accepts.
int* fieldOf(CivilTime& time, char letter) {
    switch (letter) {
    case 'y':
        return &time.year;
    case 'M':
        return &time.month;
    case 'd':
        return &time.day;
    case 'H':
        return &time.hour;
    case 'm':
        return &time.minute;
    default:
        return &time.second;
    }
}

// Calls visit(letter, width) for each field and literal(c) for each other character of the pattern.
template <class Field, class Literal> void walk(std::string_view pattern, Field field, Literal literal) {
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        std::size_t run = 1;
        // Equal field letters form one field, so "yyyy" arrives as ('y', 4). Other characters keep
        // a run of 1 and arrive one by one.
        while (isFieldLetter(c) && i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (isFieldLetter(c))
            field(c, int(run));
        else
            literal(c);
        i += run;
    }
}

bool inRange(const CivilTime& t) {
    using namespace std::chrono;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59)
        return false;
    // The month must be checked before this line builds a calendar date from it. The last day
    // depends on the year: 2023-02-29 fails against 28, 2024-02-29 passes.
    auto last = year_month_day_last(year(t.year), month_day_last(month(unsigned(t.month))));
    return unsigned(t.day) <= unsigned(last.day());
}

std::optional<CivilTime> parsePattern(std::string_view pattern, std::string_view text) {
    CivilTime time;
    std::size_t at = 0;
    bool ok = true;
    // The walk cannot be stopped from inside: a return leaves only the callback and later fields
    // still run. A failure is therefore kept in ok, and time is used only after the check below.
    walk(
        pattern,
        [&](char letter, int width) {
            int value = 0;
            for (int k = 0; k < width; ++k, ++at) {
                if (at >= text.size() || text[at] < '0' || text[at] > '9') {
                    ok = false;
                    return;
                }
                value = value * 10 + (text[at] - '0');
            }
            *fieldOf(time, letter) = letter == 'y' && width == 2 ? 2000 + value : value;
        },
        [&](char c) { ok = ok && at < text.size() && text[at++] == c; });
    // Comparing the position with the size rejects trailing text: "2020-01-02 03:04:05Z" matches
    // 19 characters but has 20.
    if (!ok || at != text.size() || !inRange(time))
        return std::nullopt;
    return time;
}

} // namespace

std::string Dates::format(DateForm form, const CivilTime& time) {
    std::string out;
    CivilTime copy = time;
    walk(
        patternOf(form),
        [&](char letter, int width) {
            int value = *fieldOf(copy, letter);
            // 2024 is written as "24" and parsed back as 2024; 1999 would give "99", which reads
            // as 2099.
            if (letter == 'y' && width == 2)
                value %= 100;
            // The longest int, -2147483648, takes 11 characters; to_chars adds no terminator.
            char digits[12];
            auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
            // Pads only: 7 at width 2 becomes "07", while a value wider than its field is written
            // whole.
            if (end - digits < width)
                out.append(std::size_t(width - (end - digits)), '0');
            out.append(digits, end);
        },
        [&](char c) { out += c; });
    return out;
}

std::optional<CivilTime> Dates::parse(DateForm form, std::string_view text) {
    return parsePattern(patternOf(form), text);
}

std::string Dates::nowText(DateForm form) {
    const Clock& clock = Clock::current();
    return format(form, form == DateForm::Created ? clock.utcCivilNow() : clock.localCivilNow());
}

std::optional<CivilTime> Dates::parseCreatedForDisplay(std::string_view text) {
    if (auto time = parse(DateForm::Created, text))
        return time;
    // This pattern belongs to no DateForm, so such texts are read but never written.
    return parsePattern("yyyy-MM-dd HH.mm.ss", text);
}

std::string Dates::formatForPeople(const CivilTime& local, std::string_view icuLocale) {
    // The civil time is already local: ICU formats it in GMT so no zone moves it again.
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kShort, icu::Locale(std::string(icuLocale).c_str())));
    if (!formatter)
        return format(DateForm::LastAction, local);
    // The formatter takes ownership of the zone, so it must not be deleted here.
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
    // UDate counts milliseconds since the epoch as a double.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
        Clock::fromCivil(local).time_since_epoch());
    icu::UnicodeString text;
    formatter->format(static_cast<UDate>(millis.count()), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace plat
