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

// Every picture of one window size, drawn together the first time any of them is asked for.
struct SizeArt {
    QImage background;
    std::array<std::array<QImage, 7>, 3> strips;  // Left, Bottom, Right; k - 1
    std::array<QImage, 12> months;
    std::array<QImage, 10> digits;  // picture k - 1; the 10th is the digit 0
    std::array<QImage, 3> covers;
    std::array<QImage, 2> decorations;
    QImage preferences;
};

std::unique_ptr<SizeArt> Draw(char size) {
    const CalendarDesign& d = DesignFor(size);
    auto art = std::make_unique<SizeArt>();
    const QImage bare = PaintBareFrame(d);
    art->background = PaintBackground(d, bare);
    for (int k = 1; k <= 7; ++k) {
        art->strips[0][k - 1] = PaintStrip(d, bare, Strip::Left, k);
        art->strips[1][k - 1] = PaintStrip(d, bare, Strip::Bottom, k);
        art->strips[2][k - 1] = PaintStrip(d, bare, Strip::Right, k);
    }
    for (int m = 1; m <= 12; ++m)
        art->months[m - 1] = PaintMonthName(d, bare, m);
    for (int k = 1; k <= 10; ++k)
        art->digits[k - 1] = PaintDigit(d, k % 10);
    for (int n = 0; n < 3; ++n) {
        const Rect& r = d.ImgCover[n];
        art->covers[n] = CutOut(bare, r, QSize(qRound(r.Width), qRound(r.Height)));
    }
    const Rect* decorations[2] = {&d.Image1, &d.Image2};
    for (int n = 0; n < 2; ++n) {
        const Rect& r = *decorations[n];
        art->decorations[n] = CutOut(bare, r, QSize(qRound(r.Width), qRound(r.Height)));
    }
    art->preferences = PaintPreferences(d);
    return art;
}

const SizeArt& ArtFor(char size) {
    static std::array<std::unique_ptr<SizeArt>, 3> cache;
    const char letter = size == 'M' || size == 'S' ? size : 'L';
    auto& slot = cache[letter == 'L' ? 0 : letter == 'M' ? 1 : 2];
    if (!slot)
        slot = Draw(letter);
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
    const SizeArt& art = ArtFor(size);
    auto pick = [k](const auto& pictures) -> const QImage& {
        return k >= 1 && k <= int(pictures.size()) ? pictures[k - 1] : None();
    };
    switch (list) {
        case PictureList::LeftDays:
            return pick(art.strips[0]);
        case PictureList::BotDays:
            return pick(art.strips[1]);
        case PictureList::RightDays:
            return pick(art.strips[2]);
        case PictureList::Month:
            return pick(art.months);
        case PictureList::Year:
            return pick(art.digits);
    }
    return None();
}

const QImage& Cover(char size, int n) {
    const auto& covers = ArtFor(size).covers;
    return n >= 1 && n <= 3 ? covers[n - 1] : None();
}

const QImage& Decoration(char size, int n) {
    const auto& decorations = ArtFor(size).decorations;
    return n >= 1 && n <= 2 ? decorations[n - 1] : None();
}

const QImage& DayIndicator() {
    static const QImage img = PaintDayIndicator();
    return img;
}

const QImage& PreferencesPicture(char size) {
    return ArtFor(size).preferences;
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
