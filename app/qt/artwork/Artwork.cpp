#include "qt/artwork/Artwork.h"

#include <array>
#include <memory>
#include <vector>

#include "calendar/CalendarDesign.h"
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
    explicit SizeArt(const CalendarDesign& design)
        : d(design), bare(PaintBareFrame(d)), background(PaintBackground(d, bare)) {}
    const CalendarDesign& d;
    QImage bare;
    QImage background;
    std::array<std::array<QImage, 7>, 3> strips;  // Left, Bottom, Right; k - 1
    std::array<QImage, 12> months;
    std::array<QImage, 10> digits;  // picture k - 1; the 10th is the digit 0
    std::array<QImage, 3> covers;
    std::array<QImage, 2> decorations;
    QImage preferences;
};

// The slot's picture, drawn into it the first time.
template <typename Paint>
const QImage& Drawn(QImage& slot, Paint paint) {
    if (slot.isNull())
        slot = paint();
    return slot;
}

SizeArt& ArtFor(char size) {
    static std::array<std::unique_ptr<SizeArt>, 3> cache;
    const char letter = size == 'M' || size == 'S' ? size : 'L';
    auto& slot = cache[letter == 'L' ? 0 : letter == 'M' ? 1 : 2];
    if (!slot)
        slot = std::make_unique<SizeArt>(DesignFor(letter));
    return *slot;
}

const QImage& None() {
    static const QImage none;
    return none;
}

}  // namespace

const QImage& Background(char size) {
    return ArtFor(size).background;
}

const QImage& ListPicture(char size, PictureList list, int k) {
    SizeArt& art = ArtFor(size);
    const CalendarDesign& d = art.d;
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
            return Drawn(art.digits[k - 1], [&] { return PaintDigit(d, k % 10); });
    }
    return None();
}

const QImage& Cover(char size, int n) {
    if (n < 1 || n > 3)
        return None();
    SizeArt& art = ArtFor(size);
    const Rect& r = art.d.ImgCover[n - 1];
    return Drawn(art.covers[n - 1],
                 [&] { return CutOut(art.bare, r, QSize(qRound(r.Width), qRound(r.Height))); });
}

const QImage& Decoration(char size, int n) {
    if (n < 1 || n > 2)
        return None();
    SizeArt& art = ArtFor(size);
    const Rect& r = n == 1 ? art.d.Image1 : art.d.Image2;
    return Drawn(art.decorations[n - 1],
                 [&] { return CutOut(art.bare, r, QSize(qRound(r.Width), qRound(r.Height))); });
}

const QImage& DayIndicator() {
    static const QImage img = PaintDayIndicator();
    return img;
}

const QImage& PreferencesPicture(char size) {
    SizeArt& art = ArtFor(size);
    return Drawn(art.preferences, [&] { return PaintPreferences(art.d); });
}

QPixmap SelectCursorPixmap() {
    static const QImage img = PaintSelectCursor();
    return QPixmap::fromImage(img);
}

QPoint SelectCursorHotSpot() {
    return QPoint(1, 1);
}

QIcon AppIcon() {
    // Images are kept, not pixmaps: a pixmap must not outlive the application object.
    static const std::vector<QImage> images = [] {
        std::vector<QImage> out;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            out.push_back(PaintIconImage(size));
        return out;
    }();
    QIcon icon;
    for (const QImage& img : images)
        icon.addPixmap(QPixmap::fromImage(img));
    return icon;
}

QImage SpacePicture() {
    return PaintSpace();
}

}  // namespace brindle::art
