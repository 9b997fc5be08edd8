/*
 * Writes and reads the stored date text day/MM/year. MakeDateText builds it with std::to_chars.
 * SplitDateText reads it back piece by piece, taking blanks, signs, fractions and pieces without
 * digits, so every text yields numbers.
 */
#include "store/DateText.h"

#include <charconv>
#include <cmath>

namespace brindle {

std::string MakeDateText(int day, int month, int year) {
    // day/MM/year, as "%d/%02d/%d" would print it.
    char buf[40];
    // Twelve characters fit any int with its sign, so three numbers and two slashes stay within
    // the 40-byte buffer.
    char* p = std::to_chars(buf, buf + 12, day).ptr;
    *p++ = '/';
    // Only months 0 to 9 get the leading zero; a negative month is written without one.
    if (month >= 0 && month < 10)
        *p++ = '0';
    p = std::to_chars(p, p + 12, month).ptr;
    *p++ = '/';
    p = std::to_chars(p, p + 12, year).ptr;
    return std::string(buf, p);
}

namespace {

// The value of the piece's leading number: blanks skipped, an optional sign, digits and an
// optional fraction, rounded half to even. Values beyond the int range saturate.
int LeadingValue(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+'))
        negative = piece[i++] == '-';
    double value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + (piece[i] - '0');
    }
    if (i < piece.size() && piece[i] == '.') {
        double scale = 0.1;
        for (++i; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
            value += (piece[i] - '0') * scale;
            scale /= 10;
        }
    }
    // A fraction of exactly one half goes to the even neighbour: "12.5" reads as 12 and "13.5" as
    // 14.
    value = std::nearbyint(negative ? -value : value);
    if (value > 2147483647.0)
        return 2147483647;
    if (value < -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

}  // namespace

DatePieces SplitDateText(std::string_view text) {
    DatePieces p;
    int* fields[3] = {&p.Day, &p.Month, &p.Year};
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        const std::string_view piece =
            text.substr(start, slash == std::string_view::npos ? text.npos : slash - start);
        // Count keeps counting past three pieces, though only the first three are read:
        // "7/03/2024/x" gives Count 4. An empty text is one piece and reads as 0.
        if (p.Count < 3)
            *fields[p.Count] = LeadingValue(piece);
        ++p.Count;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return p;
}

}  // namespace brindle
