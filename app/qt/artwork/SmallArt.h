#pragma once

// The pictures that are not cut from a frame: the day indicator, the preferences plaque, the
// select cursor, the app icon and the space picture.

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "calendar/CalendarDesign.h"

namespace brindle::art::detail {

QImage PaintDayIndicator();
QImage PaintPreferences(const CalendarDesign& d);
QImage PaintSelectCursor();
QImage PaintIconImage(int size);
QImage PaintSpace();

}  // namespace brindle::art::detail
