#include "editor/EditorTexts.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "store/DateText.h"

namespace brindle {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads a number at `i` (sign, digits, fraction); tells whether it held at least one digit.
bool ReadDecimal(std::string_view s, std::size_t& i, double& value) {
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    bool digits = false;
    value = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, digits = true)
        value = value * 10 + (s[i] - '0');
    if (i < s.size() && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < s.size() && IsDigit(s[i]); ++i, digits = true, scale /= 10)
            value += (s[i] - '0') * scale;
    }
    if (negative)
        value = -value;
    return digits;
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
    const double whole = std::nearbyint(value);
    if (!(whole >= -2147483648.0))
        return -2147483647 - 1;
    if (whole > 2147483647.0)
        return 2147483647;
    return static_cast<int>(whole);
}

std::int16_t CountFromText(std::string_view text) {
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
    if (p.Month < 1 || p.Month > 12 || p.Day < 1 || p.Day > 31 || p.Year < 1 || p.Year > 9999)
        return {};
    using namespace std::chrono;
    const sys_days first = year{p.Year} / month{static_cast<unsigned>(p.Month)} / day{1};
    const weekday wd{first + days{p.Day - 1}};
    char buf[80];
    std::snprintf(buf, sizeof buf, "%s, %s %02d, %04d", kDays[wd.c_encoding()],
                  kMonths[p.Month - 1], p.Day, p.Year);
    return buf;
}

}  // namespace brindle
