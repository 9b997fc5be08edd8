#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Desktop.h"
#include "store/AppointmentList.h"

namespace brindle {

// The event screen's first line, its columns named.
inline constexpr std::string_view kEventScreenHeading =
    "       Date       "
    " "
    "  Event Heading\r\n";

// The records the event screen lists, in the order it lists them: every record with a real date
// (neither empty nor "00/00/00", and a day the calendar has) dated `today` or later, by date,
// records of one date in the order they are stored. Times of day play no part.
std::vector<std::size_t> EventScreenOrder(const AppointmentList& records,
                                          std::chrono::year_month_day today);

// The event screen's text: the heading line, then for each listed record its date in `format`,
// five blanks and its decoded heading, each line ended by CR LF.
std::string EventScreenText(const AppointmentList& records, std::string_view textKey,
                            std::chrono::year_month_day today, const DateFormat& format);

}  // namespace brindle
