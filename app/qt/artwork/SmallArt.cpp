/*
 * Paints the pictures that are not cut from a frame. The day indicator and the preferences plaque
 * are painted on transparency and flattened with their own mask colours. The select cursor keeps
 * its alpha. The app icon lays out a 64-unit design scaled to any requested size.
 */
#include "qt/artwork/SmallArt.h"

#include <QPainter>
#include <QPainterPath>

#include "qt/artwork/ArtCommon.h"
#include "qt/artwork/FrameArt.h"
#include "qt/artwork/MaskColors.h"

namespace brindle::art::detail {

QImage PaintDayIndicator() {
    QImage art(38, 40, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        // Insetting the ring by 2 px keeps the 3.2 px pen inside the 38 x 40 image. The inner ring
        // is inset 2.6 px further with smaller corner radii.
        const QRectF ring = QRectF(art.rect()).adjusted(2, 2, -2, -2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kBrassLight, 3.2));
        p.drawRoundedRect(ring, 8, 8);
        p.setPen(QPen(kSunday, 1.2));
        p.drawRoundedRect(ring.adjusted(2.6, 2.6, -2.6, -2.6), 6, 6);
    }
    // It lies on the slots of the day numbers.
    return FlattenOnMask(art, kChannel, kIndicatorMaskColor);
}

QImage PaintPreferences(const CalendarDesign& d) {
    const QSize size(qRound(d.TransPictureCtl1.Width), qRound(d.TransPictureCtl1.Height));
    QImage art(size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The pen is 1/20 of the height, at least 1 px, and the plate is inset by one pen width.
        // With r at half the plate height the ends come out fully round. Example: height 30 gives
        // pen 1.5, plate height 27, r 13.5.
        const double pen = std::max(1.0, size.height() / 20.0);
        const QRectF plate = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(pen, pen, -pen, -pen);
        const double r = plate.height() / 2;
        p.setPen(QPen(kBrass, pen));
        p.setBrush(kChannel);
        p.drawRoundedRect(plate, r, r);
        const QFont font = ArtFont(Face::Sans, size.height() * 0.5, true);
        DrawCentred(p, QStringLiteral("Preferences"), plate.center(), font, kLetter);
    }
    // The plaque sits on the flat frame at the top left.
    return FlattenOnMask(art, kBody, kPreferencesMaskColor);
}

QImage PaintSelectCursor() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath arrow;  // tip at (1, 1)
        arrow.moveTo(1, 1);
        arrow.lineTo(1, 20);
        arrow.lineTo(6, 15.5);
        arrow.lineTo(9.5, 23);
        arrow.lineTo(13, 21.5);
        arrow.lineTo(9.5, 14);
        arrow.lineTo(16, 14);
        arrow.closeSubpath();
        p.setPen(QPen(kEdge, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kBrassLight);
        p.drawPath(arrow);
        // Two small chevrons: this steps forwards and back.
        p.setPen(QPen(kEdge, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPolygonF back{QPointF(19, 21), QPointF(15.5, 25), QPointF(19, 29)};
        const QPolygonF fwd{QPointF(26.5, 21), QPointF(30, 25), QPointF(26.5, 29)};
        // Each chevron is stroked twice, first with the 4 px edge pen and then with the 2 px brass
        // pen on top, so each keeps a dark outline.
        p.drawPolyline(back);
        p.drawPolyline(fwd);
        p.setPen(QPen(kBrassLight, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(back);
        p.drawPolyline(fwd);
    }
    return img;
}

QImage PaintIconImage(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // s scales the 64-unit layout: a size of 32 gives s = 0.5. The max(1, ...) pens keep lines at
    // least 1 px wide at small sizes.
    const double s = size / 64.0;
    // A calendar leaf in the frame's colours with the night emblem on it.
    const QRectF leaf(3 * s, 7 * s, 58 * s, 54 * s);
    p.setPen(QPen(kBrass, std::max(1.0, 2.2 * s)));
    p.setBrush(kBody);
    p.drawRoundedRect(leaf, 9 * s, 9 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(kBrass);
    // The band's rounded bottom corners are then squared off by the plain rectangle drawn under
    // it.
    p.drawRoundedRect(QRectF(3 * s, 7 * s, 58 * s, 11 * s).adjusted(1.1 * s, 1.1 * s, -1.1 * s, 0),
                      7 * s, 7 * s);
    p.drawRect(QRectF(4.1 * s, 13 * s, 55.8 * s, 5 * s));
    p.setPen(QPen(kEdge, std::max(1.0, 3.4 * s), Qt::SolidLine, Qt::RoundCap));
    // Two short posts stand above the leaf at x = 19 and 45 of the 64 units.
    p.drawLine(QPointF(19 * s, 3 * s), QPointF(19 * s, 12 * s));
    p.drawLine(QPointF(45 * s, 3 * s), QPointF(45 * s, 12 * s));
    // The emblem is centred in the lower part of the leaf, below the band, in its night form.
    PaintEmblem(p, QPointF(32 * s, 40 * s), 19 * s, true);
    return img;
}

}  // namespace brindle::art::detail
