#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "Limits.h"
#include "masklib/Types.h"

namespace masklib {

struct Picture::Data {
    Kind kind = Kind::Empty;
    QImage image;
    QPoint hotSpot;
    // The picture file; made on first use for pictures made from an image.
    mutable QByteArray file;
    mutable bool fileMade = false;
};

namespace {

constexpr int kEntryBytes = 16;  // one image entry of an icon or cursor directory

std::uint16_t Word(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

void PutWord(QByteArray& b, int at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

QImage Decode(const QByteArray& file, const char* format) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    // The format is known from the file's first bytes: no trial of every image plugin on the
    // contents (which would load them all).
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QByteArray Encode(const QImage& image, const char* format) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        throw Error(
            ErrorCode::InvalidPicture,
            QStringLiteral("The picture could not be stored: %1").arg(writer.errorString()));
    }
    return out;
}

Error BadPicture(const QString& why) {
    return Error(ErrorCode::InvalidPicture, QStringLiteral("Invalid picture: %1").arg(why));
}

std::int32_t Long(const QByteArray& b, int at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Word(b, at)) |
                                     (static_cast<std::uint32_t>(Word(b, at + 2)) << 16));
}

void CheckSize(std::int64_t width, std::int64_t height) {
    if (!WithinBounds(width, height)) {
        throw BadPicture(QStringLiteral("the picture is %1 x %2 pixels; a picture may have %3")
                             .arg(width)
                             .arg(height)
                             .arg(BoundsText()));
    }
}

// The size a picture file declares, checked before it is decoded: decoding allocates the
// whole picture first. An uncompressed bitmap must also hold the pixels it declares.
void CheckDeclared(const QByteArray& file, const char* format) {
    if (qstrcmp(format, "BMP") == 0 && file.size() >= 34 && Long(file, 14) >= 40) {
        const std::int64_t width = Long(file, 18);
        const std::int64_t height = std::abs(static_cast<std::int64_t>(Long(file, 22)));
        CheckSize(width, height);
        const std::uint16_t bits = Word(file, 28);
        const std::int32_t compression = Long(file, 30);
        if (compression == 0 || compression == 3) {  // plain or bit-field pixels
            const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
            const std::int64_t needed =
                static_cast<std::uint32_t>(Long(file, 10)) + rowBytes * height;
            if (file.size() < needed) {
                throw BadPicture(QStringLiteral("the bitmap of %1 x %2 pixels is %3 bytes short")
                                     .arg(width)
                                     .arg(height)
                                     .arg(needed - file.size()));
            }
        }
        // The size Qt's reader reports is the header's: not asked for, since any use of the
        // reader scans the image plugins (see below).
        return;
    }
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize declared = reader.size();
    if (declared.isValid()) {
        CheckSize(declared.width(), declared.height());
    }
}

// A 24-bit bitmap with the 40-byte header and plain pixels, as the design data and Picture's own
// files are, read here: any use of Qt's image reader first scans the image plugin folder and
// reads every plugin's description. The image is what Qt's reader gives for it (RGB32, its
// resolution); nothing for any other bitmap, which Qt's reader reads.
std::optional<QImage> DecodePlainBitmap(const QByteArray& file) {
    constexpr int kStart = 14 + 40;  // file header and bitmap header
    if (file.size() < kStart || Long(file, 14) != 40 || Word(file, 26) != 1 ||
        Word(file, 28) != 24 || Long(file, 30) != 0 /* plain pixels */ ||
        Long(file, 46) != 0 /* no palette */) {
        return std::nullopt;
    }
    const std::int64_t width = Long(file, 18);
    const std::int64_t height = Long(file, 22);
    const std::int64_t rows = std::abs(height);
    const std::uint32_t offset = static_cast<std::uint32_t>(Long(file, 10));
    const std::int64_t rowBytes = (width * 24 + 31) / 32 * 4;
    if (width <= 0 || height == 0 || !WithinBounds(width, rows) || offset < kStart ||
        offset > file.size() || rowBytes * rows > file.size() - offset) {
        return std::nullopt;
    }
    QImage image(static_cast<int>(width), static_cast<int>(rows), QImage::Format_RGB32);
    if (image.isNull()) {
        return std::nullopt;
    }
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(file.constData()) + offset;
    for (int y = 0; y < image.height(); ++y) {
        const std::int64_t stored = height > 0 ? rows - 1 - y : y;  // bottom-up unless negative
        const std::uint8_t* p = pixels + rowBytes * stored;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, p += 3) {
            out[x] = qRgb(p[2], p[1], p[0]);
        }
    }
    image.setDotsPerMeterX(Long(file, 38));
    image.setDotsPerMeterY(Long(file, 42));
    return image;
}

// An icon or cursor file declares the size of its first image in its directory entry, a byte
// a side where 0 stands for 256 (the size Qt's icon reader reports too).
void CheckDeclaredIcon(const QByteArray& file) {
    const auto side = [&](int at) {
        const int v = static_cast<std::uint8_t>(file[at]);
        return v == 0 ? 256 : v;
    };
    CheckSize(side(6), side(6 + 1));
}

std::uint32_t ULong(const QByteArray& b, int at) {
    return static_cast<std::uint32_t>(Long(b, at));
}

// The image of an icon file's first entry, read here when it is a plain device-independent
// bitmap, so that showing a control never loads Qt's icon plugin (which scans the whole image
// plugin folder first). The image is what that plugin gives for the same bytes: a premultiplied
// image; 24- and 32-bit pixels as they are (alpha for 32 bits, the AND mask unused), palette
// pixels opaque where the AND mask is clear and fully transparent where it is set.
//
// Nothing: a layout left to Qt's reader (a PNG image, compressed or bit-field pixels, another
// header, bit count or palette size, sizes that disagree). A null image: the file is too short
// for the pixels it declares.
std::optional<QImage> DecodePlainIcon(const QByteArray& file) {
    constexpr int kEntry = 6;  // the first directory entry
    constexpr int kHeaderBytes = 40;
    const qsizetype size = file.size();
    const std::uint32_t resourceBytes = ULong(file, kEntry + 8);
    const std::uint32_t offset = ULong(file, kEntry + 12);
    if (offset > size || resourceBytes > size - offset || size - offset < kHeaderBytes) {
        return std::nullopt;
    }
    const int at = static_cast<int>(offset);
    const std::int32_t headerWidth = Long(file, at + 4);
    const std::int32_t headerHeight = Long(file, at + 8);
    const int bits = Word(file, at + 14);
    const std::uint32_t colorsUsed = ULong(file, at + 32);
    if (ULong(file, at) != kHeaderBytes || ULong(file, at + 16) != 0 /* plain pixels */) {
        return std::nullopt;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return std::nullopt;
    }
    std::int64_t width = static_cast<std::uint8_t>(file[kEntry]);
    std::int64_t height = static_cast<std::uint8_t>(file[kEntry + 1]);
    if (width == 0) {
        width = headerWidth;
    }
    if (height == 0) {
        height = headerHeight / 2;
    }
    if (width <= 0 || width > 256 || height <= 0 || height > 256 || headerWidth != width ||
        headerHeight != 2 * height) {
        return std::nullopt;
    }
    const int colors = bits <= 8 ? 1 << bits : 0;
    if (colors != 0 && colorsUsed != 0 && colorsUsed != static_cast<std::uint32_t>(colors)) {
        return std::nullopt;
    }
    const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
    const std::int64_t maskRowBytes = (width + 31) / 32 * 4;
    const std::int64_t needed =
        kHeaderBytes + colors * 4 + (rowBytes + (colors != 0 ? maskRowBytes : 0)) * height;
    if (size - offset < needed) {
        return QImage();
    }
    const auto* palette =
        reinterpret_cast<const std::uint8_t*>(file.constData()) + at + kHeaderBytes;
    const std::uint8_t* pixels = palette + colors * 4;
    const std::uint8_t* mask = pixels + rowBytes * height;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);

    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull()) {
        return QImage();
    }
    for (int y = 0; y < h; ++y) {  // rows bottom-up
        const std::uint8_t* row = pixels + rowBytes * (h - 1 - y);
        const std::uint8_t* maskRow = mask + maskRowBytes * (h - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (bits == 32) {
                const std::uint8_t* p = row + 4 * x;
                out[x] = qRgba(p[2], p[1], p[0], p[3]);
                continue;
            }
            if (bits == 24) {
                const std::uint8_t* p = row + 3 * x;
                out[x] = qRgb(p[2], p[1], p[0]);
                continue;
            }
            const int bit = x * bits;
            const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & (colors - 1);
            const std::uint8_t* c = palette + 4 * index;
            const bool cut = (maskRow[x / 8] >> (7 - x % 8)) & 1;
            out[x] = cut ? 0u : qRgb(c[2], c[1], c[0]);
        }
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // Qt's reader leaves the entry's bit count in this text: the image carries it the same way.
    image.setText(QStringLiteral("_q_icoOrigDepth"), QString::number(Word(file, kEntry + 6)));
    return image;
}

}  // namespace

Picture Picture::Empty() {
    return Picture(std::make_shared<const Data>());
}

Picture Picture::FromImage(const QImage& image) {
    if (image.isNull()) {
        return Empty();
    }
    auto d = std::make_shared<Data>();
    d->kind = Kind::Bitmap;
    d->image = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                       : image.convertToFormat(QImage::Format_RGB32);
    return Picture(d);
}

Picture Picture::FromCursor(const QImage& image, QPoint hotSpot) {
    if (image.isNull()) {
        return Empty();
    }
    auto d = std::make_shared<Data>();
    d->kind = Kind::Cursor;
    d->image = image.convertToFormat(QImage::Format_ARGB32);
    d->hotSpot = hotSpot;
    QByteArray file = Encode(d->image, "ICO");
    // An icon file with one image becomes a cursor file: type 2, and the entry's plane and
    // bit-count words hold the hot spot.
    PutWord(file, 2, 2);
    PutWord(file, 6 + 4, static_cast<std::uint16_t>(hotSpot.x()));
    PutWord(file, 6 + 6, static_cast<std::uint16_t>(hotSpot.y()));
    d->file = file;
    d->fileMade = true;
    return Picture(d);
}

Picture Picture::FromFile(const QByteArray& file) {
    if (file.isEmpty()) {
        return Empty();
    }
    auto d = std::make_shared<Data>();
    d->file = file;
    d->fileMade = true;
    if (file.startsWith("BM")) {
        d->kind = Kind::Bitmap;
        CheckDeclared(file, "BMP");
        std::optional<QImage> plain = DecodePlainBitmap(file);
        d->image = plain ? *std::move(plain) : Decode(file, "BMP");
    } else if (file.size() >= 6 + kEntryBytes && Word(file, 0) == 0 &&
               (Word(file, 2) == 1 || Word(file, 2) == 2) && Word(file, 4) >= 1) {
        QByteArray icon = file;
        if (Word(file, 2) == 2) {
            d->kind = Kind::Cursor;
            d->hotSpot = QPoint(Word(file, 6 + 4), Word(file, 6 + 6));
            const int count = Word(file, 4);
            PutWord(icon, 2, 1);
            for (int i = 0; i < count && 6 + (i + 1) * kEntryBytes <= icon.size(); ++i) {
                PutWord(icon, 6 + i * kEntryBytes + 4, 1);  // planes
                PutWord(icon, 6 + i * kEntryBytes + 6, 0);  // bit count: from the image header
            }
        } else {
            d->kind = Kind::Icon;
        }
        CheckDeclaredIcon(icon);
        std::optional<QImage> plain = DecodePlainIcon(icon);
        d->image = plain ? *std::move(plain) : Decode(icon, "ICO");
    } else {
        throw BadPicture(QStringLiteral("not a bitmap, icon or cursor file"));
    }
    if (d->image.isNull()) {
        throw BadPicture(QStringLiteral("the picture file is damaged"));
    }
    CheckSize(d->image.width(), d->image.height());
    return Picture(d);
}

Picture::Kind Picture::GetKind() const {
    return d_ ? d_->kind : Kind::Nothing;
}

std::uintptr_t Picture::Handle() const {
    if (!d_ || d_->kind == Kind::Empty) {
        return 0;
    }
    return reinterpret_cast<std::uintptr_t>(d_.get());
}

const QImage& Picture::Image() const {
    static const QImage none;
    return d_ ? d_->image : none;
}

QPoint Picture::HotSpot() const {
    return d_ ? d_->hotSpot : QPoint();
}

std::int32_t Picture::WidthHiMetric() const {
    return PixelsToHiMetric(Image().width());
}

std::int32_t Picture::HeightHiMetric() const {
    return PixelsToHiMetric(Image().height());
}

QByteArray Picture::File() const {
    if (!d_ || d_->kind == Kind::Empty) {
        return QByteArray();
    }
    if (!d_->fileMade) {
        d_->file = Encode(d_->image.convertToFormat(QImage::Format_RGB32), "BMP");
        d_->fileMade = true;
    }
    return d_->file;
}

bool Picture::SameAs(const Picture& other) const {
    if (GetKind() != other.GetKind()) {
        return false;
    }
    return d_ == other.d_ || File() == other.File();
}

std::int32_t PixelsToHiMetric(int pixels) {
    return static_cast<std::int32_t>(std::lround(pixels * 2540.0 / 96.0));
}

}  // namespace masklib
