/*
 * Checks the calendar helpers against hand-made answers: month lengths, the day/month/year text,
 * carrying out-of-range pieces into neighbouring months and years, adding months with the day
 * clamped to the month's end, and adding days. The calendar runs from 1/01/1 to 31/12/9999, and
 * every year divisible by four has a 29 February. Results past either end come back empty rather
 * than as a date.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "store/CalendarDates.h"
#include "store/DateText.h"

namespace brindle {
namespace {

// Turns an empty result into "none" so each table row compares one string, whether or not a date
// is expected.
std::string Text(const std::optional<CalendarDate>& date) {
    return date ? DateTextOf(*date) : "none";
}

// The date text is day/two-digit month/year, for any numbers it is given.
TEST(CalendarDates, DaysInMonthKeepsTheDivisibleByFourRule) {
    struct Row {
        int month, year, expected;
    };
    // 2100 and 1900 get 29 days here because divisibility by four alone decides a leap year.
    const Row rows[] = {{1, 2025, 31},  {4, 2025, 30}, {2, 2024, 29}, {2, 2023, 28},
                        {2, 2100, 29},  {2, 1900, 29}, {2, 2000, 29}, {12, 2025, 31},
                        {11, 2025, 30}, {8, 2025, 31}, {9, 2025, 30}};
    for (const Row& r : rows) {
        EXPECT_EQ(DaysInMonth(r.year, r.month), r.expected) << r.month << "/" << r.year;
    }
}

TEST(CalendarDates, DateTextsPrintDayTwoDigitMonthAndYear) {
    const int values[] = {0,
                          1,
                          7,
                          9,
                          10,
                          12,
                          31,
                          99,
                          100,
                          2024,
                          9999,
                          -1,
                          -9,
                          -10,
                          -2024,
                          std::numeric_limits<int>::max(),
                          std::numeric_limits<int>::min()};
    for (int day : values) {
        for (int month : values) {
            for (int year : {2024, 1, 0, -5, std::numeric_limits<int>::min()}) {
                char expected[64];
                // The reference comes from printf, with day and year as plain numbers and the
                // month padded to two digits: 7 gives "07", -1 stays "-1" and 100 stays "100".
                std::snprintf(expected, sizeof expected, "%d/%02d/%d", day, month, year);
                ASSERT_EQ(MakeDateText(day, month, year), expected);
            }
        }
    }
    // CalendarDate is built year, month, day, while MakeDateText takes day, month, year.
    EXPECT_EQ(DateTextOf({2024, 3, 7}), "7/03/2024");
}

TEST(CalendarDates, OutOfRangePiecesCarryIntoTheNextMonthOrYear) {
    struct Row {
        long long year, month, day;
        const char* expected;
    };
    // February 2024 has 29 days, so 31/02 carries two days on to 2/03/2024, and day 0 of January
    // is the previous year's last day. Month -11 is twelve months before January 2024. Pieces
    // outside the calendar are refused only if the carried date stays outside, so year 10000, day
    // -1 lands on 30/12/9999.
    const Row rows[] = {
        {2024, 3, 7, "7/03/2024"},   {2024, 2, 31, "2/03/2024"},   {2023, 2, 29, "1/03/2023"},
        {2024, 3, 0, "29/02/2024"},  {2024, 1, 0, "31/12/2023"},   {2024, 13, 1, "1/01/2025"},
        {2024, 0, 15, "15/12/2023"}, {2024, -11, 1, "1/01/2023"},  {2024, 25, 31, "31/01/2026"},
        {2100, 2, 29, "29/02/2100"}, {1900, 2, 29, "29/02/1900"},  {2024, 1, 366, "31/12/2024"},
        {2025, 1, 366, "1/01/2026"}, {1, 1, 1, "1/01/1"},          {9999, 12, 31, "31/12/9999"},
        {9999, 12, 32, "none"},      {9999, 13, 1, "none"},        {1, 1, 0, "none"},
        {0, 0, 0, "none"},           {10000, 1, -1, "30/12/9999"}, {2024, 1, -2147483647, "none"},
        {2147483647, 1, 1, "none"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Text(CarryDate(row.year, row.month, row.day)), row.expected)
            << row.year << "/" << row.month << "/" << row.day;
}

TEST(CalendarDates, MonthsKeepTheirDayOrEndOnTheMonthsLastDay) {
    struct Row {
        CalendarDate from;
        long long months;
        const char* expected;
    };
    // The starting day is clamped for each target month, never carried forward from a clamped
    // month: 31/01/2024 plus one month is 29/02/2024, but plus two is 31/03/2024.
    const Row rows[] = {
        {{2024, 1, 31}, 1, "29/02/2024"},  {{2023, 1, 31}, 1, "28/02/2023"},
        {{2024, 1, 31}, 2, "31/03/2024"},  {{2024, 1, 31}, 3, "30/04/2024"},
        {{2024, 3, 31}, -1, "29/02/2024"}, {{2024, 2, 29}, 12, "28/02/2025"},
        {{2024, 2, 29}, 48, "29/02/2028"}, {{2096, 2, 29}, 48, "29/02/2100"},
        {{2023, 12, 15}, 1, "15/01/2024"}, {{2024, 1, 15}, -1, "15/12/2023"},
        {{9999, 12, 1}, 1, "none"},        {{1, 1, 1}, -1, "none"},
        {{9998, 6, 1}, 12, "1/06/9999"},   {{2024, 6, 1}, 1'000'000'000'000LL, "none"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Text(AddMonthsClamped(row.from, row.months)), row.expected)
            << DateTextOf(row.from) << " + " << row.months;
}

// Every day of the calendar, walked one at a time by the month lengths, is the day AddDays
// gives, and the calendar ends on both sides.
TEST(CalendarDates, AddingDaysWalksEveryDayOfTheCalendar) {
    // expected is stepped by hand from DaysInMonth while day is stepped by AddDays, so each day of
    // the calendar is checked against an independent count.
    CalendarDate expected{1, 1, 1};
    std::optional<CalendarDate> day = expected;
    long long walked = 0;
    for (;;) {
        ASSERT_TRUE(day);
        ASSERT_EQ(*day, expected) << walked;
        // Stops on the last day before stepping, so the walk never asks for a date past the end.
        if (expected == CalendarDate{9999, 12, 31})
            break;
        if (++expected.Day > DaysInMonth(expected.Year, expected.Month)) {
            expected.Day = 1;
            if (++expected.Month > 12) {
                expected.Month = 1;
                ++expected.Year;
            }
        }
        day = AddDays(*day, 1);
        ++walked;
    }
    // Steps from the first day to the last: 9999 years of 365 days plus 2499 leap days, less one,
    // is 3,652,133.
    EXPECT_EQ(walked, 9999LL * 365 + 9999 / 4 - 1);
    EXPECT_FALSE(AddDays(*day, 1));
    EXPECT_FALSE(AddDays({1, 1, 1}, -1));
    EXPECT_EQ(Text(AddDays({1, 1, 1}, walked)), "31/12/9999");
    EXPECT_EQ(Text(AddDays({2100, 3, 1}, -1)), "29/02/2100");
    EXPECT_EQ(Text(AddDays({2024, 12, 25}, 14)), "8/01/2025");
    // A huge count gives no date instead of wrapping round.
    EXPECT_FALSE(AddDays({2024, 1, 1}, 1LL << 62));
}

}  // namespace
}  // namespace brindle
