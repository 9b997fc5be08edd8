#pragma once

// The calendar window's frame: drawn once per size without the day numbers (the "bare" frame,
// which the covers, strips, month names and decorations are cut from, so that every picture laid
// on the window matches what lies under it), then with them (the background).

#include <QImage>

#include "calendar/CalendarDesign.h"

namespace brindle::art::detail {

QImage PaintBareFrame(const CalendarDesign& d);
QImage PaintBackground(const CalendarDesign& d, const QImage& bare);

// The part of `frame` under a control placed at `place`, of the given picture size.
QImage CutOut(const QImage& frame, const Rect& place, QSize size);

// The brand emblem (a crescent moon over a brass ring), centred on `centre`; also the app icon.
void PaintEmblem(QPainter& p, QPointF centre, double radius, bool night);

}  // namespace brindle::art::detail
