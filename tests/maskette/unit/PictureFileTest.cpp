// Icon, cursor and plain bitmap files are read by Masklib itself: the picture equals what Qt's
// readers give for the same bytes, pixel for pixel, in the same format and resolution.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <random>

#include "Support.h"
#include "masklib/Types.h"

using namespace masklib;
using masklib_test::IconBitmap;
using masklib_test::IconFile;

namespace {

// What Qt's icon reader makes of `file`; a cursor is read as the icon it is otherwise (its
// entries' hot-spot words as planes 1 and no bit count).
QImage QtReads(QByteArray file, const char* format = "ICO") {
    if (qstrcmp(format, "ICO") == 0 &&
        qFromLittleEndian<std::uint16_t>(file.constData() + 2) == 2) {
        qToLittleEndian(std::uint16_t{1}, file.data() + 2);
        const int count = qFromLittleEndian<std::uint16_t>(file.constData() + 4);
        for (int i = 0; i < count && 6 + 16 * (i + 1) <= file.size(); ++i) {
            qToLittleEndian(std::uint16_t{1}, file.data() + 6 + 16 * i + 4);
            qToLittleEndian(std::uint16_t{0}, file.data() + 6 + 16 * i + 6);
        }
    }
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The same image as `expected`: format, pixels, resolution and texts.
void ExpectSame(const QImage& image, const QImage& expected) {
    EXPECT_EQ(image.format(), expected.format());
    EXPECT_EQ(image.size(), expected.size());
    EXPECT_TRUE(image == expected);
    EXPECT_EQ(image.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(image.dotsPerMeterY(), expected.dotsPerMeterY());
    EXPECT_EQ(image.text(), expected.text());
}

QByteArray Png(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "PNG").write(image);
    return out;
}

// A 32-bit image whose entry's size bytes disagree with its header.
QByteArray Mismatched() {
    QByteArray file = IconFile(1, {IconBitmap{6, 5, 32, 11}.Bytes()});
    file[6] = 4;
    return file;
}

QByteArray WithPng() {
    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(0x80FF4020);
    image.setPixel(1, 2, 0xFF00FF00);
    QByteArray file = IconFile(1, {Png(image)});
    file[6] = 5;
    file[7] = 3;
    return file;
}

}  // namespace

TEST(Icon, FilesDecodeAsQtsIconReaderDoes) {
    masklib_test::EnsureApp();
    struct Row {
        const char* what;
        QByteArray file;
        int cut;  // pixels made fully transparent (-1: not checked)
    };
    const Row rows[] = {
        {"1 bit, 5 wide (padded rows)", IconFile(1, {IconBitmap{5, 4, 1, 1}.Bytes()}), -1},
        {"4 bits, 3 wide", IconFile(1, {IconBitmap{3, 5, 4, 2}.Bytes()}), -1},
        {"8 bits, 7 wide", IconFile(1, {IconBitmap{7, 3, 8, 3}.Bytes()}), -1},
        {"8 bits, 40 wide (two mask words a row)", IconFile(1, {IconBitmap{40, 2, 8, 4}.Bytes()}),
         -1},
        {"24 bits, 5 wide", IconFile(1, {IconBitmap{5, 3, 24, 5}.Bytes()}), 0},
        {"32 bits with alpha", IconFile(1, {IconBitmap{6, 4, 32, 6}.Bytes()}), -1},
        {"32 bits, every alpha 0", IconFile(1, {IconBitmap{4, 4, 32, 7, true}.Bytes()}), 16},
        {"32 x 32 cursor of 32 bits",
         IconFile(2, {IconBitmap{32, 32, 32, 8}.Bytes()}, QPoint(5, 9)), -1},
        {"cursor of 1 bit", IconFile(2, {IconBitmap{16, 16, 1, 9}.Bytes()}, QPoint(15, 0)), -1},
        {"256 wide (size byte 0)", IconFile(1, {IconBitmap{256, 2, 4, 10}.Bytes()}), -1},
        {"two images: the first entry's",
         IconFile(1, {IconBitmap{3, 2, 8, 12}.Bytes(), IconBitmap{16, 16, 32, 13}.Bytes()}), -1},
        {"two images, the first one larger",
         IconFile(1, {IconBitmap{16, 16, 32, 14}.Bytes(), IconBitmap{3, 2, 8, 15}.Bytes()}), -1},
        // Layouts left to Qt's reader.
        {"a PNG image inside", WithPng(), -1},
        {"bit-field pixels", IconFile(1, {IconBitmap{4, 2, 32, 16, false, 3}.Bytes()}), -1},
        {"entry and header disagree", Mismatched(), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QImage expected = QtReads(row.file);
        ASSERT_FALSE(expected.isNull());
        const Picture read = Picture::FromFile(row.file);
        const QImage& image = read.Image();
        ExpectSame(image, expected);
        if (row.cut >= 0) {
            int transparent = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    transparent += image.pixel(x, y) == 0u;
                }
            }
            EXPECT_EQ(transparent, row.cut);
        }
    }
}

// The AND mask makes a palette image's pixels transparent: a 1-bit cursor whose mask cuts its
// left column, with its hot spot.
TEST(Icon, TheMaskCutsPaletteImagesAndACursorKeepsItsHotSpot) {
    masklib_test::EnsureApp();
    QByteArray dib = IconBitmap{3, 2, 1, 1}.Bytes();
    const char palette[8] = {0, 0, 0, 0, '\x30', '\x20', '\x10', 0};  // black, 0x102030
    dib.replace(40, 8, palette, 8);
    for (int row = 0; row < 2; ++row) {
        dib[48 + 4 * row] = '\x40';      // pixels: 0 1 0
        dib[48 + 8 + 4 * row] = '\x80';  // mask: the first column
    }
    const QByteArray file = IconFile(2, {dib}, QPoint(2, 1));
    const Picture read = Picture::FromFile(file);
    ASSERT_EQ(read.GetKind(), Picture::Kind::Cursor);
    EXPECT_EQ(read.HotSpot(), QPoint(2, 1));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(read.Image().pixel(0, y), 0u);
        EXPECT_EQ(read.Image().pixel(1, y), 0xFF102030u);
        EXPECT_EQ(read.Image().pixel(2, y), 0xFF000000u);
    }
    EXPECT_TRUE(read.Image() == QtReads(file));
}

// Files damaged or odd in every field the reading depends on (sizes, bit counts, palette
// sizes, header sizes, compression, offsets, lengths, cuts, stray bytes) give what Qt's reader
// gives: the same image, or the error where it reads none. None is read past its end (the
// sanitised run checks that).
TEST(Icon, DamagedAndOddFilesGiveWhatQtsReaderGives) {
    masklib_test::EnsureApp();
    // Qt's reader warns of every seek past the end.
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    std::mt19937 random(19);
    const auto below = [&](std::uint32_t n) { return static_cast<int>(random() % n); };
    const auto put16 = [](QByteArray& b, int at, int v) {
        qToLittleEndian(static_cast<std::uint16_t>(v), b.data() + at);
    };
    const auto put32 = [](QByteArray& b, int at, std::uint32_t v) {
        qToLittleEndian(v, b.data() + at);
    };
    int images = 0;
    int errors = 0;
    for (int i = 0; i < 3000; ++i) {
        IconBitmap bitmap;
        const int bitCounts[] = {1, 4, 8, 24, 32, 32, 0, 2, 16};
        bitmap.bits = bitCounts[below(below(4) != 0 ? 6 : 9)];
        bitmap.width = 1 + (below(5) != 0 ? below(40) : below(300));
        bitmap.height = 1 + (below(5) != 0 ? below(40) : below(300));
        bitmap.seed = random();
        bitmap.noAlpha = below(3) == 0;
        bitmap.compression = below(10) == 0 ? below(4) : 0;
        QByteArray dib = bitmap.Bytes();
        if (below(8) == 0) {
            put32(dib, 0, below(3) != 0 ? 108 : below(200));  // header size
        }
        if (below(8) == 0) {
            put32(dib, 32, below(300));  // colours used
        }
        if (below(10) == 0) {
            put32(dib, 4, below(600) - 300);
        }
        if (below(10) == 0) {
            put32(dib, 8, below(600) - 300);
        }
        std::vector<QByteArray> parts{dib};
        if (below(4) == 0) {
            parts.push_back(
                IconBitmap{1 + below(20), 1 + below(20), 32, static_cast<std::uint32_t>(random())}
                    .Bytes());
        }
        if (below(3) == 0) {
            std::swap(parts.front(), parts.back());
        }
        QByteArray file = IconFile(1 + below(2), parts, QPoint(below(40), below(40)));
        if (below(6) == 0) {
            file[6] = static_cast<char>(below(256));
        }
        if (below(6) == 0) {
            file[7] = static_cast<char>(below(256));
        }
        if (below(8) == 0) {
            put16(file, 6 + 6, below(40));  // the entry's bit count
        }
        if (below(8) == 0) {
            put32(file, 6 + 8, below(3) != 0 ? file.size() + below(50) - 25 : random());
        }
        if (below(10) == 0) {
            put32(file, 6 + 12, below(3) != 0 ? below(file.size() + 10) : random());
        }
        if (below(4) == 0) {
            file.truncate(22 + below(file.size() - 22));
        }
        if (below(30) == 0) {
            for (int k = 0; k < 5; ++k) {
                file[below(file.size())] = static_cast<char>(random());
            }
        }
        if (file[0] != 0 || file[1] != 0 || (file[2] != 1 && file[2] != 2) || file[3] != 0 ||
            (file[4] == 0 && file[5] == 0)) {
            continue;  // not an icon or cursor file
        }
        SCOPED_TRACE(file.left(64).toHex().toStdString());
        const QImage expected = QtReads(file);
        try {
            const QImage image = Picture::FromFile(file).Image();
            ASSERT_FALSE(expected.isNull()) << "read " << image.width() << " x " << image.height();
            ASSERT_TRUE(image == expected);
            ExpectSame(image, expected);
            ++images;
        } catch (const Error& e) {
            ASSERT_TRUE(expected.isNull()) << e.what();
            EXPECT_EQ(e.Code(), ErrorCode::InvalidPicture);
            EXPECT_STREQ(e.what(), "Invalid picture: the picture file is damaged");
            ++errors;
        }
    }
    qInstallMessageHandler(before);
    EXPECT_GT(images, 600);
    EXPECT_GT(errors, 600);
}

// Bitmaps of every layout, damaged ones too: where Masklib reads one, the image is Qt's; the
// others are still refused by their declared size or read by Qt's reader.
TEST(Bitmap, FilesDecodeAsQtsBitmapReaderDoes) {
    masklib_test::EnsureApp();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    std::mt19937 random(5);
    const auto below = [&](std::uint32_t n) { return static_cast<int>(random() % n); };
    const auto put32 = [](QByteArray& b, int at, std::int64_t v) {
        qToLittleEndian(static_cast<std::uint32_t>(v), b.data() + at);
    };
    int read = 0;
    for (int i = 0; i < 1500; ++i) {
        const int bitCounts[] = {24, 24, 24, 1, 4, 8, 16, 32};
        const int bits = bitCounts[below(8)];
        const int width = 1 + below(below(4) != 0 ? 40 : 400);
        const int height = (1 + below(40)) * (below(4) == 0 ? -1 : 1);
        const int colors = bits <= 8 ? 1 << bits : 0;
        const qsizetype rowBytes = (qsizetype{width} * bits + 31) / 32 * 4;
        QByteArray file(54, '\0');
        file[0] = 'B';
        file[1] = 'M';
        put32(file, 10, 54 + 4 * colors);
        put32(file, 14, 40);
        put32(file, 18, width);
        put32(file, 22, height);
        qToLittleEndian(std::uint16_t{1}, file.data() + 26);
        qToLittleEndian(static_cast<std::uint16_t>(bits), file.data() + 28);
        put32(file, 38, below(3) == 0 ? 0 : below(20000) - 1000);
        put32(file, 42, below(3) == 0 ? 0 : below(20000) - 1000);
        const qsizetype data = 4 * colors + rowBytes * std::abs(height) + below(8);
        for (qsizetype k = 0; k < data; ++k) {
            file.append(static_cast<char>(random()));
        }
        put32(file, 2, file.size());
        switch (below(12)) {  // one field damaged or odd
            case 0:
                put32(file, 10, below(3) == 0 ? below(60) : file.size() + below(9) - 4);
                break;
            case 1:
                put32(file, 30, below(4));
                break;  // compression
            case 2:
                put32(file, 46, below(300));
                break;  // colours used
            case 3:
                put32(file, 14, below(2) == 0 ? 12 : 108);
                break;  // header size
            case 4:
                qToLittleEndian(std::uint16_t(below(3)), file.data() + 26);
                break;  // planes
            case 5:
                put32(file, 18, below(2) == 0 ? 0 : -width);
                break;
            case 6:
                file.truncate(below(file.size()));
                break;
            case 7:
                put32(file, 22, 0);
                break;
            default:
                break;
        }
        if (!file.startsWith("BM")) {
            continue;
        }
        SCOPED_TRACE(file.left(54).toHex().toStdString());
        const QImage expected = QtReads(file, "BMP");
        if (!(QtReads(file, "BMP") == expected)) {
            continue;  // damaged so that Qt's reader leaves pixels unset
        }
        try {
            const QImage image = Picture::FromFile(file).Image();
            ASSERT_FALSE(expected.isNull());
            ASSERT_TRUE(image == expected);
            ExpectSame(image, expected);
            ++read;
        } catch (const Error& e) {
            const std::string what = e.what();
            EXPECT_TRUE(expected.isNull() || what.find("short") != std::string::npos) << what;
        }
    }
    qInstallMessageHandler(before);
    EXPECT_GT(read, 500);
}
