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

// Reads 1 or 2 digits at `i`; -1 when there is none.
int ReadNumber(std::string_view s, std::size_t& i) {
    int value = -1;
    for (int n = 0; n < 2 && i < s.size() && IsDigit(s[i]); ++n, ++i)
        value = (value < 0 ? 0 : value * 10) + (s[i] - '0');
    return value;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<int> ReadTimeOfDay(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    int hour = ReadNumber(s, i);
    if (hour < 0)
        return std::nullopt;
    int minute = -1, second = 0;
    if (i < s.size() && s[i] == ':') {
        ++i;
        minute = ReadNumber(s, i);
        if (minute < 0)
            return std::nullopt;
        if (i < s.size() && s[i] == ':') {
            ++i;
            second = ReadNumber(s, i);
            if (second < 0)
                return std::nullopt;
        }
    }
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    int half = 0;  // 1 am, 2 pm
    if (i + 1 < s.size() && Lower(s[i + 1]) == 'm' && (Lower(s[i]) == 'a' || Lower(s[i]) == 'p')) {
        half = Lower(s[i]) == 'a' ? 1 : 2;
        i += 2;
    }
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    if (i != s.size())
        return std::nullopt;
    if (minute < 0 && half == 0)
        return std::nullopt;  // a bare number is no time
    if (minute < 0)
        minute = 0;
    if (minute > 59 || second > 59)
        return std::nullopt;
    if (half != 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half == 2 ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    return hour * 3600 + minute * 60 + second;
}

namespace {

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
