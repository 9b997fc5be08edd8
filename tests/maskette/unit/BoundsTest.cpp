// Stored sets that ask for more than any screen can show are refused before anything is
// allocated for them: the control's extents, and the pictures' declared sizes.

#include <gtest/gtest.h>

#include <QFile>
#include <QLoggingCategory>
#include <QtEndian>
#include <cmath>
#include <set>

#include "Support.h"

using namespace masklib;
using masklib_test::FakeSurface;

namespace {

std::int32_t HiMetric(int pixels) {
    return static_cast<std::int32_t>(std::lround(pixels * 2540.0 / 96.0));
}

// The error of loading `set` into a fresh control on `surface`; none: an empty message.
std::string LoadError(FakeSurface& surface, const QByteArray& set, ErrorCode* code = nullptr) {
    Maskette control(surface);
    try {
        LoadControl(control, set);
    } catch (const Error& e) {
        if (code) {
            *code = e.Code();
        }
        return e.what();
    }
    return {};
}

// A 24-bit BMP file that declares `w` x `h` pixels and holds `dataBytes` bytes of pixels.
QByteArray Bmp(std::int32_t w, std::int32_t h, qsizetype dataBytes) {
    QByteArray b(54, '\0');
    const auto put32 = [&](int at, std::uint32_t v) { qToLittleEndian(v, b.data() + at); };
    const auto put16 = [&](int at, std::uint16_t v) { qToLittleEndian(v, b.data() + at); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(54 + dataBytes));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    b.append(QByteArray(dataBytes, '\x7F'));
    return b;
}

qsizetype RowBytes(std::int32_t w) {
    return ((static_cast<qsizetype>(w) * 24 + 31) / 32) * 4;
}

// An icon or cursor file of one `w` x `h` image of `bits` bits.
QByteArray Icon(int type, int w, int h, int bits) {
    return masklib_test::IconFile(type, {masklib_test::IconBitmap{w, h, bits}.Bytes()});
}

// A 4 x 4 icon whose directory entry places its image at `offset`.
QByteArray IconAt(std::uint32_t offset) {
    QByteArray file = Icon(1, 4, 4, 8);
    qToLittleEndian(offset, file.data() + 6 + 12);
    return file;
}

// A set with one picture entry whose picture file is `file`.
QByteArray SetWithPicture(const char* name, const QByteArray& file) {
    masklib_test::EnsureApp();
    PropertySet set;
    set.Add(name, Object{Picture::FromImage(masklib_test::Solid(2, 2, 0xFF000000))});
    QByteArray bytes = set.ToBytes();
    const qsizetype stream = 8 + 12 + 2 * qstrlen(name) + 16;  // the picture stream
    const auto length = static_cast<std::uint32_t>(file.size());
    QByteArray out = bytes.left(stream + 4);
    out.append(reinterpret_cast<const char*>(&length), 4);  // (a little-endian machine)
    out.append(file);
    while (out.size() % 4 != 0) {
        out.append('\0');
    }
    qToLittleEndian(static_cast<std::uint32_t>(out.size()), out.data() + 4);
    return out;
}

}  // namespace

TEST(Bounds, ExtentsLargerThanAnyScreenAreRefusedBeforeTheControlIsSized) {
    masklib_test::EnsureApp();
    struct Row {
        const char* what;
        std::int32_t x, y;  // HiMetric
        const char* named;  // empty: accepted
    };
    const Row rows[] = {
        {"the old limit of 10,000,000 HiMetric", 10'000'000, 100, "_extentx"},
        {"one pixel past the side", HiMetric(40), HiMetric(16385), "_extenty"},
        {"sides within, area past", HiMetric(8192), HiMetric(8192), "_extentx"},
        {"negative", -5, 100, "_extentx"},
        {"the longest side", HiMetric(16384), HiMetric(1), ""},
        {"the largest area", HiMetric(8192), HiMetric(4096), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PropertySet set;
        set.Add("_extentx", row.x);
        set.Add("_extenty", row.y);
        set.Add("Transparent", Boolean{true});
        FakeSurface surface;
        ErrorCode code{};
        const std::string error = LoadError(surface, set.ToBytes(), &code);
        if (*row.named == '\0') {
            EXPECT_EQ(error, "");
            EXPECT_EQ(surface.PixelWidth(), std::lround(row.x * 96.0 / 2540.0));
            continue;
        }
        EXPECT_EQ(code, ErrorCode::BadPropertySet);
        EXPECT_NE(error.find(row.named), std::string::npos) << error;
        EXPECT_EQ(surface.PixelWidth(), 121) << "not resized";
        EXPECT_EQ(surface.PixelHeight(), 113) << "not resized";
    }
}

TEST(Bounds, PicturesAreMeasuredByTheirHeadersBeforeDecoding) {
    masklib_test::EnsureApp();
    struct Row {
        const char* what;
        const char* entry;
        QByteArray file;
        const char* phrase;  // empty: accepted
    };
    const Row rows[] = {
        {"wider than any screen", "Picture", Bmp(20000, 1, RowBytes(20000)), "20000 x 1"},
        {"a cursor icon too", "MouseIcon", Bmp(1, 17000, RowBytes(1) * 17000), "1 x 17000"},
        {"larger in area", "Picture", Bmp(6000, 6000, 0), "6000 x 6000"},
        {"top-down, larger in area", "Picture", Bmp(6000, -6000, 0), "6000 x 6000"},
        {"short of its pixels", "Picture", Bmp(3000, 3000, 100), "short"},
        {"within the bounds", "Picture", Bmp(300, 2, RowBytes(300) * 2), ""},
        {"an icon short of its pixels", "Picture", Icon(1, 16, 16, 8).left(300), "damaged"},
        {"a cursor short of its mask", "MouseIcon", Icon(2, 9, 9, 4).chopped(1), "damaged"},
        {"an icon whose image lies past its end", "Picture", IconAt(1 << 20), "damaged"},
        {"an icon of 256 x 256 (size bytes 0)", "Picture", Icon(1, 256, 256, 1), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QByteArray set = SetWithPicture(row.entry, row.file);
        try {
            const PropertySet read = PropertySet::FromBytes(set);
            EXPECT_EQ(*row.phrase, '\0') << "accepted";
        } catch (const Error& e) {
            EXPECT_NE(*row.phrase, '\0') << e.what();
            EXPECT_EQ(e.Code(), ErrorCode::BadPropertySet);
            const std::string what = e.what();
            EXPECT_NE(what.find(row.phrase), std::string::npos) << what;
            EXPECT_NE(what.find(QString::fromLatin1(row.entry).toLower().toStdString()),
                      std::string::npos)
                << what;
        }
    }
}

TEST(Bounds, TheShapeOfTheLargestControlIsBuiltQuickly) {
    masklib_test::EnsureApp();
    // A see-through control at the largest area, its picture stretched over it: the shape and
    // the shown pixels take one pass over the pixels each.
    PropertySet set;
    set.Add("_extentx", HiMetric(8192));
    set.Add("_extenty", HiMetric(4096));
    set.Add("Stretch", Boolean{true});
    set.Add("MaskColor", std::int32_t{0x0000FF});
    set.Add("Picture", Object{Picture::FromImage(masklib_test::Quadrants(8, 8))});
    set.Add("Transparent", Boolean{true});
    FakeSurface surface;
    Maskette control(surface);
    LoadControl(control, set);
    const QImage bits = surface.ShapeBits();
    ASSERT_EQ(bits.size(), QSize(8192, 4096));
    // Red (the mask colour) is the top-left quadrant.
    EXPECT_EQ(bits.pixelIndex(10, 10), 0);
    EXPECT_EQ(bits.pixelIndex(8000, 10), 1);
    EXPECT_EQ(bits.pixelIndex(10, 4000), 1);
    const QImage shown = surface.Render();
    EXPECT_EQ(qAlpha(shown.pixel(10, 10)), 0);
    EXPECT_EQ(shown.pixel(8000, 4000), 0xFF808080u);
}

// A bitmap is read without trying an image plugin on it (each one tried is loaded into the
// program, the JPEG one with its library, on every start).
TEST(Bounds, ABitmapIsReadWithoutTryingTheImagePlugins) {
    masklib_test::EnsureApp();
    const Picture read = Picture::FromFile(Bmp(3, 2, RowBytes(3) * 2));
    ASSERT_EQ(read.GetKind(), Picture::Kind::Bitmap);
    EXPECT_EQ(read.Image().size(), QSize(3, 2));
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char* plugin : {"libqjpeg", "libqgif"})
        EXPECT_FALSE(mapped.contains(plugin)) << plugin << " was loaded to read a bitmap";
}

// Nor is one loaded for an icon or cursor file: Masklib reads the usual layouts itself (Qt's
// icon reader is a plugin, and finding it scans the whole image plugin folder).
TEST(Bounds, AControlWithACursorIsLoadedWithoutAnImagePlugin) {
    masklib_test::EnsureApp();
    const auto mappedPlugins = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
        std::set<std::string> plugins;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            if (line.contains("/imageformats/")) {
                plugins.insert(line.mid(line.lastIndexOf('/') + 1).toStdString());
            }
        }
        std::string names;
        for (const std::string& name : plugins) {
            names += (names.empty() ? "" : ", ") + name;
        }
        return names;
    };
    if (!mappedPlugins().empty()) {
        GTEST_SKIP() << "an earlier test in this process loaded " << mappedPlugins();
    }
    const QByteArray cursor =
        masklib_test::IconFile(2, {masklib_test::IconBitmap{32, 32, 32, 3}.Bytes()}, {4, 6});
    PropertySet set;  // (a picture made from an image would be written through Qt's writer)
    set.Add("MouseIcon", Object{Picture::FromFile(cursor)});
    FakeSurface surface;
    Maskette control(surface);
    LoadControl(control, set.ToBytes());
    EXPECT_EQ(control.MouseIcon().GetKind(), Picture::Kind::Cursor);
    EXPECT_EQ(control.MouseIcon().Image().size(), QSize(32, 32));
    EXPECT_EQ(control.MouseIcon().HotSpot(), QPoint(4, 6));
    EXPECT_EQ(mappedPlugins(), "");
}

// Nor is the image plugin folder looked at when a control with a bitmap and a cursor is loaded:
// the first use of one of Qt's image readers reads the description of every image plugin.
TEST(Bounds, AControlWithABitmapAndACursorIsLoadedWithoutLookingForImagePlugins) {
    masklib_test::EnsureApp();
    static QStringList looked;
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.factoryloader.debug=true"));
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (message.contains(QLatin1String("imageformats"))) {
                looked.append(message);
            }
        });
    PropertySet set;
    set.Add("Picture", Object{Picture::FromFile(Bmp(5, 3, RowBytes(5) * 3))});
    set.Add("MouseIcon", Object{Picture::FromFile(masklib_test::IconFile(
                             2, {masklib_test::IconBitmap{32, 32, 32, 3}.Bytes()}, {4, 6}))});
    FakeSurface surface;
    Maskette control(surface);
    LoadControl(control, set.ToBytes());
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(control.Picture().Image().size(), QSize(5, 3));
    EXPECT_EQ(control.MouseIcon().Image().size(), QSize(32, 32));
    EXPECT_EQ(looked.join(QLatin1Char('\n')).toStdString(), "");
}
