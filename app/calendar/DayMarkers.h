#pragma once

#include <cstdint>

namespace brindle {

struct Program;

// Shows the marker of every day of (month, year) that holds at least one stored record.
void MarkAppointmentDays(Program& program, int month, int year);

// The record dated today or up to 900 days ahead whose date is nearest (the higher index wins a
// tie); 0 when none. Publishes its date pieces and times in Program::Next.
std::int16_t FindNextAppointment(Program& program);

// Next.NextAppointmentIndex := FindNextAppointment().
void RefreshNextAppointment(Program& program);

inline constexpr int kNextAppointmentHorizonDays = 900;

}  // namespace brindle
