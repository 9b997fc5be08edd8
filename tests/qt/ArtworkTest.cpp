/*
 * Checks the calendar artwork drawn for each of the three design sizes against the design data
 * that places it. Each picture must match its design rectangle. The background's cut-out colour
 * may appear only outside the rounded frame. Day numbers must sit inside their cells, and covers
 * must change only the trailing days. Weekday initials must line up with their days, in the Sunday
 * colour where due, and masked pictures must blend their ink only with the colour under them.
 * Pixels are compared as plain RGB, with alpha dropped, by straight-line distance in colour space.
 */
#include <gtest/gtest.h>

#include <QBitmap>

#include <cmath>
#include <vector>

#include "calendar/CalendarDesign.h"
#include "qt/artwork/ArtCommon.h"
#include "qt/artwork/Artwork.h"

namespace brindle::art {
namespace {

// The application object comes from QtTestApp.cpp.
class ArtworkTest : public ::testing::Test {};

// The design letters that every size-dependent test loops over.
constexpr char kSizes[] = {'L', 'M', 'S'};

// Straight-line distance in RGB space; black to white is sqrt(3 × 255²) ≈ 441.7, so the thresholds
// of 40 and 60 used below are small.
double Distance(QRgb a, QRgb b) {
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

// Drops alpha so a pixel compares directly with the mask and ink constants, which are given as
// 0xRRGGBB.
QRgb Rgb(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

// Distance of `c` from the straight blend between `from` and `to`: what anti-aliasing against
// the right colour gives stays close to it; a halo of another colour does not.
double OffBlend(QRgb c, QColor from, QColor to) {
    // d runs from `from` to `to`; v runs from `from` to the pixel.
    const double d[3] = {double(to.red() - from.red()), double(to.green() - from.green()),
                         double(to.blue() - from.blue())};
    const double v[3] = {double(qRed(c) - from.red()), double(qGreen(c) - from.green()),
                         double(qBlue(c) - from.blue())};
    // t is where the pixel projects onto the segment, clamped to 0..1 so colours past either end
    // are measured from that end; for from (0,0,0), to (100,0,0) and c (50,10,0), t is 0.5.
    const double t = std::clamp(
        (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 0.0,
        1.0);
    // Distance left over after the projection; in the example above it is 10.
    return std::hypot(v[0] - t * d[0], v[1] - t * d[1], v[2] - t * d[2]);
}

TEST_F(ArtworkTest, EveryPictureHasTheSizeOfItsDesign) {
    for (char size : kSizes) {
        SCOPED_TRACE(size);
        const CalendarDesign& d = DesignFor(size);
        EXPECT_EQ(Background(size).size(), QSize(d.Window.Width, d.Window.Height));
        // Lists are numbered from 1, holding seven weekday strips each, twelve months and ten year
        // digits; index 0 and count + 1 must both give a null image.
        const struct {
            PictureList list;
            int count;
            Size size;
        } lists[] = {{PictureList::LeftDays, 7, d.LeftDays},
                     {PictureList::BotDays, 7, d.BotDays},
                     {PictureList::RightDays, 7, d.RightDays},
                     {PictureList::Month, 12, d.Month},
                     {PictureList::Year, 10, d.Digit}};
        for (const auto& l : lists) {
            for (int k = 1; k <= l.count; ++k)
                EXPECT_EQ(ListPicture(size, l.list, k).size(), QSize(l.size.Width, l.size.Height))
                    << int(l.list) << " picture " << k;
            EXPECT_TRUE(ListPicture(size, l.list, 0).isNull());
            EXPECT_TRUE(ListPicture(size, l.list, l.count + 1).isNull());
        }
        // Covers, decorations and the preferences plaque are compared with the rounded pixel
        // rectangle of their design placement, not with its raw coordinates.
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(Cover(size, n).size(), detail::PixelRect(d.ImgCover[n - 1]).size());
        EXPECT_EQ(Decoration(size, 1).size(), detail::PixelRect(d.Image1).size());
        EXPECT_EQ(Decoration(size, 2).size(), detail::PixelRect(d.Image2).size());
        EXPECT_EQ(PreferencesPicture(size).size(), detail::PixelRect(d.TransPictureCtl1).size());
    }
    // These pictures have one size for every design.
    EXPECT_EQ(DayIndicator().size(), QSize(38, 40));
    EXPECT_EQ(SpacePicture().size(), QSize(516, 377));
    EXPECT_FALSE(AppIcon().pixmap(32).isNull());
}

TEST_F(ArtworkTest, OnlyTheOutsideOfTheFrameIsTheCutOutColour) {
    for (char size : kSizes) {
        SCOPED_TRACE(size);
        const QImage& bg = Background(size);
        const int w = bg.width(), h = bg.height();
        // Each corner lies outside the rounded frame, so each must be the cut-out colour.
        for (QPoint corner :
             {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            EXPECT_EQ(Rgb(bg, corner.x(), corner.y()), kWindowMaskColor)
                << corner.x() << "," << corner.y();
        // Inside: everything but the rounded corners (radius well under 30 px).
        const int r = 30;
        int white = 0;
        // Starts at 1 and stops short of the last row and column, leaving out the outermost
        // border.
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                // A pixel is skipped only when it lies in both an edge column band and an edge row
                // band, so the straight sides between the corners are still checked.
                const bool corner = (x < r || x >= w - r) && (y < r || y >= h - r);
                if (!corner && Rgb(bg, x, y) == kWindowMaskColor)
                    ++white;
            }
        EXPECT_EQ(white, 0);
        // Nothing laid on the frame brings the cut-out colour inside it.
        std::vector<QImage> laid = {Cover(size, 1), Cover(size, 2), Cover(size, 3)};
        for (int k = 1; k <= 7; ++k) {
            laid.push_back(ListPicture(size, PictureList::LeftDays, k));
            laid.push_back(ListPicture(size, PictureList::BotDays, k));
            laid.push_back(ListPicture(size, PictureList::RightDays, k));
        }
        for (int m = 1; m <= 12; ++m)
            laid.push_back(ListPicture(size, PictureList::Month, m));
        // Checked to the very edge of each picture; ASSERT stops at the first cut-out pixel so one
        // bad picture does not flood the output.
        for (const QImage& img : laid)
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    ASSERT_NE(Rgb(img, x, y), kWindowMaskColor) << x << "," << y;
    }
}

// The box around the pixels within `box` whose colour is near `ink`.
QRect InkBox(const QImage& img, const QRect& box, QRgb ink, double near) {
    // Starts null; uniting a null rect with a 1×1 rect gives that rect, so the result stays null
    // when no pixel is near the ink.
    QRect found;
    // Bounds are clamped to the image and are inclusive, since QRect::bottom() and right() are the
    // last pixel, so a box grown past the picture edge reads nothing outside it.
    for (int y = std::max(0, box.top()); y <= std::min(img.height() - 1, box.bottom()); ++y)
        for (int x = std::max(0, box.left()); x <= std::min(img.width() - 1, box.right()); ++x)
            if (Distance(Rgb(img, x, y), ink) < near)
                found = found.united(QRect(x, y, 1, 1));
    return found;
}

TEST_F(ArtworkTest, DayNumbersLieUnderTheirCellsAndCoversHideExactlyTheirDays) {
    const QRgb cream = detail::kCream.rgb() & 0xFFFFFF;
    for (char size : kSizes) {
        SCOPED_TRACE(size);
        const CalendarDesign& d = DesignFor(size);
        const QImage& bg = Background(size);
        for (int day = 1; day <= 31; ++day) {
            const QRectF cell(d.DaySelect[day - 1].Left, d.DaySelect[day - 1].Top,
                              d.DaySelect[day - 1].Width, d.DaySelect[day - 1].Height);
            // Searches one pixel beyond the cell, so ink that spills out is still found and then
            // fails the containment check, which allows only half a pixel.
            const QRect ink = InkBox(bg, cell.toAlignedRect().adjusted(-1, -1, 1, 1), cream, 60);
            ASSERT_FALSE(ink.isNull()) << "day " << day;
            EXPECT_TRUE(cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(QRectF(ink))) << "day " << day;
        }
        for (int n = 1; n <= 3; ++n) {
            const QImage& cover = Cover(size, n);
            const QPoint at = detail::PixelRect(d.ImgCover[n - 1]).topLeft();
            // No cream ink at all, so a cover shows no day number.
            EXPECT_TRUE(InkBox(cover, cover.rect(), cream, 60).isNull()) << "cover " << n;
            // Off the hidden numbers, the cover is the frame itself.
            int differ = 0, hidden = 0;
            for (int y = 0; y < cover.height(); ++y)
                for (int x = 0; x < cover.width(); ++x) {
                    const QPoint p = at + QPoint(x, y);
                    bool onHiddenDay = false;
                    // Cover n hides days 32 − n to 31: cover 1 hides day 31 and cover 3 hides days
                    // 29 to 31.
                    for (int day = 32 - n; day <= 31; ++day) {
                        const Rect& c = d.DaySelect[day - 1];
                        onHiddenDay |= QRectF(c.Left, c.Top, c.Width, c.Height).contains(p);
                    }
                    const bool same = Rgb(cover, x, y) == Rgb(bg, p.x(), p.y());
                    // Over hidden days the cover must differ somewhere from the background;
                    // everywhere else it must match exactly.
                    if (onHiddenDay)
                        hidden += same ? 0 : 1;
                    else
                        differ += same ? 0 : 1;
                }
            EXPECT_EQ(differ, 0) << "cover " << n;
            EXPECT_GT(hidden, 0) << "cover " << n;
        }
    }
}

TEST_F(ArtworkTest, EachWeekdayInitialSitsBesideItsDayInItsColour) {
    const QRgb gold = detail::kLetter.rgb() & 0xFFFFFF;
    const QRgb coral = detail::kSunday.rgb() & 0xFFFFFF;
    const QRgb body = detail::kBody.rgb() & 0xFFFFFF;
    // Days 1–9 run down the left strip, 10–22 across the bottom and 23–31 down the right; each
    // strip has its own picture for each of the seven starting weekdays.
    const struct {
        PictureList list;
        int first, last;
        bool across;  // letters run left to right
    } strips[] = {{PictureList::LeftDays, 1, 9, false},
                  {PictureList::BotDays, 10, 22, true},
                  {PictureList::RightDays, 23, 31, false}};
    for (char size : kSizes) {
        const CalendarDesign& d = DesignFor(size);
        for (const auto& s : strips) {
            const Rect& place = s.list == PictureList::LeftDays  ? d.ImgLeftLetters
                                : s.list == PictureList::BotDays ? d.ImgBottomLetters
                                                                 : d.ImgRightLetters;
            const QPoint origin = detail::PixelRect(place).topLeft();
            for (int k = 1; k <= 7; ++k) {
                const QImage& img = ListPicture(size, s.list, k);
                for (int day = s.first; day <= s.last; ++day) {
                    SCOPED_TRACE(testing::Message() << size << " k=" << k << " day " << day);
                    const Rect& c = d.DaySelect[day - 1];
                    // The cell's centre along the strip, moved into the picture's own coordinates.
                    const double centre = s.across ? c.Left + c.Width / 2 - origin.x()
                                                   : c.Top + c.Height / 2 - origin.y();
                    // Half of one cell pitch, taken from days 10 and 11 across or days 1 and 2
                    // down; the band is one pitch wide and centred on the cell, so a pitch of 40
                    // gives a band from centre − 20 to centre + 20.
                    const int half = int(s.across ? d.DaySelect[10].Left - d.DaySelect[9].Left
                                                  : d.DaySelect[1].Top - d.DaySelect[0].Top) /
                                     2;
                    const QRect band = s.across
                                           ? QRect(int(centre) - half, 0, 2 * half, img.height())
                                           : QRect(0, int(centre) - half, img.width(), 2 * half);
                    QRect ink;
                    int sundayVotes = 0, otherVotes = 0;
                    for (int y = band.top(); y <= band.bottom(); ++y)
                        for (int x = band.left(); x <= band.right(); ++x) {
                            if (!img.rect().contains(x, y))
                                continue;
                            const QRgb p = Rgb(img, x, y);
                            const double toGold = Distance(p, gold), toCoral = Distance(p, coral);
                            // A pixel counts as ink only when it is nearer gold or coral than the
                            // frame's body colour, which drops the background and faint edges.
                            if (std::min(toGold, toCoral) >= Distance(p, body))
                                continue;
                            ink = ink.united(QRect(x, y, 1, 1));
                            (toCoral < toGold ? sundayVotes : otherVotes)++;
                        }
                    ASSERT_FALSE(ink.isNull());
                    // The +1 is needed because right() and bottom() are inclusive; ink from 10 to
                    // 19 spans ten pixels and has its centre at 15.
                    const double inkCentre = s.across ? (ink.left() + ink.right() + 1) / 2.0
                                                      : (ink.top() + ink.bottom() + 1) / 2.0;
                    EXPECT_NEAR(inkCentre, centre, 1.5);
                    // Picture k shifts the weekdays by k − 1, so day d is a Sunday when (k − 1 + d
                    // − 1) mod 7 is 6; k = 1 with day 7, and k = 7 with day 1, both qualify.
                    const bool sunday = (k - 1 + day - 1) % 7 == 6;
                    EXPECT_EQ(sundayVotes > otherVotes, sunday);
                }
            }
        }
    }
}

TEST_F(ArtworkTest, MaskedPicturesAreSeeThroughAroundTheirInkWithoutHalo) {
    const struct {
        const char* name;
        QImage img;
        QRgb mask;
        QColor under, ink;
    } cases[] = {
        {"digit 8 L", ListPicture('L', PictureList::Year, 8), kYearMaskColor, detail::kBody,
         detail::kCream},
        {"digit 0 M", ListPicture('M', PictureList::Year, 10), kYearMaskColor, detail::kBody,
         detail::kCream},
        {"digit 4 S", ListPicture('S', PictureList::Year, 4), kYearMaskColor, detail::kBody,
         detail::kCream},
        {"indicator", DayIndicator(), kIndicatorMaskColor, detail::kChannel, detail::kBrassLight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage& img = c.img;
        const int w = img.width(), h = img.height();
        for (QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            EXPECT_EQ(Rgb(img, p.x(), p.y()), c.mask);
        int ink = 0, halo = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = Rgb(img, x, y);
                if (p == c.mask)
                    continue;
                // Counts pixels close to the pure ink, so a picture that is all mask or all body
                // fails.
                ink += Distance(p, c.ink.rgb() & 0xFFFFFF) < 40 ? 1 : 0;
                // A pixel more than 4 off the line from the colour underneath to the ink is taken
                // as a halo.
                halo += OffBlend(p, c.under, c.ink) > 4 ? 1 : 0;
            }
        EXPECT_GT(ink, 5);
        // The ring has two inks; the digits have one, blended only with the frame under them.
        if (c.mask == kYearMaskColor) {
            EXPECT_EQ(halo, 0);
        }
    }
    // The ring leaves the number inside it visible; the plaque keeps its corners see-through.
    EXPECT_EQ(Rgb(DayIndicator(), 19, 20), kIndicatorMaskColor);
    for (char size : kSizes)
        EXPECT_EQ(Rgb(PreferencesPicture(size), 0, 0), kPreferencesMaskColor);
}

// The window's outline holds exactly the background's pixels that are not the mask colour: the
// same area as the mask Qt makes from the colour, for every size, and for a small picture with
// holes, rows that repeat and rows with nothing.
TEST_F(ArtworkTest, TheOutlineIsEveryPixelButTheMaskColour) {
    // Qt's own region for the picture, built from a colour mask made on the picture converted to
    // RGB32; the XOR checks below require OutlineOf to cover exactly the same pixels.
    auto byMask = [](const QImage& picture, QRgb cut) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        return QRegion(
            QBitmap::fromImage(rgb.createMaskFromColor(0xFF000000 | cut, Qt::MaskInColor)));
    };
    for (char size : kSizes) {
        SCOPED_TRACE(size);
        const QImage& bg = Background(size);
        const QRegion outline = OutlineOf(bg, kWindowMaskColor);
        EXPECT_TRUE((outline ^ byMask(bg, kWindowMaskColor)).isEmpty());
        // Fewer than four rectangles per row shows that rows merge into bands.
        EXPECT_LT(outline.rectCount(), bg.height() * 4);  // bands, not a rectangle per run
    }
    // '#' is ink and '.' is the white cut-out colour. Rows 0–1 repeat, row 2 is empty, rows 3–4
    // are solid and row 5 has holes.
    const char* rows[] = {"#..#.", "#..#.", ".....", "#####", "#####", ".#.#.", "#...#"};
    QImage small(5, 7, QImage::Format_RGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            small.setPixel(x, y, rows[y][x] == '#' ? 0xFF102030 : 0xFFFFFFFF);
    const QRegion outline = OutlineOf(small, 0xFFFFFF);
    EXPECT_TRUE((outline ^ byMask(small, 0xFFFFFF)).isEmpty());
    // The ink reaches all four edges, so the outline spans the whole 5×7 picture even though row 2
    // is empty.
    EXPECT_EQ(outline.boundingRect(), QRect(0, 0, 5, 7));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(outline.contains(QPoint(x, y)), rows[y][x] == '#') << x << "," << y;
}

}  // namespace
}  // namespace brindle::art
