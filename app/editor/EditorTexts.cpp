/*
 * Reads and formats the editor's texts: the number at the start of a text, whether a text is
 * wholly one number, rounding to int and to the 16-bit count of a series, and the long date
 * caption. LeadingNumber and IsNumberText share ReadDecimal, which parses in place and leaves the
 * index just after the number. That lets IsNumberText accept a text by checking that only blanks
 * follow.
 */
#include "editor/EditorTexts.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "store/DateText.h"
#include "store/TextChars.h"

namespace brindle {

namespace {

// Reads a number at `i` (sign, digits, fraction) as the nearest double; tells whether it held at
// least one digit. A number too large for a double is infinite, one too small is 0.
bool ReadDecimal(std::string_view s, std::size_t& i, double& value) {
    // The sign is consumed before start is recorded, so from_chars sees only digits and a point;
    // the sign is applied afterwards.
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    const std::size_t start = i;
    bool digits = false, wholePart = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        digits = true;
        // Records whether a nonzero digit comes before the point, so an out-of-range result can be
        // told apart: too large becomes infinite, while "0.000…1" with very many zeros underflows
        // to 0.
        wholePart = wholePart || s[i] != '0';
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i)
            digits = true;
    }
    value = 0;
    // A lone "-" or "." holds no digits and counts as no number.
    if (!digits)
        return false;
    const std::from_chars_result read =
        std::from_chars(s.data() + start, s.data() + i, value, std::chars_format::fixed);
    if (read.ec == std::errc::result_out_of_range)
        value = wholePart ? HUGE_VAL : 0.0;
    if (negative)
        value = -value;
    return true;
}

}  // namespace

double LeadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    double value = 0;
    return ReadDecimal(s, i, value) ? value : 0;
}

bool IsNumberText(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    double value = 0;
    if (!ReadDecimal(s, i, value))
        return false;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return i == s.size();
}

int WholeNumber(double value) {
    // Rounds in the current rounding mode; in the default mode 2.5 gives 2 and 3.5 gives 4.
    const double whole = std::nearbyint(value);
    // Written as a negated comparison so that NaN also falls here and gives the int minimum.
    if (!(whole >= -2147483648.0))
        return -2147483647 - 1;
    if (whole > 2147483647.0)
        return 2147483647;
    return static_cast<int>(whole);
}

std::int16_t CountFromText(std::string_view text) {
    // 32767.4 rounds to 32767 and is kept; 40000 raises.
    const double whole = std::nearbyint(LeadingNumber(text));
    if (whole > 32767 || whole < -32768)
        throw std::overflow_error("The number of times is too large: " + std::string(text));
    return static_cast<std::int16_t>(whole);
}

std::string EditorDateCaption(std::string_view dateText) {
    static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
    const DatePieces p = SplitDateText(dateText);
    // Only ranges are checked, so 31 April passes: counting on from the 1st reaches 1 May, and
    // that weekday is printed with the day 31.
    if (p.Month < 1 || p.Month > 12 || p.Day < 1 || p.Day > 31 || p.Year < 1 || p.Year > 9999)
        return {};
    using namespace std::chrono;
    // Counting days from the 1st keeps the arithmetic valid for any day up to 31, whatever the
    // month's length.
    const sys_days first = year{p.Year} / month{static_cast<unsigned>(p.Month)} / day{1};
    const weekday wd{first + days{p.Day - 1}};
    char buf[80];
    // c_encoding gives 0 for Sunday, which matches the order of kDays.
    std::snprintf(buf, sizeof buf, "%s, %s %02d, %04d", kDays[wd.c_encoding()],
                  kMonths[p.Month - 1], p.Day, p.Year);
    return buf;
}

}  // namespace brindle
