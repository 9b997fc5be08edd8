/*
 * Reads a typed time of day as seconds after midnight. ReadTimeOfDay moves one index through the
 * text in a fixed order: blanks, an hour, then optional minutes and seconds after colons, an
 * optional am or pm, and blanks again. It then requires the text to end. ReadNumber and Lower are
 * its only helpers.
 */
#include "store/TimeText.h"

#include "store/TextChars.h"

namespace brindle {

namespace {

// Reads 1 or 2 digits at `i`; -1 when there is none.
int ReadNumber(std::string_view s, std::size_t& i) {
    int value = -1;
    // At most two digits are taken. For "123" the hour is 12 and i stays on the '3', so the caller
    // fails because the text does not end there.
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
        // For 12 am, 12 % 12 = 0, which gives 0. For 12 pm, 0 + 12 = 12. For 7 pm, 7 + 12 = 19.
        hour = hour % 12 + (half == 2 ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    return hour * 3600 + minute * 60 + second;
}

}  // namespace brindle
