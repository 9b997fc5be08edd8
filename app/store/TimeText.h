#pragma once

#include <optional>
#include <string_view>

namespace brindle {

// A time text read as a time of day, in seconds after midnight; nothing when it is not a time.
// Read are: hours and minutes, with or without seconds ("9:30", "09:30", "23:59:59"), 24-hour,
// or 12-hour with AM or PM after it ("9:30 PM", "12 am", "7pm"); minutes and seconds of one or
// two digits up to 59; blanks around the whole. Nothing else: "9.30", "24:00", "9:60", "9",
// "9:3x".
std::optional<int> ReadTimeOfDay(std::string_view text);

}  // namespace brindle
