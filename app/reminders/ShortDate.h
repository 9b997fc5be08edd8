#pragma once

#include <string>
#include <vector>

#include "platform/Desktop.h"

namespace brindle {

// A date form read once and then written many times: the pattern split into its pieces.
class ShortDateWriter {
  public:
    explicit ShortDateWriter(const DateFormat& format);

    // Appends day/month/year in the form. A day the calendar has but the proleptic Gregorian
    // calendar has not (29 February 2100) still writes its numbers as they are.
    void Append(std::string& out, int day, int month, int year) const;
    std::string Write(int day, int month, int year) const;

  private:
    enum class Piece {
        Text,
        Day,
        Day2,
        DayName,
        ShortDayName,
        Month,
        Month2,
        MonthName,
        ShortMonthName,
        Year2,
        Year
    };
    struct Part {
        Piece Kind;
        std::string Text;
    };
    std::vector<Part> parts_;
    DateFormat format_;
};

}  // namespace brindle
