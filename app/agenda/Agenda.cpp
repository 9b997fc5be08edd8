/*
 * Turns the date and time texts held in the appointment store into calendar days and seconds, and
 * reads and writes ISO dates for the agenda tool. StoredDate tries the exact form the program
 * writes first and falls back to SplitDateText, then checks the pieces against DaysInMonth.
 * NextEntry and UpcomingEntries build on StoredDate and compare days through DateKey rather than
 * chrono. NextEntry also re-checks the record that FindNextAppointment picks.
 */
#include "agenda/Agenda.h"

#include <algorithm>
#include <charconv>

#include "agenda/TextForms.h"
#include "calendar/DayMarkers.h"
#include "store/CalendarDates.h"
#include "store/DateText.h"
#include "store/TextChars.h"

namespace brindle::agenda {

using namespace std::chrono;

namespace {

// The form the program writes for the years 1000 to 9999: d/MM/yyyy, the day without a
// leading zero. Read straight away, it gives the pieces the general reading gives.
bool ReadStoredForm(std::string_view t, DatePieces& p) {
    if (t.size() != 9 && t.size() != 10)
        return false;
    // a is 0 for a nine-character text and 1 for a ten-character one, and it shifts every later
    // position by the day's second digit: "7/03/2024" has its month at 2 and its year at 5, while
    // "17/03/2024" has them at 3 and 6.
    const std::size_t a = t.size() - 9;  // a second digit of the day
    // A day or year that starts with 0 fails here, so "07/03/2024" and the years below 1000 go to
    // the general reading. The month's range is left to the callers.
    if (!IsDigit(t[0]) || t[0] == '0' || (a && !IsDigit(t[1])) || t[1 + a] != '/' ||
        !IsDigit(t[2 + a]) || !IsDigit(t[3 + a]) || t[4 + a] != '/' || !IsDigit(t[5 + a]) ||
        t[5 + a] == '0' || !IsDigit(t[6 + a]) || !IsDigit(t[7 + a]) || !IsDigit(t[8 + a])) {
        return false;
    }
    auto digits = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t k = 0; k < n; ++k)
            v = v * 10 + (t[at + k] - '0');
        return v;
    };
    p.Day = digits(0, 1 + a);
    p.Month = digits(2 + a, 2);
    p.Year = digits(5 + a, 4);
    p.Count = 3;
    return true;
}

}  // namespace

std::optional<CalendarDate> StoredDate(std::string_view text) {
    if (text.empty() || text == kMainVideoDate)
        return std::nullopt;
    DatePieces p;
    if (!ReadStoredForm(text, p))
        p = SplitDateText(text);
    // Years outside 1 to 9999 give none, and so do days past DaysInMonth, such as 31/04/2024.
    if (p.Year < 1 || p.Year > 9999 || p.Month < 1 || p.Month > 12 || p.Day < 1 ||
        p.Day > DaysInMonth(p.Year, p.Month)) {
        return std::nullopt;
    }
    return CalendarDate{p.Day, p.Month, p.Year};
}

bool InStoredForm(std::string_view text, const CalendarDate& date) {
    DatePieces p;
    // A text in the written form is compared piece by piece. Any other text matches only when it
    // equals MakeDateText's text for that day.
    if (ReadStoredForm(text, p))
        return p.Day == date.Day && p.Month == date.Month && p.Year == date.Year;
    return text == MakeDateText(date.Day, date.Month, date.Year);
}

CalendarDate FromChrono(year_month_day date) {
    return {static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(static_cast<unsigned>(date.month())), static_cast<int>(date.year())};
}

// Each digit is checked by hand because from_chars would also accept a leading minus sign. Year
// 0000 is refused, and date.ok() refuses days such as 2023-02-30.
std::optional<year_month_day> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto number = [&](std::size_t at, std::size_t n, int& value) {
        const char* first = text.data() + at;
        for (std::size_t k = 0; k < n; ++k) {
            if (first[k] < '0' || first[k] > '9')
                return false;
        }
        return std::from_chars(first, first + n, value).ec == std::errc{};
    };
    int y = 0, m = 0, d = 0;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d) || y < 1)
        return std::nullopt;
    const year_month_day date{year{y}, month{unsigned(m)}, day{unsigned(d)}};
    if (!date.ok())
        return std::nullopt;
    return date;
}

void AppendIsoDate(std::string& out, const CalendarDate& date) {
    // Years 1-9999, months and days as the calendar has them: fixed width.
    const int y = date.Year, m = date.Month, d = date.Day;
    // Each digit comes from division, so the width stays at ten characters: 7 March 987 gives
    // "0987-03-07".
    const char text[10] = {char('0' + y / 1000 % 10),
                           char('0' + y / 100 % 10),
                           char('0' + y / 10 % 10),
                           char('0' + y % 10),
                           '-',
                           char('0' + m / 10 % 10),
                           char('0' + m % 10),
                           '-',
                           char('0' + d / 10 % 10),
                           char('0' + d % 10)};
    out.append(text, sizeof text);
}

std::optional<int> TimeOfDay(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    // Reads up to three colon-separated groups. The inner loop stops after three digits, so a
    // group that is too long is seen and refused.
    for (;;) {
        const std::size_t start = i;
        int value = 0;
        while (i < text.size() && IsDigit(text[i]) && i - start < 3)
            value = value * 10 + (text[i++] - '0');
        const std::size_t digits = i - start;
        // The hour may have one or two digits, but minutes and seconds need exactly two: "9:05"
        // passes and "9:5" does not.
        if (digits < 1 || digits > 2 || (count > 0 && digits != 2))
            return std::nullopt;
        parts[count++] = value;
        if (i == text.size() || count == 3)
            break;
        if (text[i++] != ':')
            return std::nullopt;
    }
    // Refuses text left after a third group, a lone hour, an hour above 23, and minutes or seconds
    // above 59. "9:05:07" gives 9*3600+5*60+7 = 32707.
    if (i != text.size() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

std::optional<AgendaEntry> NextEntry(const AgendaStore& store, year_month_day today) {
    const NextAppointment next = FindNextAppointment(store.Records, today);
    const auto index = static_cast<std::size_t>(next.NextAppointmentIndex);
    if (index >= store.Records.size())
        return std::nullopt;
    // Index 0 is also what the rule gives when nothing qualifies.
    const std::optional<CalendarDate> date = StoredDate(store.Records.EventDate(index));
    if (!date)
        return std::nullopt;
    // The record must lie between today and kNextAppointmentHorizonDays days ahead, measured both
    // by the day count and by DateKey.
    const std::optional<long> ahead = CalendarDaysFrom(today, date->Day, date->Month, date->Year);
    if (!ahead || *ahead < 0 || *ahead > kNextAppointmentHorizonDays ||
        DateKey(*date) < DateKey(FromChrono(today))) {
        return std::nullopt;
    }
    return AgendaEntry{index, *date};
}

std::vector<AgendaEntry> UpcomingEntries(const AgendaStore& store, year_month_day today,
                                         std::optional<long> days) {
    const long todayKey = DateKey(FromChrono(today));
    const AppointmentList& records = store.Records;
    std::vector<AgendaEntry> entries;
    // Records are walked by index, so entries of one day are gathered in their stored order.
    // Empty, unreadable and past dates are skipped.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view text = records.EventDate(i);
        if (text.empty())
            continue;
        const std::optional<CalendarDate> date = StoredDate(text);
        if (!date || DateKey(*date) < todayKey)
            continue;
        if (days) {
            const std::optional<long> ahead =
                CalendarDaysFrom(today, date->Day, date->Month, date->Year);
            // ahead counts today as 0, so days = 1 keeps only today and days = 7 keeps today and
            // the six days after it.
            if (!ahead || *ahead >= *days)
                continue;
        }
        entries.push_back({i, *date});
    }
    // Entries of one day keep their stored order: they were gathered by index.
    const auto earlier = [](const AgendaEntry& a, const AgendaEntry& b) {
        const long ka = DateKey(a.Date), kb = DateKey(b.Date);
        // A tie on the day falls back to the index, so the order is fixed even though std::sort is
        // not stable. DateKey of 7/03/2024 is 20240307.
        return ka != kb ? ka < kb : a.Index < b.Index;
    };
    if (!std::is_sorted(entries.begin(), entries.end(), earlier))
        std::sort(entries.begin(), entries.end(), earlier);
    return entries;
}

}  // namespace brindle::agenda
