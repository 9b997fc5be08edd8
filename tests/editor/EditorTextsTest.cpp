/*
 * Table tests for the editor's text helpers: reading a time of day as seconds after midnight,
 * telling whether a text is a number, reading a leading count or number, rounding to a whole
 * number, and building an English caption from a day/month/year date. Each failing row prints its
 * input in quotes, so leading and trailing spaces show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/EditorTexts.h"
#include "store/TimeText.h"

namespace brindle {
namespace {

TEST(ReadTimeOfDay, ReadsTimesWithAndWithoutSecondsAndNothingElse) {
    struct Row {
        const char* text;
        int seconds;  // -1: not a time
    };
    // Worked rows: "9:30 PM" is (9 + 12) * 3600 + 30 * 60 = 77400; "9:5" takes 5 as minutes,
    // giving 32700; "12 am" is midnight. Dots, a bare hour, hour 24, minute or second 60, "13:00
    // PM", "0 AM" and a trailing colon are all refused.
    const Row rows[] = {
        {"00:00", 0},
        {"09:00", 9 * 3600},
        {"9:00", 9 * 3600},
        {"23:00", 23 * 3600},
        {"23:59:59", 86399},
        {"09:00:30", 9 * 3600 + 30},
        {"9:5", 9 * 3600 + 300},
        {" 10:15 ", 10 * 3600 + 900},
        {"9:30 PM", 21 * 3600 + 1800},
        {"12 am", 0},
        {"12:00 pm", 12 * 3600},
        {"7pm", 19 * 3600},
        {"9.xx", -1},
        {"9.30", -1},
        {"9", -1},
        {"", -1},
        {"24:00", -1},
        {"9:60", -1},
        {"9:00:60", -1},
        {"13:00 PM", -1},
        {"0 AM", -1},
        {"9:3x", -1},
        {"09:00:", -1},
        {"-1:00", -1},
        {"123:00", -1},
        {"ab", -1},
        {"09:00 xm", -1},
    };
    for (const Row& row : rows) {
        const std::optional<int> t = ReadTimeOfDay(row.text);
        if (row.seconds < 0)
            EXPECT_FALSE(t.has_value()) << '"' << row.text << '"';
        else
            EXPECT_EQ(t, std::optional<int>(row.seconds)) << '"' << row.text << '"';
    }
}

TEST(NumberTexts, WholeNumbersAndLeadingNumbers) {
    EXPECT_TRUE(IsNumberText("12"));
    EXPECT_TRUE(IsNumberText(" 7 "));
    EXPECT_TRUE(IsNumberText("-3"));
    EXPECT_TRUE(IsNumberText("1.5"));
    EXPECT_FALSE(IsNumberText("1a"));
    EXPECT_FALSE(IsNumberText("a1"));
    EXPECT_FALSE(IsNumberText(""));
    EXPECT_FALSE(IsNumberText("1.2.3"));
    EXPECT_FALSE(IsNumberText("-"));

    // CountFromText reads digits up to the first other character, so "12abc" gives 12 and "abc"
    // gives 0. A fraction rounds half to even, and 32767 is the largest count accepted before
    // overflow_error.
    EXPECT_EQ(CountFromText("4"), 4);
    EXPECT_EQ(CountFromText("12abc"), 12);
    EXPECT_EQ(CountFromText("abc"), 0);
    EXPECT_EQ(CountFromText("2.5"), 2);  // halves to even
    EXPECT_EQ(CountFromText("3.5"), 4);
    EXPECT_EQ(CountFromText("-2"), -2);
    EXPECT_EQ(CountFromText("32767"), 32767);
    EXPECT_THROW(CountFromText("32768"), std::overflow_error);

    EXPECT_EQ(WholeNumber(2.5), 2);
    EXPECT_EQ(WholeNumber(119.6), 120);
    EXPECT_EQ(WholeNumber(-0.5), 0);
}

// A typed number reads as the nearest double, as the same number written in the source does:
// summing digit by digit drifts ("0.3" came out as 0.30000000000000004).
TEST(NumberTexts, LeadingNumbersAreCorrectlyRounded) {
    struct Row {
        std::string text;
        double expected;
    };
    const Row rows[] = {
        {"0.3", 0.3},
        {"-0.7", -0.7},
        {"+12.34", 12.34},
        {" 119.6s", 119.6},
        {"3.", 3.0},
        {".25", 0.25},
        {"1e5", 1.0},  // no exponent: the number ends at the letter
        {"0.1000000000000000055511151231257827", 0.1000000000000000055511151231257827},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"1" + std::string(400, '0'), HUGE_VAL},  // beyond any double
        {"-1" + std::string(400, '0'), -HUGE_VAL},
        {"0." + std::string(400, '0') + "1", 0.0},  // below any double
        {"nan", 0.0},
        {"inf", 0.0},
        {"-", 0.0},
        {".", 0.0},
    };
    // EXPECT_EQ compares doubles exactly, so each row must match the correctly rounded literal.
    // Texts with no digits, such as "nan", "-" or ".", give 0.0 rather than failing.
    for (const Row& r : rows)
        EXPECT_EQ(LeadingNumber(r.text), r.expected) << r.text;
}

TEST(EditorDateCaption, EnglishNamesFromDayMonthYear) {
    EXPECT_EQ(EditorDateCaption("5/03/2024"), "Tuesday, March 05, 2024");
    // The date is read day first, and the caption pads the day to two digits.
    EXPECT_EQ(EditorDateCaption("12/01/2024"), "Friday, January 12, 2024");  // not 1 December
    EXPECT_EQ(EditorDateCaption("31/12/9999"), "Friday, December 31, 9999");
    EXPECT_EQ(EditorDateCaption("1/01/1002"), "Friday, January 01, 1002");
    // The calendar's own 29 February of 2100 follows the 28th, a Sunday.
    EXPECT_EQ(EditorDateCaption("29/02/2100"), "Monday, February 29, 2100");
    EXPECT_EQ(EditorDateCaption("00/00/00"), "");
}

}  // namespace
}  // namespace brindle
