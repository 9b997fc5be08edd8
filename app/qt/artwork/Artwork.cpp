/*
 * Hands out every picture of the calendar windows by reference. Each name is looked up first in
 * the table of pictures drawn ahead; otherwise the picture is painted on first request into a
 * per-size cache that lives for the rest of the process. ArtFor builds one SizeArt per window size
 * and paints its bare frame and background at once. Strips, month names, digits, covers and
 * decorations are painted later from that bare frame, through the slot-filling Drawn helper.
 * Requests out of range get one shared empty image, which AllPictures skips when it gathers
 * everything for the build table.
 */
#include "qt/artwork/Artwork.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "calendar/CalendarDesign.h"
#include "qt/artwork/DrawnAhead.h"
#include "qt/artwork/FrameArt.h"
#include "qt/artwork/ListArt.h"
#include "qt/artwork/SmallArt.h"

namespace brindle::art {
namespace {

using namespace detail;

// The pictures of one window size. The frame and the background are drawn the first time any
// picture of the size is asked for; every other picture is drawn from the frame when it is
// first shown, so that the window does not wait for pictures it may never show.
struct SizeArt {
    // Members are initialised in declaration order, so bare is painted before background, which is
    // painted on top of it; moving background above bare in the struct would paint it from an
    // empty image.
    explicit SizeArt(const CalendarDesign& design)
        : d(design), bare(PaintBareFrame(d)), background(PaintBackground(d, bare)) {}
    // Kept by reference: every picture of this size is painted at the places and sizes this design
    // holds.
    const CalendarDesign& d;
    QImage bare;
    QImage background;
    // Example: the Bottom strip for k = 3 sits in strips[1][2].
    std::array<std::array<QImage, 7>, 3> strips;  // Left, Bottom, Right; k - 1
    std::array<QImage, 12> months;
    std::array<QImage, 10> digits;  // picture k - 1; the 10th is the digit 0
    std::array<QImage, 3> covers;
    std::array<QImage, 2> decorations;
    QImage preferences;
    QImage marker;
};

// The slot's picture, drawn into it the first time.
template <typename Paint>
const QImage& Drawn(QImage& slot, Paint paint) {
    // A null slot means not yet painted; a paint that yields a null image is simply tried again on
    // the next call.
    if (slot.isNull())
        slot = paint();
    return slot;
}

// One SizeArt per size, made on first use and kept for the process, so the references handed out
// stay valid. Any letter but 'M' or 'S' falls back to 'L': 'x' uses slot 0, 'M' slot 1, 'S' slot
// 2.
SizeArt& ArtFor(char size) {
    static std::array<std::unique_ptr<SizeArt>, 3> cache;
    const char letter = size == 'M' || size == 'S' ? size : 'L';
    auto& slot = cache[letter == 'L' ? 0 : letter == 'M' ? 1 : 2];
    if (!slot)
        slot = std::make_unique<SizeArt>(DesignFor(letter));
    return *slot;
}

// A single empty image returned for requests out of range, so callers always get a reference;
// isNull tells it apart.
const QImage& None() {
    static const QImage none;
    return none;
}

char Letter(char size) {
    // The same fallback as ArtFor, so names for an unknown size read as the large window's.
    return size == 'M' || size == 'S' ? size : 'L';
}

// The picture drawn ahead under `name`, else the one `paint` draws (or has drawn).
template <typename Paint>
const QImage& AheadOr(const std::string& name, Paint paint) {
    // The table wins: with a table that holds the name, paint is never run and nothing of the
    // cache is built.
    if (const QImage* ahead = DrawnAhead(name))
        return *ahead;
    return paint();
}

}  // namespace

// Example: ('M', "Month", 3) gives "M.Month.3"; a k of 0 or less adds no number, as in
// "L.Background".
std::string PictureName(char size, const char* kind, int k) {
    std::string name = std::string(1, Letter(size)) + "." + kind;
    if (k > 0)
        name += "." + std::to_string(k);
    return name;
}

const char* ListName(PictureList list) {
    switch (list) {
        case PictureList::LeftDays:
            return "LeftDays";
        case PictureList::BotDays:
            return "BotDays";
        case PictureList::RightDays:
            return "RightDays";
        case PictureList::Month:
            return "Month";
        case PictureList::Year:
            return "Year";
    }
    return "";
}

const QImage& Background(char size) {
    return AheadOr(PictureName(size, "Background"),
                   [&]() -> const QImage& { return ArtFor(size).background; });
}

const QImage& ListPicture(char size, PictureList list, int k) {
    // The table is searched before k is checked, so any name the table holds is served; only
    // painting is limited to the ranges below.
    if (const QImage* ahead = DrawnAhead(PictureName(size, ListName(list), k)))
        return *ahead;
    SizeArt& art = ArtFor(size);
    const CalendarDesign& d = art.d;
    // Shared by the three strip lists: n picks the cache row and which the side to paint; k
    // outside 1..7 gives the empty image.
    auto strip = [&](int n, Strip which) -> const QImage& {
        if (k < 1 || k > 7)
            return None();
        return Drawn(art.strips[n][k - 1], [&] { return PaintStrip(d, art.bare, which, k); });
    };
    switch (list) {
        case PictureList::LeftDays:
            return strip(0, Strip::Left);
        case PictureList::BotDays:
            return strip(1, Strip::Bottom);
        case PictureList::RightDays:
            return strip(2, Strip::Right);
        case PictureList::Month:
            if (k < 1 || k > 12)
                return None();
            return Drawn(art.months[k - 1], [&] { return PaintMonthName(d, art.bare, k); });
        case PictureList::Year:
            if (k < 1 || k > 10)
                return None();
            // k % 10 turns picture 10 into the digit 0 while it stays in digits[9]; digits need no
            // frame, so only the design is passed.
            return Drawn(art.digits[k - 1], [&] { return PaintDigit(d, k % 10); });
    }
    return None();
}

const QImage& Cover(char size, int n) {
    if (n < 1 || n > 3)
        return None();
    if (const QImage* ahead = DrawnAhead(PictureName(size, "Cover", n)))
        return *ahead;
    SizeArt& art = ArtFor(size);
    // Cut from the bare frame, which carries no day numbers, so laid over the background it hides
    // the days beneath. The top-left is rounded by PixelPos and the size rounded here, as the
    // window layer rounds a place.
    const Rect& r = art.d.ImgCover[n - 1];
    return Drawn(art.covers[n - 1],
                 [&] { return CutOut(art.bare, r, QSize(qRound(r.Width), qRound(r.Height))); });
}

const QImage& Decoration(char size, int n) {
    if (n < 1 || n > 2)
        return None();
    if (const QImage* ahead = DrawnAhead(PictureName(size, "Decoration", n)))
        return *ahead;
    SizeArt& art = ArtFor(size);
    // Image1 for n = 1 and Image2 for n = 2, cut from the bare frame like the covers.
    const Rect& r = n == 1 ? art.d.Image1 : art.d.Image2;
    return Drawn(art.decorations[n - 1],
                 [&] { return CutOut(art.bare, r, QSize(qRound(r.Width), qRound(r.Height))); });
}

const QImage& DayIndicator() {
    return AheadOr("DayIndicator", []() -> const QImage& {
        // Painted once for the whole process and shared by every size.
        static const QImage img = PaintDayIndicator();
        return img;
    });
}

const QImage& PreferencesPicture(char size) {
    return AheadOr(PictureName(size, "Preferences"), [&]() -> const QImage& {
        SizeArt& art = ArtFor(size);
        return Drawn(art.preferences, [&] { return PaintPreferences(art.d); });
    });
}

const QImage& MarkerPicture(char size) {
    return AheadOr(PictureName(size, "Marker"), [&]() -> const QImage& {
        SizeArt& art = ArtFor(size);
        return Drawn(art.marker, [&] {
            const Rect& r = art.d.Underscore[0];
            // Width and height come from the first underscore place, rounded; every marker of a
            // size shows this one picture.
            QImage img(static_cast<int>(std::lround(r.Width)),
                       static_cast<int>(std::lround(r.Height)),
                       QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setBold(true);
            // Points at 96 dots per inch, whatever the screen says, so the "~" fits its place.
            font.setPixelSize(static_cast<int>(art.d.UnderscorePoints * 96 / 72 + 0.5));
            QPainter p(&img);
            p.setFont(font);
            p.setPen(QColor(0xC0, 0x39, 0x2B));  // red, on nothing
            p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("~"));
            return img;
        });
    });
}

const QImage& SelectCursorImage() {
    return AheadOr("SelectCursor", []() -> const QImage& {
        static const QImage img = PaintSelectCursor();
        return img;
    });
}

QPixmap SelectCursorPixmap() {
    // A new pixmap on each call, made from the cached image.
    return QPixmap::fromImage(SelectCursorImage());
}

QPoint SelectCursorHotSpot() {
    return QPoint(1, 1);
}

// Only sides listed in kIconSides are served, each painted once into its own slot; any other side
// gives the empty image.
const QImage& IconImage(int side) {
    // Images are kept, not pixmaps: a pixmap must not outlive the application object.
    static std::array<QImage, std::size(kIconSides)> painted;
    for (std::size_t i = 0; i < painted.size(); ++i) {
        if (kIconSides[i] != side)
            continue;
        return AheadOr("Icon" + std::to_string(side), [&]() -> const QImage& {
            return Drawn(painted[i], [&] { return PaintIconImage(side); });
        });
    }
    return None();
}

QIcon AppIcon() {
    QIcon icon;
    for (int side : kIconSides)
        icon.addPixmap(QPixmap::fromImage(IconImage(side)));
    return icon;
}

// Pixels are compared by colour alone. Rows are grouped into Y-X bands because QRegion::setRects
// expects its rectangles in that banded order.
QRegion OutlineOf(const QImage& picture, QRgb cut) {
    if (const QRegion* worked = DrawnAheadOutline(picture, cut))
        return *worked;  // the build worked it out
    // RGB32 gives one QRgb per pixel whatever the picture's format; the 0xFFFFFF mask below drops
    // its alpha byte.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<QRect> rects;
    std::size_t band = 0;  // the first rectangle of the last band
    std::vector<std::pair<int, int>> runs, last;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        runs.clear();
        for (int x = 0, w = img.width(); x < w;) {
            // Each pass skips a run of the cut colour, then takes the following run of kept pixels
            // as (start, length). Example: a row cut at x 0-1 and 6-9 and kept at 2-5 gives the
            // single run (2, 4).
            while (x < w && (line[x] & 0xFFFFFF) == cut)
                ++x;
            const int start = x;
            while (x < w && (line[x] & 0xFFFFFF) != cut)
                ++x;
            if (x > start)
                runs.emplace_back(start, x - start);
        }
        // A row whose runs equal the previous row's stretches every rectangle of the current band
        // down by one row instead of adding new ones. A different row starts a new band. A row
        // with no kept pixels adds nothing, and since last is then empty, the next row starts a
        // new band.
        if (!runs.empty() && runs == last && rects.back().bottom() == y - 1) {
            for (std::size_t i = band; i < rects.size(); ++i)
                rects[i].setBottom(y);  // the same row again: the band grows
        } else if (!runs.empty()) {
            band = rects.size();
            for (const auto& [x, width] : runs)
                rects.emplace_back(x, y, width, 1);
        }
        // Swapping keeps both vectors' storage for the next row.
        last.swap(runs);
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// Asking through the public getters paints whatever the table lacks, so the result holds every
// picture whether or not a table is in use; empty images are left out.
NamedPictures AllPictures() {
    NamedPictures out;
    auto add = [&out](std::string name, const QImage& picture) {
        if (!picture.isNull())
            out.emplace_back(std::move(name), picture);
    };
    const std::pair<PictureList, int> lists[] = {{PictureList::LeftDays, 7},
                                                 {PictureList::BotDays, 7},
                                                 {PictureList::RightDays, 7},
                                                 {PictureList::Month, 12},
                                                 {PictureList::Year, 10}};
    // Every size is asked for in turn, which builds all three SizeArts when no table is in use.
    for (char size : {'L', 'M', 'S'}) {
        add(PictureName(size, "Background"), Background(size));
        for (const auto& [list, count] : lists) {
            for (int k = 1; k <= count; ++k)
                add(PictureName(size, ListName(list), k), ListPicture(size, list, k));
        }
        for (int n = 1; n <= 3; ++n)
            add(PictureName(size, "Cover", n), Cover(size, n));
        for (int n = 1; n <= 2; ++n)
            add(PictureName(size, "Decoration", n), Decoration(size, n));
        add(PictureName(size, "Preferences"), PreferencesPicture(size));
        add(PictureName(size, "Marker"), MarkerPicture(size));
    }
    add("DayIndicator", DayIndicator());
    add("SelectCursor", SelectCursorImage());
    for (int side : kIconSides)
        add("Icon" + std::to_string(side), IconImage(side));
    return out;
}

DrawnOutlines AllOutlines() {
    DrawnOutlines out;
    for (char size : {'L', 'M', 'S'}) {
        // Only the backgrounds give window outlines; each is named after its picture so
        // DrawnAheadOutline can find that picture again.
        DrawnOutline o{PictureName(size, "Background"), kWindowMaskColor, {}};
        for (const QRect& r : OutlineOf(Background(size), kWindowMaskColor))
            o.rects.push_back(r);
        out.push_back(std::move(o));
    }
    return out;
}

QImage SpacePicture() {
    // Painted afresh on each call and not cached.
    return PaintSpace();
}

}  // namespace brindle::art
