/*
 * Checks the text of the event screen and the date writer it uses. Records are built with a
 * day-first date text and a heading scrambled with the default text key, which EventScreenText
 * must unscramble with the same key. The expected screen is a heading line followed by one line
 * per listed record: the date written through the given DateFormat and padded in front, five
 * spaces, then the heading, each line ending in CRLF. BubbleOrder restates the listing order as a
 * plain exchange sort, so random stores can be compared with EventScreenOrder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "reminders/EventScreen.h"
#include "reminders/ShortDate.h"
#include "store/DateText.h"
#include "store/Scrambling.h"

namespace brindle {
namespace {

using namespace std::chrono;

// Rec encodes and Text decodes with this one key, so headings come back as written.
const std::string kKey = ScramblingKeys{}.TextKey;
// Only the pattern is set; yyyy-MM-dd needs no month or day names.
const DateFormat kIso{"yyyy-MM-dd", {}, {}, {}, {}};

AppointmentRecord Rec(const std::string& date, const std::string& heading) {
    AppointmentRecord r;
    r.EventDate = date;
    r.Heading = EncodeText(kKey, heading);
    return r;
}

std::string Text(const std::vector<AppointmentRecord>& records, year_month_day today) {
    return EventScreenText(AppointmentList(records), kKey, today, kIso);
}

TEST(EventScreen, AnEmptyStoreShowsTheHeadingLineAlone) {
    const std::string heading =
        std::string(7, ' ') + "Date" + std::string(10, ' ') + "Event Heading\r\n";
    EXPECT_EQ(Text({}, 2025y / 3 / 10), heading);
    // A record with no date and the main video record, dated 00/00/00, each add no line.
    EXPECT_EQ(Text({Rec("", ""), Rec("00/00/00", "main")}, 2025y / 3 / 10), heading);
}

// Each row: the store in stored order, today, and the listed lines after the heading.
TEST(EventScreen, ListsFromTodayOnByDateInStoredOrderWithinADate) {
    struct Row {
        const char* what;
        std::vector<AppointmentRecord> records;
        year_month_day today;
        std::vector<std::string> lines;
    };
    AppointmentRecord cancelled = Rec("12/03/2025", "Cancelled one");
    cancelled.Cancelled = 1;
    AppointmentRecord timesGone = Rec("10/03/2025", "This morning");
    // Times do not matter: a record dated today is listed even when its times lie early in the
    // day.
    timesGone.StartTime = "00:00";
    timesGone.EndTime = "01:00";
    AppointmentRecord mainVideo = Rec("00/00/00", "Main video");
    // The main video record carries a body, yet it is still left out of the list.
    mainVideo.Body = EncodeText(kKey, "todo");
    const Row rows[] = {
        {"yesterday goes, today stays whatever its times",
         {Rec("9/03/2025", "Yesterday"), timesGone},
         2025y / 3 / 10,
         {"2025-03-10     This morning"}},
        {"one date keeps the stored order",
         {Rec("11/03/2025", "B first"), Rec("10/03/2025", "A"), Rec("11/03/2025", "B second"),
          Rec("11/3/2025", "B third, written differently")},
         2025y / 3 / 10,
         {"2025-03-10     A", "2025-03-11     B first", "2025-03-11     B second",
          "2025-03-11     B third, written differently"}},
        {"the main video record between 2025 and 2024",
         {Rec("1/01/2025", "Later"), mainVideo, Rec("1/06/2024", "Sooner")},
         2024y / 1 / 1,
         {"2024-06-01     Sooner", "2025-01-01     Later"}},
        {"cancelled and reminderless appointments are listed; records without a date are not",
         {Rec("", "blank"), cancelled, Rec("11/03/2025", "No reminder")},
         2025y / 3 / 10,
         {"2025-03-11     No reminder", "2025-03-12     Cancelled one"}},
        {"the calendar's own 29 February 2100 sits between the 28th and 1 March",
         {Rec("1/03/2100", "March"), Rec("29/02/2100", "Leap"), Rec("28/02/2100", "Feb")},
         2100y / 1 / 1,
         {"2100-02-28     Feb", "2100-02-29     Leap", "2100-03-01     March"}},
        {"a day no calendar has is not listed",
         {Rec("31/02/2025", "Nowhere"), Rec("x", "Damaged"), Rec("0/03/2025", "Day 0"),
          Rec("5/13/2025", "Month 13")},
         2025y / 1 / 1,
         {}},
        {"years order before months and days",
         {Rec("2/01/2026", "c"), Rec("31/12/2025", "b"), Rec("1/02/2025", "a")},
         2025y / 1 / 1,
         {"2025-02-01     a", "2025-12-31     b", "2026-01-02     c"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string expected(kEventScreenHeading);
        for (const std::string& line : row.lines)
            expected += line + "\r\n";
        EXPECT_EQ(Text(row.records, row.today), expected);
    }
}

TEST(EventScreen, HeadingsArePlainTextAndDatesComeFromTheDesktopForm) {
    const AppointmentList records{Rec("5/04/2025", "<img src=x> & <b>x</b>")};
    const DateFormat british{"dd/MM/yyyy", {}, {}, {}, {}};
    EXPECT_EQ(EventScreenText(records, kKey, 2025y / 4 / 5, british),
              std::string(kEventScreenHeading) + "05/04/2025     <img src=x> & <b>x</b>\r\n");
}

// Dates of different lengths are padded in front: every heading starts in the same column, also
// where a month's name has letters of more than one byte.
TEST(EventScreen, EveryHeadingStartsInTheSameColumn) {
    // Mär is four bytes but three letters, so 14 Mär 2027 is as wide as 20 Dec 2026; only the
    // one-digit days get a leading space, as in the 4 Jan 2027 lines.
    DateFormat named{"d MMM yyyy", {}, {}, {}, {}};
    named.ShortMonthNames = {"Jan", "Feb", "Mär", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const AppointmentList records{Rec("20/12/2026", "Party"), Rec("4/01/2027", "Dentist"),
                                  Rec("4/01/2027", "Same day"), Rec("14/03/2027", "Spring")};
    EXPECT_EQ(EventScreenText(records, kKey, 2026y / 12 / 1, named),
              std::string(kEventScreenHeading) +
                  "20 Dec 2026     Party\r\n"
                  " 4 Jan 2027     Dentist\r\n"
                  " 4 Jan 2027     Same day\r\n"
                  "14 Mär 2027     Spring\r\n");
}

// The order the screen has always had: pass after pass from the end towards the start over the
// records with a real date, exchanging neighbours when the later one's date is earlier.
std::vector<std::size_t> BubbleOrder(const AppointmentList& records, year_month_day today) {
    std::vector<std::size_t> real;
    // Turns the date into one number, for example 11/03/2025 becomes (2025*100+3)*100+11 =
    // 20250311, so comparing numbers compares dates.
    auto key = [&](std::size_t i) {
        const DatePieces p = SplitDateText(records.EventDate(i));
        return (long(p.Year) * 100 + p.Month) * 100 + p.Day;
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view d = records.EventDate(i);
        // Empty dates and the main video date take no part in the sort.
        if (!d.empty() && d != kMainVideoDate)
            real.push_back(i);
    }
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        // j runs from the last index down to 1, comparing each entry with its left neighbour; with
        // fewer than two records no comparison is made.
        for (std::size_t j = real.size(); j-- > 1;) {
            // Only a strictly earlier date moves, so records with equal dates keep their stored
            // order.
            if (key(real[j]) < key(real[j - 1])) {
                std::swap(real[j], real[j - 1]);
                exchanged = true;
            }
        }
    }
    // Today gets the same year-month-day number, so the filter below keeps today and later.
    const long todayKey =
        (long(int(today.year())) * 100 + unsigned(today.month())) * 100 + unsigned(today.day());
    std::vector<std::size_t> listed;
    // Filtering after sorting keeps the sorted order, so the result lists indices from today on by
    // date.
    for (std::size_t i : real) {
        if (key(i) >= todayKey)
            listed.push_back(i);
    }
    return listed;
}

TEST(EventScreen, OrdersLikeTheExchangeSortOnMixedStores) {
    // A fixed seed makes every run build the same twenty stores.
    std::mt19937 random(20250310);
    for (int round = 0; round < 20; ++round) {
        std::vector<AppointmentRecord> records;
        const int n = 1 + int(random() % 300);
        for (int i = 0; i < n; ++i) {
            // About one record in ten has no date and one in ten is the main video; the rest get
            // days 1 to 28 in 2024 to 2026, so every date exists and BubbleOrder, which checks no
            // calendar, agrees on which records to list.
            const unsigned kind = random() % 10;
            if (kind == 0)
                records.push_back(Rec("", ""));
            else if (kind == 1)
                records.push_back(Rec("00/00/00", "main"));
            else
                records.push_back(Rec(MakeDateText(1 + int(random() % 28), 1 + int(random() % 12),
                                                   2024 + int(random() % 3)),
                                      std::to_string(i)));
        }
        const AppointmentList list(records);
        // Today is always the 1st of some month in 2025.
        const year_month_day today = 2025y / 1 / 1 + months{int(random() % 12)};
        SCOPED_TRACE(round);
        EXPECT_EQ(EventScreenOrder(list, today), BubbleOrder(list, today));
    }
}

TEST(ShortDate, WritesTheDesktopPatterns) {
    // One DateFormat serves every row; only its pattern changes between them.
    DateFormat f;
    f.MonthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    f.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Day names are listed from Monday; 10 March 2025 comes out as Monday and 16 March 2025 as
    // Sun.
    f.DayNames = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    f.ShortDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    struct Row {
        const char* pattern;
        int d, m, y;
        const char* text;
    };
    // Single quotes enclose literal text and two quotes in a row write one quote, as the day and
    // o'clock rows show; d and M drop the leading zero that dd and MM keep.
    const Row rows[] = {
        {"d/MM/yyyy", 7, 3, 2024, "7/03/2024"},
        {"M/d/yy", 7, 3, 2005, "3/7/05"},
        {"dd.MM.yy", 7, 3, 2024, "07.03.24"},
        {"yyyy/M/d", 7, 11, 2024, "2024/11/7"},
        {"d MMM yyyy", 7, 3, 2024, "7 Mar 2024"},
        {"dddd, d MMMM yyyy", 10, 3, 2025, "Monday, 10 March 2025"},
        {"ddd d", 16, 3, 2025, "Sun 16"},
        {"'day' d 'of' M", 7, 3, 2024, "day 7 of 3"},
        {"d 'o''clock' ''", 7, 3, 2024, "7 o'clock '"},
        {"dd/MM/yyyy", 29, 2, 2100, "29/02/2100"},
        {"ddd", 29, 2, 2100, "Mon"},  // counted on from the 1st: 1 March 2100 is a Monday too
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        f.Pattern = row.pattern;
        EXPECT_EQ(ShortDateWriter(f).Write(row.d, row.m, row.y), row.text);
    }
}

}  // namespace
}  // namespace brindle
