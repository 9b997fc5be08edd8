/*
 * Finds the reminders whose whole window fell between two wall-clock moments, and writes and reads
 * the state file that keeps the last watched moment and the answered and delayed windows. Moments
 * are counted as wall seconds since 1970, each calendar day being 86400 seconds, with no time zone
 * or clock change applied. FindMissedReminders first maps each day of the span to the last record
 * stored for it. It then filters those records and sorts them by date. WatchFileText writes the
 * prefixed lines that ReadWatchFile parses back, and the first line goes through WatchedText and
 * ReadWatchedText.
 */
#include "reminders/Missed.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <unordered_map>

#include "calendar/DayMarkers.h"
#include "store/AppointmentRecord.h"
#include "store/DateText.h"
#include "store/TimeText.h"

namespace brindle {

namespace {

using namespace std::chrono;

constexpr long kSecondsPerDay = 24L * 60 * 60;

// Seconds since 1 January 1970 of a wall-clock moment (the calendar's own day count).
std::optional<long> WallSecond(int d, int m, int y, long timeOfDay) {
    // A date the calendar does not have yields no value, and the record is skipped further down.
    const auto days = CalendarDaysFrom(year_month_day{1970y / 1 / 1}, d, m, y);
    if (!days)
        return std::nullopt;
    return *days * kSecondsPerDay + timeOfDay;
}

// Takes the date as given, with no check that it is valid.
long WallSecond(const LocalDateTime& t) {
    return (sys_days{t.Date} - sys_days{1970y / 1 / 1}).count() * kSecondsPerDay +
           static_cast<long>(t.TimeOfDay.count());
}

}  // namespace

long WallSecondsBetween(const LocalDateTime& a, const LocalDateTime& b) {
    return WallSecond(b) - WallSecond(a);
}

std::vector<MissedReminder> FindMissedReminders(const AppointmentList& records,
                                                const ScramblingKeys& keys,
                                                const LocalDateTime& from,
                                                const LocalDateTime& to) {
    std::vector<MissedReminder> missed;
    const long fromSecond = WallSecond(from), toSecond = WallSecond(to);
    // An empty or backward span has nothing missed.
    if (toSecond <= fromSecond)
        return missed;
    const long firstDay = fromSecond / kSecondsPerDay, lastDay = toSecond / kSecondsPerDay;
    // The record watched on each day of the span: the last one stored for its date.
    std::unordered_map<long, std::size_t> watched;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view date = records.EventDate(i);
        if (date.empty() || date == kMainVideoDate)
            continue;
        const DatePieces p = SplitDateText(date);
        const auto second = WallSecond(p.Day, p.Month, p.Year, 0);
        if (!second || *second / kSecondsPerDay < firstDay || *second / kSecondsPerDay > lastDay)
            continue;
        // A later index overwrites an earlier one, so the last stored record of a date wins even
        // when it is cancelled or has no reminder; that day then yields nothing below.
        watched[*second / kSecondsPerDay] = i;
    }
    // The map's order is unspecified, hence the sort at the end.
    for (const auto& [day, i] : watched) {
        const AppointmentView r = records.View(i);
        if (r.Cancelled != 0 || (r.VideoReminder != 1 && r.MemoReminder != 1))
            continue;
        const auto start = ReadTimeOfDay(r.StartTime);
        const auto end = ReadTimeOfDay(r.EndTime);
        if (!start || !end)
            continue;
        const long startSecond = day * kSecondsPerDay + *start;
        const long endSecond = day * kSecondsPerDay + *end;
        // The window must start strictly after `from`, end by `to` and not be empty: with `from`
        // at 09:00, a 09:00 to 10:00 window is not missed, and a window whose end is not after its
        // start is dropped.
        if (startSecond > fromSecond && endSecond <= toSecond && endSecond > startSecond) {
            missed.push_back({i, std::string(r.EventDate), std::string(r.StartTime),
                              std::string(r.EndTime), DecodeText(keys.TextKey, r.Heading)});
        }
    }
    std::sort(missed.begin(), missed.end(), [&](const MissedReminder& a, const MissedReminder& b) {
        const DatePieces pa = SplitDateText(a.Date), pb = SplitDateText(b.Date);
        return std::tuple(pa.Year, pa.Month, pa.Day, a.Index) <
               std::tuple(pb.Year, pb.Month, pb.Day, b.Index);
    });
    return missed;
}

std::string MissedRemindersText(const std::vector<MissedReminder>& missed) {
    std::string text = "Missed while Brindle was not watching:\n";
    for (const MissedReminder& m : missed)
        text += "\n" + m.Date + "   " + m.StartTime + " - " + m.EndTime + "   " + m.Heading;
    return text;
}

std::string WatchedText(const LocalDateTime& t) {
    char text[64];
    // Hours stay under 24; 3725 seconds prints as 01:02:05.
    const long s = static_cast<long>(t.TimeOfDay.count()) % kSecondsPerDay;
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld:%02ld", t.Year(), t.Month(),
                  t.Day(), s / 3600, s / 60 % 60, s % 60);
    return text;
}

namespace {

constexpr std::string_view kAnsweredPrefix = "answered ";
constexpr std::string_view kDelayedPrefix = "delayed ";

bool FitsOneLine(const std::string& text) {
    // An empty window also fails, so no line is written for it.
    return !text.empty() && text.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

std::string WatchFileText(const WatchFile& file) {
    std::string text = WatchedText(*file.Watched) + "\n";
    if (FitsOneLine(file.AnsweredWindow))
        text += std::string(kAnsweredPrefix) + file.AnsweredWindow + "\n";
    // The delayed time may hold no blank because the reader splits at the first blank; the window
    // after it may hold blanks.
    if (FitsOneLine(file.DelayedWindow) && ReadTimeOfDay(file.DelayedReminderTime) &&
        file.DelayedReminderTime.find(' ') == std::string::npos)
        text += std::string(kDelayedPrefix) + file.DelayedReminderTime + " " + file.DelayedWindow +
                "\n";
    return text;
}

WatchFile ReadWatchFile(const std::string& text) {
    WatchFile file;
    std::size_t end = text.find('\n');
    // With no line break at all, `end` is npos and the whole text is read as the moment.
    file.Watched = ReadWatchedText(text.substr(0, end));
    // Only whole lines count: one cut short is no answer.
    while (end != std::string::npos) {
        const std::size_t next = text.find('\n', end + 1);
        // A last line without its '\n' is ignored.
        if (next == std::string::npos)
            break;
        const std::string line = text.substr(end + 1, next - end - 1);
        end = next;
        // Tests for the prefix at position 0; a later line of the same kind overwrites an earlier
        // one.
        if (line.rfind(kAnsweredPrefix, 0) == 0) {
            file.AnsweredWindow = line.substr(kAnsweredPrefix.size());
        } else if (line.rfind(kDelayedPrefix, 0) == 0) {
            const std::string rest = line.substr(kDelayedPrefix.size());
            const std::size_t blank = rest.find(' ');
            // A delayed line with no blank or an unreadable time is passed over, and any earlier
            // delayed value stays.
            if (blank == std::string::npos || !ReadTimeOfDay(rest.substr(0, blank)))
                continue;
            file.DelayedReminderTime = rest.substr(0, blank);
            file.DelayedWindow = rest.substr(blank + 1);
        }
    }
    return file;
}

std::optional<LocalDateTime> ReadWatchedText(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // All six numbers must read, or there is no moment.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        return std::nullopt;
    const year_month_day date{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // ok() rejects a day such as 2023-02-30; a seconds value of 60 is also refused.
    if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    return LocalDateTime{date, hours{h} + minutes{mi} + seconds{s}};
}

}  // namespace brindle
