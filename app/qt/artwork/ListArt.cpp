/*
 * Draws the per-size pictures of the calendar window's lists: a weekday-initials strip for each
 * weekday the 1st can fall on, the twelve month names, and the ten year digits. Strips and month
 * names start as a CutOut of the bare frame at their place, so the text is painted on the exact
 * pixels that lie beneath it. Digits are painted on transparency and then flattened onto the year
 * pictures' see-through colour. MonthFont picks one shared size so that every name renders alike.
 */
#include "qt/artwork/ListArt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <array>

#include "qt/artwork/ArtCommon.h"
#include "qt/artwork/FrameArt.h"
#include "qt/artwork/MaskColors.h"

namespace brindle::art::detail {
namespace {

const std::array<QString, 12> kMonthNames = {
    QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
    QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
    QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
    QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};

// weekday must be 1 to 7; it indexes the string at weekday - 1, so 1 gives 'M' and 7 gives 'S'.
QString Initial(int weekday) {
    return QString(QStringLiteral("MTWTFSS").at(weekday - 1));
}

// One font size for all twelve names, the largest that lets the longest fit.
QFont MonthFont(const CalendarDesign& d) {
    const double maxWidth = d.Month.Width * 0.9;
    double px = d.Month.Height * 0.62;
    // Starts at 62% of the box height and shrinks by 0.5 px until the widest name fits in 90% of
    // the width. The 6 px floor ends the loop even if nothing fits. Example: a 40 px tall box
    // tries 24.8 px first.
    for (;; px -= 0.5) {
        QFont f = ArtFont(Face::Serif, px, true);
        f.setLetterSpacing(QFont::PercentageSpacing, 104);
        const QFontMetricsF fm(f);
        double widest = 0;
        for (const QString& name : kMonthNames)
            widest = std::max(widest, fm.horizontalAdvance(name));
        if (widest <= maxWidth || px <= 6)
            return f;
    }
}

}  // namespace

QImage PaintStrip(const CalendarDesign& d, const QImage& bare, Strip strip, int k) {
    const Rect& place = strip == Strip::Left     ? d.ImgLeftLetters
                        : strip == Strip::Bottom ? d.ImgBottomLetters
                                                 : d.ImgRightLetters;
    const Size size = strip == Strip::Left     ? d.LeftDays
                      : strip == Strip::Bottom ? d.BotDays
                                               : d.RightDays;
    // The cut is sized to the strip's picture, so the painted initials cover only the area the
    // strip occupies.
    QImage img = CutOut(bare, place, QSize(size.Width, size.Height));
    const QPoint origin = PixelPos(place);
    const double s = ScaleOf(d);
    const QFont font = ArtFont(Face::Sans, 17 * s + 1.2, true);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The days are split across the strips: the left strip holds days 1 to 9, the bottom 10 to 22,
    // and the right 23 to 31.
    const int first = strip == Strip::Left ? 1 : strip == Strip::Bottom ? 10 : 23;
    const int last = strip == Strip::Left ? 9 : strip == Strip::Bottom ? 22 : 31;
    for (int day = first; day <= last; ++day) {
        // NumberCentre is in window coordinates, so subtracting the strip's origin makes it
        // strip-local. The bottom strip follows the number's x and centres vertically; the side
        // strips follow its y and centre horizontally.
        const QPointF number = NumberCentre(d, day) - QPointF(origin);
        const QPointF centre = strip == Strip::Bottom ? QPointF(number.x(), size.Height / 2.0)
                                                      : QPointF(size.Width / 2.0, number.y());
        // Example: k = 3 (Wednesday) and day 10 give (2 + 9) % 7 + 1 = 5, so the strip shows
        // Friday's 'F'.
        const int wd = WeekdayOf(day, k);
        DrawCentred(p, Initial(wd), centre, font, wd == 7 ? kSunday : kLetter);
    }
    return img;
}

QImage PaintMonthName(const CalendarDesign& d, const QImage& bare, int m) {
    QImage img = CutOut(bare, d.ImgMonth, QSize(d.Month.Width, d.Month.Height));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = MonthFont(d);
    const QPointF centre(d.Month.Width / 2.0, d.Month.Height * 0.5);
    const QFontMetricsF fm(font);
    // Centre on the capital's height so names with and without descenders sit on one line.
    const double capTop = fm.tightBoundingRect(QStringLiteral("M")).top();
    const QString& name = kMonthNames[m - 1];
    // drawText places the baseline, and capTop is negative (the top of the M sits above the
    // baseline), so this puts the baseline half a cap height below the centre.
    const QPointF base(centre.x() - fm.horizontalAdvance(name) / 2, centre.y() - capTop / 2);
    p.setFont(font);
    p.setPen(kEdge);
    // The edge colour is drawn first, at least 1 px lower, as a shadow; the cream text then goes
    // over it.
    p.drawText(base + QPointF(0, std::max(1.0, 1.5 * ScaleOf(d))), name);
    p.setPen(kCream);
    p.drawText(base, name);
    return img;
}

QImage PaintDigit(const CalendarDesign& d, int n) {
    QImage art(d.Digit.Width, d.Digit.Height, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The glyph keeps clear of the bottom rows, which the covers may overlap.
        const QFont font = ArtFont(Face::Serif, d.Digit.Height * 0.84, true);
        // The glyph centre sits at 44% of the height rather than 50%, which lifts the digit above
        // the bottom rows.
        DrawCentred(p, QString::number(n), QPointF(d.Digit.Width / 2.0, d.Digit.Height * 0.44),
                    font, kCream);
    }
    // The transparent art is flattened onto the body colour with kYearMaskColor, as the header
    // says.
    return FlattenOnMask(art, kBody, kYearMaskColor);
}

}  // namespace brindle::art::detail
