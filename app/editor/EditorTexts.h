#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brindle {

// The numeric value of a text's leading number: blanks skipped, an optional sign, digits and an
// optional fraction; 0 when there is none ("12abc" is 12, "abc" is 0).
double LeadingNumber(std::string_view text);

// Whether the whole text is one number (blanks around it allowed): "12", " 7 ", "-3", "1.5"; not
// "1a", "a1", "", "1.2.3".
bool IsNumberText(std::string_view text);

// A float value as the whole number nearest to it, halves to even; beyond the int range it
// saturates.
int WholeNumber(double value);

// Text1's number of times: the leading number rounded half to even into a 16-bit integer.
// Raises std::overflow_error when it does not fit.
std::int16_t CountFromText(std::string_view text);

// The editor's caption for a date text read as day/month/year: "Tuesday, March 05, 2024",
// English names whatever the desktop's language. A day the calendar has but the Gregorian
// calendar has not (29 February 2100) is named after the day after the 28th. Empty for a text
// that is no date.
std::string EditorDateCaption(std::string_view dateText);

// The caption text after the date of an existing record: 20 blanks and "Recurring Event" or
// "Single Event".
inline constexpr const char* kRecurringEventSuffix = "                    Recurring Event";
inline constexpr const char* kSingleEventSuffix = "                    Single Event";

}  // namespace brindle
