#pragma once

#include <string>
#include <string_view>

namespace brindle {

// The one text form of a stored date: day without a leading zero, two-digit month, the year;
// for example 7/03/2024.
std::string MakeDateText(int day, int month, int year);

struct DatePieces {
    int Day = 0;
    int Month = 0;
    int Year = 0;
    int Count = 0;  // how many "/"-separated pieces the text had
};

// Splits a date text at "/" and reads each piece as the numeric value of its leading digits
// (a piece without digits reads as 0).
DatePieces SplitDateText(std::string_view text);

}  // namespace brindle
