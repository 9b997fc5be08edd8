#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "store/AppointmentFile.h"
#include "store/AppointmentList.h"

namespace brindle {
namespace {

// What the lookup must answer: the first record, from index 0 up, of exactly that date.
std::optional<std::size_t> Scan(const AppointmentList& list, const std::string& date) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list.EventDate(i) == date)
            return i;
    }
    return std::nullopt;
}

// Every writer of the list, in random order, many times over, on few dates (so most of them are
// held by several records): after each change the lookup answers as the scan does.
TEST(DateIndex, TheLookupByDateAnswersAsAScanAfterEveryKindOfChange) {
    const std::vector<std::string> dates = {"",          "1/03/2024", "01/03/2024", "2/03/2024",
                                            "00/00/00",  "3/03/2024", "29/02/2100", "4/03/2024",
                                            "5/03/2024", "6/03/2024", "7/03/2024",  "8/03/2024"};
    std::mt19937 random(20240301);
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    auto record = [&] {
        AppointmentRecord r{.EventDate = dates[pick(dates.size())], .SeriesNumber = int(pick(3))};
        if (pick(40) == 0)
            r.Body = std::string(70000, 'B');  // too long for the file: kept aside whole
        return r;
    };
    AppointmentList list;
    int checks = 0;
    for (int step = 0; step < 6000; ++step) {
        const std::size_t op = pick(list.empty() ? 3 : 10);
        std::string what;
        switch (op) {
            case 0:
            case 1:
                what = "push_back";
                list.push_back(record());
                break;
            case 2:
                what = "resize up";
                list.resize(list.size() + pick(4));
                break;
            case 3:
            case 4:
            case 5:
                what = "Set";
                list.Set(pick(list.size()), record());
                break;
            case 6:
                what = "resize down";
                list.resize(pick(list.size() + 1));
                break;
            case 7:
                what = "erase";
                list.erase(pick(list.size()));
                break;
            case 8: {
                what = "EraseIf";
                const int series = int(pick(3));
                list.EraseIf(list.size() - pick(2),
                             [&](std::size_t i) { return list.SeriesNumber(i) == series; });
                break;
            }
            default:
                if (pick(30) == 0) {
                    what = "clear";
                    list.clear();
                } else if (pick(2) == 0) {
                    what = "copy";
                    const AppointmentList copy = list;
                    list = copy;
                } else {
                    what = "reload";
                    try {
                        std::size_t whole = 0;
                        list = AppointmentList::FromFile(list.Encode(), list.size(), whole);
                    } catch (const RecordTooLong&) {
                        what = "reload refused";
                    }
                }
        }
        // Not every step asks, so several changes often meet one lookup.
        if (pick(3) != 0)
            continue;
        for (const std::string& date : dates) {
            ASSERT_EQ(list.FindDate(date), Scan(list, date))
                << "after " << what << " at step " << step << ", date \"" << date << "\"";
            ++checks;
        }
    }
    EXPECT_GT(checks, 10000);
}

// A list grown one record at a time far past its first table, and shrunk again.
TEST(DateIndex, GrowsAndShrinksWithTheList) {
    AppointmentList list{{.EventDate = "start"}};
    ASSERT_EQ(list.FindDate("start"), 0u);
    for (int i = 0; i < 5000; ++i)
        list.push_back({.EventDate = std::to_string(i % 2500)});
    EXPECT_EQ(list.FindDate("0"), 1u);
    EXPECT_EQ(list.FindDate("2499"), 2500u);
    list.Set(1, {.EventDate = "moved"});
    EXPECT_EQ(list.FindDate("0"), 2501u);
    EXPECT_EQ(list.FindDate("moved"), 1u);
    list.resize(2501);
    EXPECT_EQ(list.FindDate("0"), std::nullopt);
    EXPECT_EQ(list.FindDate("1"), 2u);
    EXPECT_EQ(list.FindDate("2500"), std::nullopt);
    EXPECT_LT(list.IndexBytes(), 64u * 1024);
}

}  // namespace
}  // namespace brindle
