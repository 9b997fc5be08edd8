// The calendar windows' design data, as the build ships it: the stored property sets of their
// Maskette instances hold the designed settings, and load into controls of the designed size
// that show their pictures with the mask colour see-through.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "masklib/Maskette.h"
#include "masklib/PropertySet.h"
#include "masklib/Surface.h"

using namespace masklib;

namespace {

class DesignData : public ::testing::Test {
  protected:
    // Creates one QGuiApplication per process, and only when none exists; the statics keep argc,
    // argv and the application alive for as long as Qt may use them.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "brindle_qt_tests";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }
};

// Gives an empty array when the file cannot be opened, so later checks fail instead of the test
// throwing.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Shipped {
    const char* file;
    QSize size;  // pixels
    Colour maskColor;
    bool stretch;
    QSize extent;  // HiMetric
    std::int16_t pointer;
    bool cursorIcon;
};

// Extents follow from pixels at 96 per inch: 138 px × 2540 / 96 = 3651.25 gives 3651 HiMetric, and
// 29 px gives 767.
const Shipped kShipped[] = {
    {"LargeForm.TransPictureCtl1", {138, 29}, 0xB9B9B9, false, {3651, 767}, 99, true},
    {"LargeForm.ImgDayIndicator", {38, 40}, 0xBDBDBD, false, {1005, 1058}, 0, false},
    {"LargeForm.ImgYearPos0", {42, 45}, 0xC1C1C1, false, {1111, 1191}, 99, true},
    {"LargeForm.ImgYearPos3", {42, 45}, 0xC1C1C1, false, {1111, 1191}, 99, true},
    {"MediumForm.TransPictureCtl1", {90, 19}, 0xB9B9B9, false, {2381, 503}, 99, true},
    {"MediumForm.ImgDayIndicator", {24, 26}, 0xBDBDBD, true, {635, 688}, 0, true},
    {"MediumForm.ImgYearPos1", {27, 29}, 0xC1C1C1, false, {714, 767}, 99, true},
    {"SmallForm.TransPictureCtl1", {69, 15}, 0xB9B9B9, false, {1826, 397}, 99, true},
    {"SmallForm.ImgDayIndicator", {20, 19}, 0xBDBDBD, true, {529, 503}, 0, false},
    {"SmallForm.ImgYearPos2", {20, 22}, 0xC1C1C1, false, {529, 582}, 99, true},
};

QString DesignFile(const char* name) {
    return QDir(QStringLiteral(BRINDLE_DESIGN_DIR)).filePath(QString::fromLatin1(name) + ".ctl");
}

// A surface with no window: what the control would show, without a display.
class PlainSurface : public Surface {};

}  // namespace

TEST_F(DesignData, HoldsTheShippedSettings) {
    // The directory holds 18 stored instances; the table above checks ten of them.
    EXPECT_EQ(QDir(QStringLiteral(BRINDLE_DESIGN_DIR)).entryList({"*.ctl"}).size(), 18);
    for (const Shipped& s : kShipped) {
        SCOPED_TRACE(s.file);
        const PropertySet set = PropertySet::FromBytes(ReadAll(DesignFile(s.file)));
        EXPECT_EQ(ToInt32(set.Read("_extentx", 0)), s.extent.width());
        EXPECT_EQ(ToInt32(set.Read("_extenty", 0)), s.extent.height());
        EXPECT_EQ(static_cast<Colour>(ToInt32(set.Read("MaskColor", 0))), s.maskColor);
        EXPECT_EQ(ToBool(set.Read("Stretch", Boolean{})), s.stretch);
        EXPECT_TRUE(ToBool(set.Read("Transparent", Boolean{})));
        EXPECT_EQ(ToInt16(set.Read("MousePointer", std::int16_t{0})), s.pointer);
        EXPECT_EQ(ToPicture(set.Read("MouseIcon", Object{})).GetKind() == Picture::Kind::Cursor,
                  s.cursorIcon);
        EXPECT_EQ(ToInt16(set.Read("ScaleMode", std::int16_t{1})), 0);
        EXPECT_EQ(ToString(set.Read("FontName", QString())), "MS Sans Serif");
        EXPECT_EQ(ToFloat(set.Read("FontSize", 0.0f)), 8.25f);
        const QByteArray bmp = ToPicture(set.Read("Picture", Object{})).File();
        // A BMP file starts with "BM"; byte 28 is the bits-per-pixel field, after the 14-byte file
        // header and 14 bytes into the info header.
        ASSERT_TRUE(bmp.startsWith("BM"));
        EXPECT_EQ(bmp.at(28), 24) << "24-bit BMP";
    }
}

TEST_F(DesignData, EachInstanceLoadsAtItsSizeWithItsSeeThroughPixels) {
    for (const Shipped& s : kShipped) {
        SCOPED_TRACE(s.file);
        const QByteArray stored = ReadAll(DesignFile(s.file));
        PlainSurface surface;
        Maskette control(surface);
        LoadControl(control, stored);
        const QImage shown = surface.Render();
        ASSERT_EQ(shown.size(), s.size);
        const QImage source = control.Picture().Image();
        const QRgb mask = ToRgb(s.maskColor) & 0xFFFFFF;
        int seeThrough = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb px = shown.pixel(x, y);
                seeThrough += qAlpha(px) == 0;
                // Every pixel must be fully see-through or fully solid, never partly blended.
                ASSERT_TRUE(qAlpha(px) == 0 || qAlpha(px) == 255) << x << "," << y;
                // Only unstretched pictures are compared pixel for pixel, because then each shown
                // pixel is the source pixel at the same place.
                if (!s.stretch) {
                    const bool masked = (source.pixel(x, y) & 0xFFFFFF) == mask;
                    ASSERT_EQ(qAlpha(px) == 0, masked) << x << "," << y;
                    if (!masked) {
                        ASSERT_EQ(px, source.pixel(x, y) | 0xFF000000) << x << "," << y;
                    }
                }
            }
        }
        // At least one pixel must be see-through, and not all of them, so the mask takes effect
        // without blanking the picture.
        EXPECT_GT(seeThrough, 0);
        EXPECT_LT(seeThrough, shown.width() * shown.height());
        // Loading and saving changes nothing.
        EXPECT_EQ(SaveControl(control).ToBytes(), stored);
    }
}
