/*
 * Paints the calendar frame for one window size from its design: a rounded night-blue body with
 * brass trim, three number channels, the player panel, header rules, two round emblems and a
 * hanging star. PaintBareFrame paints all of that onto a transparent image. FinishOutline then
 * flattens it to an opaque RGB32 image whose outside pixels carry the window mask colour.
 * PaintBackground prints the day numbers on a copy of that bare frame, and CutOut takes covers and
 * decorations from it. Lengths scale by ScaleOf, the window's width against 730.
 */
#include "qt/artwork/FrameArt.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "qt/artwork/ArtCommon.h"
#include "qt/artwork/MaskColors.h"

namespace brindle::art::detail {
namespace {

QRectF ToF(const Rect& r) {
    return QRectF(r.Left, r.Top, r.Width, r.Height);
}

// A slot that holds a run of day numbers: it spans the cells and the day indicator placed on
// them, so the indicator's ring always lies on the slot's flat colour.
QRectF Channel(const CalendarDesign& d, int firstDay, int lastDay, double margin) {
    // Each cell is joined with the indicator's rectangle placed at the cell's top-left corner, and
    // the union grows by margin on every side.
    QRectF box;
    for (int day = firstDay; day <= lastDay; ++day) {
        const Rect& c = d.DaySelect[day - 1];
        const QRectF ind(c.Left, c.Top, d.ImgDayIndicator.Width, d.ImgDayIndicator.Height);
        box = box.united(ToF(c)).united(ind);
    }
    return box.adjusted(-margin, -margin, margin, margin);
}

void PaintChannel(QPainter& p, const CalendarDesign& d, int first, int last, double s) {
    // The margin never drops below one pixel, so small windows still get a border round the cells.
    const QRectF ch = Channel(d, first, last, std::max(1.0, 1.5 * s));
    const double r = 7 * s;
    p.setPen(Qt::NoPen);
    p.setBrush(kEdge);
    // The rim is drawn 1.5s larger, with a matching larger radius, so it shows as an even band
    // round the slot; the brass outline is then stroked on that same outer shape.
    p.drawRoundedRect(ch.adjusted(-1.5 * s, -1.5 * s, 1.5 * s, 1.5 * s), r + 1.5 * s, r + 1.5 * s);
    p.setBrush(kChannel);
    p.drawRoundedRect(ch, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBrassDark, std::max(1.0, 1.0 * s)));
    p.drawRoundedRect(ch.adjusted(-1.5 * s, -1.5 * s, 1.5 * s, 1.5 * s), r + 1.5 * s, r + 1.5 * s);
    // Faint ticks between the days, kept clear of where the indicator's ring can lie.
    p.setPen(QPen(kBody, std::max(1.0, 1.0 * s)));
    for (int day = first; day < last; ++day) {
        const QRectF a = ToF(d.DaySelect[day - 1]);
        const QRectF b = ToF(d.DaySelect[day]);
        // Days in the bottom column sit side by side, so the tick is vertical at the middle of the
        // gap. It is skipped when that x lies within the indicator's width, plus one, of the left
        // cell's left edge, where the ring could cover it.
        if (ColumnOfDay(day) == DayColumn::Bottom) {
            const double x = (a.right() + b.left()) / 2;
            if (x < a.left() + d.ImgDayIndicator.Width + 1)
                continue;
            p.drawLine(QPointF(x, a.top() + a.height() * 0.3),
                       QPointF(x, a.bottom() - a.height() * 0.3));
        } else {
            // In the side columns, neighbours sit one above the other, in either order. The tick
            // goes at the middle of the vertical gap and is skipped within the indicator's height
            // of the upper cell's top.
            const bool down = b.top() > a.top();
            const double y = down ? (a.bottom() + b.top()) / 2 : (b.bottom() + a.top()) / 2;
            const double top = down ? a.top() : b.top();
            if (y < top + d.ImgDayIndicator.Height + 1)
                continue;
            p.drawLine(QPointF(a.left() + a.width() * 0.3, y),
                       QPointF(a.right() - a.width() * 0.3, y));
        }
    }
}

void PaintStar(QPainter& p, QPointF c, double r, const QColor& colour) {
    QPainterPath star;
    // Eight vertices from the top, alternating the full radius and 0.32 of it, make a four-pointed
    // star.
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI / 4 * i - M_PI / 2;
        const double rr = (i % 2 == 0) ? r : r * 0.32;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.fillPath(star, colour);
}

// The screen-like panel around the player.
void PaintPlayerPanel(QPainter& p, const CalendarDesign& d, double s) {
    const QRectF player = ToF(d.Player);
    // The outer rim lies 9s beyond the player and the inner screen 5s beyond it, leaving a 4s band
    // between them.
    const QRectF outer = player.adjusted(-9 * s, -9 * s, 9 * s, 9 * s);
    const QRectF inner = player.adjusted(-5 * s, -5 * s, 5 * s, 5 * s);
    p.setPen(QPen(kBrass, std::max(1.0, 1.4 * s)));
    p.setBrush(kEdge);
    p.drawRoundedRect(outer, 11 * s, 11 * s);
    p.setPen(QPen(kBrassDark, std::max(1.0, 1.0 * s)));
    p.setBrush(kScreen);
    p.drawRoundedRect(inner, 7 * s, 7 * s);
}

// Small brass rules with a diamond, either side of the month name.
void PaintHeaderRules(QPainter& p, const CalendarDesign& d, double s) {
    const QRectF month = ToF(d.ImgMonth);
    // The rules sit 2s below the month name's centre line.
    const double y = month.center().y() + 2 * s;
    p.setPen(QPen(kBrassDark, std::max(1.0, 1.2 * s)));
    const double right1 = d.ImgYearPos[0].Left - 10 * s;
    auto rule = [&](double x0, double x1, double diamondX) {
        p.setPen(QPen(kBrassDark, std::max(1.0, 1.2 * s)));
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
        QPainterPath dia;
        const double r = 4 * s;
        dia.moveTo(diamondX, y - r);
        dia.lineTo(diamondX + r, y);
        dia.lineTo(diamondX, y + r);
        dia.lineTo(diamondX - r, y);
        dia.closeSubpath();
        p.fillPath(dia, kBrass);
    };
    // The right rule runs from 6s past the month name to 10s short of the first year digit, with
    // its diamond halfway along.
    rule(month.right() + 6 * s, right1, (month.right() + 6 * s + right1) / 2);
    const double left0 = ToF(d.TransPictureCtl1).right() + 8 * s;
    const double left1 = month.left() - 6 * s;
    // The left rule, from 8s past the preferences picture to 6s before the month, is drawn only
    // when that span exceeds 24s; otherwise that side stays bare.
    if (left1 - left0 > 24 * s)
        rule(left0, left1, (left0 + left1) / 2);
}

// Pixels mostly outside the rounded outline become the cut-out colour; the rest are made opaque
// on the rim colour. Nothing inside is ever pure white.
QImage FinishOutline(const QImage& img) {
    QImage out(img.size(), QImage::Format_RGB32);
    const QRgb rim = kEdge.rgb();
    const int width = img.width();
    const int height = img.height();
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = src[x];  // premultiplied
            const int a = qAlpha(c);
            // Opaque pixels are copied unless they happen to be the mask colour; those fall
            // through so they can be nudged off it below.
            if (a == 255 && (c & 0xFFFFFF) != kWindowMaskColor) {
                dst[x] = c;  // opaque: nothing of the rim shows through
                continue;
            }
            // Less than half covered counts as outside the outline and is cut.
            if (a < 128) {
                dst[x] = 0xFF000000u | kWindowMaskColor;
                continue;
            }
            // The source is premultiplied, so adding the rim weighted by 255 - alpha composes it
            // over the rim. Example: alpha 200 gives k = 55, and the rim's red 0x0A adds 10 * 55 /
            // 255 = 2.
            const int k = 255 - a;
            QRgb v = qRgb(qRed(c) + qRed(rim) * k / 255, qGreen(c) + qGreen(rim) * k / 255,
                          qBlue(c) + qBlue(rim) * k / 255);
            // A blend that lands exactly on the mask colour is moved one step off it, so no pixel
            // inside the outline is cut.
            if ((v & 0xFFFFFF) == kWindowMaskColor)
                v = qRgb(0xFE, 0xFE, 0xFE);
            dst[x] = v;
        }
    }
    return out;
}

}  // namespace

void PaintEmblem(QPainter& p, QPointF c, double r, bool night) {
    // save and restore keep the caller's pen, brush and render hints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(c, r);
    glow.setColorAt(0, QColor(0x2A, 0x3B, 0x66));
    glow.setColorAt(1, kChannel);
    p.setPen(QPen(kBrass, std::max(1.0, r * 0.09)));
    p.setBrush(glow);
    // An outer disc at 0.92r filled with a radial glow, then a thin ring at 0.74r.
    p.drawEllipse(c, r * 0.92, r * 0.92);
    p.setPen(QPen(kBrassDark, std::max(1.0, r * 0.04)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.74, r * 0.74);
    if (night) {
        // A crescent moon with a star beside it.
        QPainterPath moon;
        // The crescent is a disc with a smaller, offset disc subtracted; the star sits to its
        // lower right.
        moon.addEllipse(QPointF(c.x() - r * 0.08, c.y()), r * 0.5, r * 0.5);
        QPainterPath bite;
        bite.addEllipse(QPointF(c.x() + r * 0.14, c.y() - r * 0.12), r * 0.42, r * 0.42);
        p.fillPath(moon.subtracted(bite), kBrassLight);
        PaintStar(p, QPointF(c.x() + r * 0.3, c.y() + r * 0.22), r * 0.2, kCream);
    } else {
        // A sun: a disc with short rays.
        p.setPen(QPen(kBrassLight, std::max(1.0, r * 0.07), Qt::SolidLine, Qt::RoundCap));
        // Twelve rays, one every 30 degrees, reach from 0.38r to 0.56r around a central disc of
        // 0.27r.
        for (int i = 0; i < 12; ++i) {
            const double a = M_PI / 6 * i;
            p.drawLine(QPointF(c.x() + r * 0.38 * std::cos(a), c.y() + r * 0.38 * std::sin(a)),
                       QPointF(c.x() + r * 0.56 * std::cos(a), c.y() + r * 0.56 * std::sin(a)));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kBrassLight);
        p.drawEllipse(c, r * 0.27, r * 0.27);
    }
    p.restore();
}

QImage PaintBareFrame(const CalendarDesign& d) {
    const int w = d.Window.Width;
    const int h = d.Window.Height;
    const double s = ScaleOf(d);
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // At scale 1 the corner radius is 22 and the trim pen 1.6 wide.
    const double radius = 22 * s;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
    p.fillPath(outline, kEdge);
    const double trim = std::max(1.0, 1.6 * s);
    // Inset by 2s plus half the pen, so the whole trim stroke lies inside, 2s from the rim: at
    // scale 1 it covers 2.0 to 3.6 from each edge.
    const QRectF trimRect =
        QRectF(0, 0, w, h)
            .adjusted(2 * s + trim / 2, 2 * s + trim / 2, -2 * s - trim / 2, -2 * s - trim / 2);
    p.setPen(QPen(kBrass, trim));
    p.setBrush(kBody);
    // The radius is reduced by 2s to stay concentric with the outline.
    p.drawRoundedRect(trimRect, radius - 2 * s, radius - 2 * s);

    PaintHeaderRules(p, d, s);
    PaintPlayerPanel(p, d, s);
    // Three separate slots for days 1-9, 10-22 and 23-31, so no tick is drawn between days 9 and
    // 10 or days 22 and 23.
    PaintChannel(p, d, 1, 9, s);
    PaintChannel(p, d, 10, 22, s);
    PaintChannel(p, d, 23, 31, s);

    // The two bottom corners of the U: night on the left, day on the right (Image2).
    const QRectF day1 = ToF(d.DaySelect[8]);
    const QRectF day10 = ToF(d.DaySelect[9]);
    const QPointF nightCentre((day1.left() + day10.left()) / 2 - 2 * s, ToF(d.Image2).center().y());
    PaintEmblem(p, nightCentre, 29 * s, true);
    PaintEmblem(p, ToF(d.Image2).center(), 29 * s, false);
    // Image1: a hanging star at the top right.
    const QRectF i1 = ToF(d.Image1);
    p.setPen(QPen(kBrassDark, std::max(1.0, 1.0 * s)));
    // A short line from Image1's top to its centre carries a star whose centre is 6s below that
    // point.
    p.drawLine(QPointF(i1.center().x(), i1.top()), QPointF(i1.center().x(), i1.center().y()));
    PaintStar(p, QPointF(i1.center().x(), i1.center().y() + 6 * s), 9 * s, kBrass);
    p.end();
    // Flattened here, so the bare frame and everything copied from it are opaque RGB32.
    return FinishOutline(img);
}

QImage PaintBackground(const CalendarDesign& d, const QImage& bare) {
    // Painting onto the copy leaves bare untouched, since a QImage detaches before it is written.
    QImage img = bare;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // At scale 1 the pixel size is 20.3.
    const QFont font = ArtFont(Face::Sans, 19.5 * ScaleOf(d) + 0.8, true);
    for (int day = 1; day <= 31; ++day)
        DrawCentred(p, QString::number(day), NumberCentre(d, day), font, kCream);
    return img;
}

QImage CutOut(const QImage& frame, const Rect& place, QSize size) {
    // Copies size pixels from the rounded top-left of place; the size comes from the caller rather
    // than from place.
    return frame.copy(QRect(PixelPos(place), size)).convertToFormat(QImage::Format_RGB32);
}

}  // namespace brindle::art::detail
