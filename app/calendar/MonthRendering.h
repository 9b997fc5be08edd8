#pragma once

#include <cstdint>

namespace brindle {

struct Program;

// Drawing a month swaps pictures on the current calendar window; no day ever moves.
void DrawMonth(Program& program, int month, int year);
void ShowMonthLength(Program& program, int month, int year);
void DrawMonthName(Program& program, int month);
void DrawYear(Program& program, int year);
void PlaceDayIndicator(Program& program, int day);

}  // namespace brindle
