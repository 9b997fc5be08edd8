/*
 * Drawing helpers shared by the calendar artwork. It picks a font, places a day's number, centres
 * text by its visible ink, and flattens a transparent image into an opaque one in which fully
 * clear pixels take a single mask colour.
 */
#include "qt/artwork/ArtCommon.h"

#include <QFontMetricsF>

namespace brindle::art::detail {

QFont ArtFont(Face face, double pixelSize, bool bold) {
    QFont f(face == Face::Serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    // The rounded pixel size is never below 1; a size of 0.4 rounds to 0 and becomes 1.
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

QPointF NumberCentre(const CalendarDesign& d, int day) {
    // Days count from 1, so DaySelect is indexed from 0; day must lie within it.
    const Rect& cell = d.DaySelect[day - 1];
    if (ColumnOfDay(day) == DayColumn::Bottom)
        return {cell.Left + cell.Width / 2.0, cell.Top + cell.Height / 2.0};
    // The side cells are narrower than the indicator: halfway between the two centres keeps
    // the number under its cell and near the middle of the ring.
    return {cell.Left + (cell.Width + d.ImgDayIndicator.Width) / 4.0, cell.Top + cell.Height / 2.0};
}

QImage FlattenOnMask(const QImage& art, QColor under, QRgb mask) {
    QImage in = art.convertToFormat(QImage::Format_ARGB32);
    QImage out(in.size(), QImage::Format_RGB32);
    const int ur = under.red(), ug = under.green(), ub = under.blue();
    for (int y = 0; y < in.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            const QRgb c = src[x];
            const int a = qAlpha(c);
            if (a == 0) {
                // Only fully clear pixels become the mask colour, with full alpha; partly clear
                // ones are blended below.
                dst[x] = 0xFF000000u | mask;
                continue;
            }
            // Rounded blend over the under colour. For example, fg 255, bg 0 and a 128 give (32640
            // + 127) / 255 = 128.
            auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
            QRgb v = qRgb(mix(qRed(c), ur), mix(qGreen(c), ug), mix(qBlue(c), ub));
            if ((v & 0xFFFFFF) == mask)
                v ^= 0x000001;  // never the see-through colour by chance
            dst[x] = v;
        }
    }
    return out;
}

void DrawCentred(QPainter& p, const QString& text, QPointF centre, const QFont& font,
                 const QColor& ink) {
    const QFontMetricsF fm(font);
    // Centring on the tight ink box rather than the advance and ascent puts the visible glyphs on
    // the point, whatever the digits' side bearings.
    const QRectF ink_box = fm.tightBoundingRect(text);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QPointF(centre.x() - ink_box.center().x(), centre.y() - ink_box.center().y()), text);
}

}  // namespace brindle::art::detail
