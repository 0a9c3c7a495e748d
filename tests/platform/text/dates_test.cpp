// Stored date forms: exact zero-padded formatting, strict parsing, and the clock's zone per form.
#include "platform/text/Dates.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// Checks the stored date forms in both directions against fixed texts, then the parser's refusals,
// the more lenient display parser, and the current time under an installed clock. Formatting and
// strict parsing share the DateForm argument, so one table serves both. The last test swaps the
// global clock and has to put it back before it ends.
TEST(Dates, FormatsAndParsesEveryForm) {
    const CivilTime time{2024, 3, 5, 7, 8, 9};
    const std::pair<DateForm, const char*> cases[] = {
        {DateForm::Created, "2024-03-05 07:08:09"},
        {DateForm::BackupName, "24-03-05 07-08-09"},
        {DateForm::LastAction, "2024-03-05 07:08"},
        {DateForm::FileStamp, "240305-070809"},
    };
    for (const auto& [form, text] : cases) {
        EXPECT_EQ(Dates::format(form, time), text);
        CivilTime expected = time;
        // This form carries no seconds, so the 9 is lost in formatting and parsing yields 0.
        if (form == DateForm::LastAction)
            expected.second = 0;
        EXPECT_EQ(Dates::parse(form, text), expected) << text;
    }
    // The trailing 999 is dropped, not rounded up, which would have carried the text into the year
    // 2100.
    EXPECT_EQ(Dates::format(DateForm::Created, {2099, 12, 31, 23, 59, 59, 999}), "2099-12-31 23:59:59");
    EXPECT_EQ(Dates::parse(DateForm::BackupName, "99-12-31 23-59-59"), (CivilTime{2099, 12, 31, 23, 59, 59}));
}

TEST(Dates, RejectsTextsOffTheForm) {
    const char* created[] = {
        "2024-13-01 00:00:00",
        "2024-00-01 00:00:00",
        "2024-02-30 00:00:00",
        "2023-02-29 00:00:00",
        "2024-04-31 00:00:00",
        "2024-01-00 00:00:00",
        "2024-01-01 24:00:00",
        "2024-01-01 00:60:00",
        "2024-01-01 00:00:60",
        "2024-1-01 00:00:00",
        "2024-01-01 00:00:00 ",
        " 2024-01-01 00:00:00",
        "2024-01-01T00:00:00",
        "2024-01-01 00:00",
        "+024-01-01 00:00:00",
        "2024-01-01 00.00.00",
        "",
    };
    for (const char* text : created)
        EXPECT_FALSE(Dates::parse(DateForm::Created, text)) << text;
    // 2024 is a leap year, so this day exists, while the same day in 2023 is refused above.
    EXPECT_TRUE(Dates::parse(DateForm::Created, "2024-02-29 00:00:00"));
    EXPECT_FALSE(Dates::parse(DateForm::FileStamp, "240305070809"));
    EXPECT_FALSE(Dates::parse(DateForm::LastAction, "2024-03-05 07:08:09"));
}

TEST(Dates, DisplayAlsoReadsTheOlderTimeSeparator) {
    EXPECT_EQ(Dates::parseCreatedForDisplay("2020-01-02 03.04.05"), (CivilTime{2020, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Dates::parseCreatedForDisplay("2020-01-02 03:04:05"), (CivilTime{2020, 1, 2, 3, 4, 5}));
    // The separators must agree with each other; one dot and one colon match neither accepted
    // form.
    EXPECT_FALSE(Dates::parseCreatedForDisplay("2020-01-02 03.04:05"));
    EXPECT_FALSE(Dates::parseCreatedForDisplay("2020-01-02 25.04.05"));
}

TEST(Dates, NowUsesUtcForCreationAndLocalTimeElsewhere) {
    FakeClock clock;
    // 22:30:15 UTC plus the two-hour offset is 00:30:15 the next day, so local texts differ from
    // UTC in day, month and year.
    clock.now = Clock::fromCivil({2025, 12, 31, 22, 30, 15});
    clock.offset = std::chrono::hours(2);
    Clock::install(&clock);
    EXPECT_EQ(Dates::utcNowText(), "2025-12-31 22:30:15");
    EXPECT_EQ(Dates::nowText(DateForm::BackupName), "26-01-01 00-30-15");
    EXPECT_EQ(Dates::nowText(DateForm::LastAction), "2026-01-01 00:30");
    EXPECT_EQ(Dates::nowText(DateForm::FileStamp), "260101-003015");
    // The installed pointer refers to a local object, so it must be cleared before that object
    // goes out of scope.
    Clock::install(nullptr);
}

} // namespace
} // namespace plat
