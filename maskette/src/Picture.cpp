#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>
#include <cstdlib>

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
        d->image = Decode(file, "BMP");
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
        CheckDeclared(icon, "ICO");
        d->image = Decode(icon, "ICO");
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
