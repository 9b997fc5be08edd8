/*
 * Splits a date pattern once, in the constructor, into literal-text parts and field parts, so each
 * Write or Append only walks that list and fills in the numbers given. Runs of d, M and y become
 * fields; any other character, and any text inside single quotes, is copied as it is. Names come
 * from the DateFormat copy held in format_. Numbers are written by AppendNumber, and weekday names
 * use a Monday-first index computed with std::chrono.
 */
#include "reminders/ShortDate.h"

#include <chrono>

namespace brindle {

namespace {

// Digits are produced lowest first into `digits` and written back reversed; zero padding goes
// after any minus sign. Worked: 7 with minDigits 2 gives "07", -5 gives "-05", and 2024 with 4
// gives "2024".
void AppendNumber(std::string& out, int value, int minDigits) {
    if (value < 0) {
        out += '-';
        value = -value;
    }
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < minDigits; ++i)
        out += '0';
    while (n > 0)
        out += digits[--n];
}

// Monday 0 .. Sunday 6, counted from the 1st of the month as the calendar counts its days.
int WeekdayIndex(int day, int month, int year) {
    using namespace std::chrono;
    // Adding day - 1 days to the 1st lets a day past the month's end roll into the next month, so
    // 29 February 2100 is taken as 1 March 2100. iso_encoding is 1 for Monday through 7 for
    // Sunday.
    const sys_days first{std::chrono::year{year} / std::chrono::month{unsigned(month)} / 1};
    const weekday w{first + days{day - 1}};
    return static_cast<int>(w.iso_encoding()) - 1;
}

}  // namespace

ShortDateWriter::ShortDateWriter(const DateFormat& format) : format_(format) {
    const std::string& p = format.Pattern;
    std::string text;
    auto flushText = [&] {
        if (!text.empty())
            parts_.push_back({Piece::Text, std::move(text)});
        // The string is cleared after the move because a moved-from string's contents are not
        // specified.
        text.clear();
    };
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\'') {
            // Quoted text up to the closing quote; '' is a quote, inside quotes or out.
            if (i + 1 < p.size() && p[i + 1] == '\'') {
                text += '\'';
                i += 2;
                continue;
            }
            ++i;
            while (i < p.size()) {
                if (p[i] == '\'') {
                    if (i + 1 < p.size() && p[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += p[i++];
            }
            continue;
        }
        // Any character other than d, M, y and a quote, letters included, is literal text.
        if (c != 'd' && c != 'M' && c != 'y') {
            text += c;
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < p.size() && p[i + run] == c)
            ++run;
        // Worked: "dd/MM/yyyy" gives Day2, Text "/", Month2, Text "/", Year. Literal characters
        // between two fields gather into a single Text part.
        i += run;
        flushText();
        Piece kind = Piece::Text;
        // Four or more d or M letters all mean the full name. For y, only a run of exactly two
        // gives the two-digit year; runs of 1, 3 or 5 write the full year.
        if (c == 'd')
            kind = run == 1   ? Piece::Day
                   : run == 2 ? Piece::Day2
                   : run == 3 ? Piece::ShortDayName
                              : Piece::DayName;
        else if (c == 'M')
            kind = run == 1   ? Piece::Month
                   : run == 2 ? Piece::Month2
                   : run == 3 ? Piece::ShortMonthName
                              : Piece::MonthName;
        else
            kind = run == 2 ? Piece::Year2 : Piece::Year;
        parts_.push_back({kind, {}});
    }
    flushText();
}

void ShortDateWriter::Append(std::string& out, int day, int month, int year) const {
    // Names are skipped for a month outside 1..12, because month - 1 indexes the name tables; the
    // numbers are written regardless.
    const bool monthKnown = month >= 1 && month <= 12;
    for (const Part& part : parts_) {
        switch (part.Kind) {
            case Piece::Text:
                out += part.Text;
                break;
            case Piece::Day:
                AppendNumber(out, day, 1);
                break;
            case Piece::Day2:
                AppendNumber(out, day, 2);
                break;
            case Piece::Month:
                AppendNumber(out, month, 1);
                break;
            case Piece::Month2:
                AppendNumber(out, month, 2);
                break;
            case Piece::MonthName:
                if (monthKnown)
                    out += format_.MonthNames[std::size_t(month - 1)];
                break;
            case Piece::ShortMonthName:
                if (monthKnown)
                    out += format_.ShortMonthNames[std::size_t(month - 1)];
                break;
            case Piece::DayName:
                if (monthKnown)
                    out += format_.DayNames[std::size_t(WeekdayIndex(day, month, year))];
                break;
            case Piece::ShortDayName:
                if (monthKnown)
                    out += format_.ShortDayNames[std::size_t(WeekdayIndex(day, month, year))];
                break;
            case Piece::Year2:
                // Worked: 2024 gives 24, 5 gives "05", and -5 gives 95, the added 100 keeping the
                // remainder non-negative.
                AppendNumber(out, ((year % 100) + 100) % 100, 2);
                break;
            case Piece::Year:
                // A year below 1000 is zero-padded: 987 gives "0987".
                AppendNumber(out, year, 4);
                break;
        }
    }
}

std::string ShortDateWriter::Write(int day, int month, int year) const {
    std::string out;
    Append(out, day, month, year);
    return out;
}

}  // namespace brindle
