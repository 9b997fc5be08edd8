#pragma once

// Shared pieces of the artwork: the palette, fonts, pixel placement and the two ways a picture
// meets what lies under it (cropped from the frame, or flattened onto a see-through colour).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>

#include "calendar/CalendarDesign.h"

namespace brindle::art::detail {

// The palette: a night-blue frame trimmed with brass, cream ink.
inline const QColor kEdge{0x0A, 0x10, 0x22};        // the outer rim of the frame
inline const QColor kBody{0x18, 0x24, 0x42};        // the frame itself (flat)
inline const QColor kBrass{0xC9, 0xA4, 0x5C};       // trim lines and ornaments
inline const QColor kBrassDark{0x7E, 0x63, 0x30};   // shaded side of the trim
inline const QColor kBrassLight{0xF0, 0xD4, 0x8E};  // lit side of the trim
inline const QColor kChannel{0x0F, 0x18, 0x30};     // the slots holding the day numbers
inline const QColor kCream{0xF3, 0xEA, 0xD3};       // day numbers, month name, year
inline const QColor kLetter{0xD9, 0xBC, 0x7A};      // weekday initials
inline const QColor kSunday{0xEE, 0x8B, 0x6C};      // Sunday initials
inline const QColor kScreen{0x04, 0x07, 0x10};      // the panel the player sits in

// The window layer rounds a design place to whole pixels this way.
inline QRect PixelRect(const Rect& r) {
    return QRect(qRound(r.Left), qRound(r.Top), qRound(r.Width), qRound(r.Height));
}
inline QPoint PixelPos(const Rect& r) {
    return QPoint(qRound(r.Left), qRound(r.Top));
}

// Horizontal scale of a window size against the large window.
inline double ScaleOf(const CalendarDesign& d) {
    return d.Window.Width / 730.0;
}

enum class Face { Sans, Serif };
QFont ArtFont(Face face, double pixelSize, bool bold);

// Where a day's number is centred: under its cell, and as near as that allows to the middle of
// the day indicator when it sits on the cell, so that the ring frames the number.
QPointF NumberCentre(const CalendarDesign& d, int day);

// The colour under a masked picture is known (it sits on the flat frame), so its edge pixels are
// blended with that colour instead of the see-through one: no halo. `art` is painted on a
// transparent image; fully transparent pixels become `mask`, the rest are laid on `under`.
QImage FlattenOnMask(const QImage& art, QColor under, QRgb mask);

// Draws `text` with its ink box (not the font's line box) centred on `centre`.
void DrawCentred(QPainter& p, const QString& text, QPointF centre, const QFont& font,
                 const QColor& ink);

}  // namespace brindle::art::detail
