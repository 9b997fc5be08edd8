#pragma once

// The pictures of a calendar window's picture lists, drawn for one window size.

#include <QImage>

#include "calendar/CalendarDesign.h"

namespace brindle::art::detail {

enum class Strip { Left, Bottom, Right };

// The weekday initials strip of `strip` when the 1st falls on weekday k (1 = Monday .. 7),
// cut from the bare frame where the strip is placed, each initial beside its day's number.
QImage PaintStrip(const CalendarDesign& d, const QImage& bare, Strip strip, int k);

// The name of month m (1 = January), cut from the bare frame at the month name's place.
QImage PaintMonthName(const CalendarDesign& d, const QImage& bare, int m);

// Digit n (0-9) on the year pictures' see-through colour.
QImage PaintDigit(const CalendarDesign& d, int n);

// The weekday (1 = Monday .. 7 = Sunday) of `day` when the 1st falls on weekday k.
constexpr int WeekdayOf(int day, int k) {
    return (k - 1 + day - 1) % 7 + 1;
}

}  // namespace brindle::art::detail
