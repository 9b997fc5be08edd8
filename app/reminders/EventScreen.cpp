#include "reminders/EventScreen.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/DayMarkers.h"
#include "reminders/ShortDate.h"
#include "store/DateText.h"
#include "store/Scrambling.h"

namespace brindle {

namespace {

// Orders the calendar's dates, 29 February 2100 before 1 March 2100 included.
std::int64_t DateKey(int d, int m, int y) {
    return (std::int64_t(y) * 100 + m) * 100 + d;
}

// The characters of UTF-8 text (a month's name may hold letters of more than one byte).
std::size_t CodePoints(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

struct Listed {
    std::int64_t Key;
    std::uint32_t Index;
};

}  // namespace

namespace {

// The listed records with their dates, in the order the screen lists them.
std::vector<Listed> ListedRecords(const AppointmentList& records,
                                  std::chrono::year_month_day today) {
    const std::int64_t todayKey = DateKey(static_cast<int>(static_cast<unsigned>(today.day())),
                                          static_cast<int>(static_cast<unsigned>(today.month())),
                                          static_cast<int>(today.year()));
    std::vector<Listed> listed;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view date = records.EventDate(i);
        if (date.empty() || date == kMainVideoDate)
            continue;
        const DatePieces p = SplitDateText(date);
        if (!CalendarDaysFrom(today, p.Day, p.Month, p.Year))
            continue;  // no day of the calendar: nothing to list it under
        const std::int64_t key = DateKey(p.Day, p.Month, p.Year);
        if (key >= todayKey)
            listed.push_back({key, static_cast<std::uint32_t>(i)});
    }
    // Equal dates keep their stored order: the index breaks the tie, so an unstable sort will do.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return a.Key != b.Key ? a.Key < b.Key : a.Index < b.Index;
    });
    return listed;
}

}  // namespace

std::vector<std::size_t> EventScreenOrder(const AppointmentList& records,
                                          std::chrono::year_month_day today) {
    std::vector<std::size_t> order;
    for (const Listed& l : ListedRecords(records, today))
        order.push_back(l.Index);
    return order;
}

std::string EventScreenText(const AppointmentList& records, std::string_view textKey,
                            std::chrono::year_month_day today, const DateFormat& format) {
    const std::vector<Listed> listed = ListedRecords(records, today);
    const ShortDateWriter writer(format);
    // Each listed day's date once, and the widest of them: shorter dates ("4 Jan" under
    // "20 Dec") are padded in front so that every heading starts in the same column.
    std::vector<std::string> dates;
    std::size_t widest = 0;
    std::int64_t lastKey = -1;
    for (const Listed& l : listed) {
        if (l.Key == lastKey)
            continue;
        lastKey = l.Key;
        std::string& date = dates.emplace_back();
        // The key holds the date's pieces: year, two digits of month, two of day.
        writer.Append(date, static_cast<int>(l.Key % 100), static_cast<int>(l.Key / 100 % 100),
                      static_cast<int>(l.Key / 10000));
        widest = std::max(widest, CodePoints(date));
    }
    std::string text(kEventScreenHeading);
    text.reserve(text.size() + listed.size() * 48);
    std::string heading;
    lastKey = -1;
    std::size_t day = 0;
    for (const Listed& l : listed) {
        if (l.Key != lastKey && lastKey != -1)
            ++day;
        lastKey = l.Key;
        const std::string& date = dates[day];
        text.append(widest - CodePoints(date), ' ');
        text += date;
        text += "     ";
        DecodeTextInto(textKey, records.Heading(l.Index), heading);
        text += heading;
        text += "\r\n";
    }
    return text;
}

}  // namespace brindle
