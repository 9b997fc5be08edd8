// Lays the artwork of each window size together the way a calendar window shows it (background,
// weekday strips, month name, year digits, covers, indicator, preferences plaque, decorations,
// the space picture in the player) and saves one PNG per size, for looking at the artwork.
// Usage: preview_calendar <folder> [month year today]   (defaults: 2 2023 14)

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>

#include "calendar/CalendarDesign.h"
#include "qt/artwork/Artwork.h"

namespace {

using brindle::CalendarDesign;
using brindle::Rect;
namespace art = brindle::art;

// Rounds each floating design coordinate to the nearest pixel; for example, a Left of 10.5 becomes
// 11.
QRect Place(const Rect& r) {
    return QRect(qRound(r.Left), qRound(r.Top), qRound(r.Width), qRound(r.Height));
}

// A masked picture: its see-through colour shows what lies under it.
void DrawMasked(QPainter& p, const QImage& img, const QRect& at, QRgb mask) {
    // The picture is stretched to the target rectangle before masking, so the colour test runs on
    // scaled pixels. ARGB32 makes each pixel one editable QRgb.
    QImage scaled = img.scaled(at.size()).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < scaled.height(); ++y) {
        // Only the low 24 RGB bits are compared, so alpha is ignored, and matching pixels become
        // fully transparent 0.
        auto* line = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x)
            if ((line[x] & 0xFFFFFF) == mask)
                line[x] = 0;
    }
    p.drawImage(at.topLeft(), scaled);
}

// Layers are painted in order on top of the background, so later pictures cover earlier ones.
QImage Compose(char size, int month, int year, int today) {
    const CalendarDesign& d = brindle::DesignFor(size);
    QImage out = art::Background(size).convertToFormat(QImage::Format_ARGB32);
    QPainter p(&out);
    // k is the ISO weekday of the month's first day, from 1 for Monday to 7 for Sunday. February
    // 2023 starts on a Wednesday, so k is 3, and it selects which weekday-strip picture to use.
    const int k =
        int(std::chrono::weekday(std::chrono::year_month_day(std::chrono::year(year),
                                                             std::chrono::month(unsigned(month)),
                                                             std::chrono::day(1)))
                .iso_encoding());
    p.drawImage(Place(d.ImgLeftLetters).topLeft(),
                art::ListPicture(size, art::PictureList::LeftDays, k));
    p.drawImage(Place(d.ImgBottomLetters).topLeft(),
                art::ListPicture(size, art::PictureList::BotDays, k));
    p.drawImage(Place(d.ImgRightLetters).topLeft(),
                art::ListPicture(size, art::PictureList::RightDays, k));
    p.drawImage(Place(d.ImgMonth).topLeft(),
                art::ListPicture(size, art::PictureList::Month, month));
    // Splits the year into four decimal digits, so 2023 gives 2, 0, 2, 3.
    const int digits[4] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10};
    for (int i = 0; i < 4; ++i) {
        // A zero digit is looked up at index 10 rather than 0, so 2023 asks for pictures 2, 10, 2,
        // 3.
        const QImage& digit =
            art::ListPicture(size, art::PictureList::Year, digits[i] == 0 ? 10 : digits[i]);
        // The rectangle keeps the digit's own size and takes only its corner from the design, so
        // the scaling in DrawMasked leaves the digit unchanged.
        DrawMasked(p, digit, QRect(Place(d.ImgYearPos[i]).topLeft(), digit.size()),
                   art::kYearMaskColor);
    }
    const bool leap = year % 4 == 0;
    // cover is 1 for 30-day months, 2 for February when leap is true, 3 for other Februaries and 0
    // otherwise. For example, February 2023 gives 3.
    const int cover = month == 2                                                ? (leap ? 2 : 3)
                      : (month == 4 || month == 6 || month == 9 || month == 11) ? 1
                                                                                : 0;
    // Cover n is placed at ImgCover[n - 1], and nothing is drawn when cover is 0.
    if (cover > 0)
        p.drawImage(Place(d.ImgCover[cover - 1]).topLeft(), art::Cover(size, cover));
    p.drawImage(Place(d.Image1).topLeft(), art::Decoration(size, 1));
    p.drawImage(Place(d.Image2).topLeft(), art::Decoration(size, 2));
    DrawMasked(p, art::PreferencesPicture(size), Place(d.TransPictureCtl1),
               art::kPreferencesMaskColor);
    // today counts from 1, so day 14 uses DaySelect[13]. The indicator takes that cell's corner
    // but the ImgDayIndicator size.
    const Rect& cell = d.DaySelect[today - 1];
    DrawMasked(p, art::DayIndicator(),
               QRect(qRound(cell.Left), qRound(cell.Top), qRound(d.ImgDayIndicator.Width),
                     qRound(d.ImgDayIndicator.Height)),
               art::kIndicatorMaskColor);
    // This overload scales the space picture to fill the whole player rectangle, unlike the layers
    // above, which keep their own size.
    p.drawImage(Place(d.Player), art::SpacePicture());
    // The painter is ended before the loop below writes straight into the scan lines of out.
    p.end();
    // The cut-out colour shown as a checkerboard, so the outline can be judged.
    for (int y = 0; y < out.height(); ++y) {
        // Pixels in the window cut-out colour become a checkerboard of 8-pixel squares in two
        // opaque greens, with the lighter green where x/8 + y/8 is odd.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == art::kWindowMaskColor)
                line[x] = ((x / 8 + y / 8) % 2) ? 0xFF9AD0A0 : 0xFF6FA777;
    }
    return out;
}

}  // namespace

// Takes either a folder alone or a folder followed by month, year and day; std::atoi turns
// non-numeric text into 0.
int main(int argc, char** argv) {
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: %s <folder> [month year today]\n", argv[0]);
        return 2;
    }
    // The offscreen platform must be set before QGuiApplication is built, which lets the tool run
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const int month = argc == 5 ? std::atoi(argv[2]) : 2;
    const int year = argc == 5 ? std::atoi(argv[3]) : 2023;
    const int today = argc == 5 ? std::atoi(argv[4]) : 14;
    {
        // The first use of a font loads the font database; the program pays that once anyway.
        const auto start = std::chrono::steady_clock::now();
        (void)QFontMetrics(QFont(QStringLiteral("DejaVu Serif"))).height();
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::printf("fonts loaded in %.1f ms\n", ms);
    }
    // For each size, the background alone is timed, then the full preview is composed and saved.
    for (char size : {'L', 'M', 'S'}) {
        const auto start = std::chrono::steady_clock::now();
        (void)art::Background(size);
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::printf("%c: artwork drawn in %.1f ms\n", size, ms);
        const QString file = folder + QStringLiteral("/calendar-%1.png").arg(QChar(size));
        const QImage shot = Compose(size, month, year, today);
        shot.save(file);
        // Only M and S get a three-times enlargement, which is scaled from the composed shot.
        if (size != 'L')  // enlarged, to judge the small print pixel by pixel
            shot.scaled(shot.size() * 3)
                .save(folder + QStringLiteral("/calendar-%1-x3.png").arg(QChar(size)));
    }
    art::SpacePicture().save(folder + QStringLiteral("/space.png"));
    // The indicator and cursor are saved at fixed larger sizes, 152x160 and 128x128.
    art::DayIndicator().scaled(152, 160).save(folder + QStringLiteral("/indicator-x4.png"));
    art::SelectCursorPixmap().toImage().scaled(128, 128).save(folder +
                                                              QStringLiteral("/cursor-x4.png"));
    // The application icon is saved at two sizes, 256 and 32 pixels.
    art::AppIcon().pixmap(256).save(folder + QStringLiteral("/icon-256.png"));
    art::AppIcon().pixmap(32).save(folder + QStringLiteral("/icon-32.png"));
    return 0;
}
