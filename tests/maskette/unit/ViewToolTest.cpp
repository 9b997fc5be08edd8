// maskette-view on the calendar windows' design data, as a person would use it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Support.h"

using namespace masklib;

namespace {

struct ViewRun {
    int code;
    QString out;
    QString err;
};

ViewRun View(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MASKETTE_VIEW), args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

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

}  // namespace

TEST(ViewTool, DesignDataHoldsTheShippedSettings) {
    masklib_test::EnsureApp();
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
        ASSERT_TRUE(bmp.startsWith("BM"));
        EXPECT_EQ(bmp.at(28), 24) << "24-bit BMP";
    }
}

TEST(ViewTool, PngShowsEachShippedInstanceAtItsSizeWithItsSeeThroughPixels) {
    masklib_test::EnsureApp();
    QTemporaryDir dir;
    for (const Shipped& s : kShipped) {
        SCOPED_TRACE(s.file);
        const QString png = dir.filePath(QString::fromLatin1(s.file) + ".png");
        const ViewRun run = View({"--png", png, DesignFile(s.file)});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const QImage shown = QImage(png).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), s.size);
        const PropertySet set = PropertySet::FromBytes(ReadAll(DesignFile(s.file)));
        const QImage source = ToPicture(set.Read("Picture", Object{})).Image();
        const QRgb mask = ToRgb(s.maskColor) & 0xFFFFFF;
        int seeThrough = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb px = shown.pixel(x, y);
                seeThrough += qAlpha(px) == 0;
                ASSERT_TRUE(qAlpha(px) == 0 || qAlpha(px) == 255) << x << "," << y;
                if (!s.stretch) {
                    const bool masked = (source.pixel(x, y) & 0xFFFFFF) == mask;
                    ASSERT_EQ(qAlpha(px) == 0, masked) << x << "," << y << std::hex << " shown "
                                                       << px << " source " << source.pixel(x, y);
                    if (!masked) {
                        ASSERT_EQ(px, source.pixel(x, y) | 0xFF000000) << x << "," << y;
                    }
                }
            }
        }
        EXPECT_GT(seeThrough, 0);
        EXPECT_LT(seeThrough, shown.width() * shown.height());
    }
}

TEST(ViewTool, SaveWritesTheEntriesInWritePropertiesOrder) {
    QTemporaryDir dir;
    const QStringList order = {
        "_extentx",    "_extenty",    "maskcolor",   "picture",      "stretch",
        "enabled",     "font",        "mouseicon",   "mousepointer", "tooltiptext",
        "transparent", "appearance",  "currentx",    "currenty",     "scaletop",
        "scalewidth",  "scalemode",   "scaleheight", "scaleleft",    "forecolor",
        "fontbold",    "fontitalic",  "fontname",    "fontsize",     "fontstrikethru",
        "drawmode",    "drawstyle",   "drawwidth",   "fillcolor",    "fillstyle",
        "borderwidth", "bordercolor", "borderstyle"};
    for (const Shipped& s : kShipped) {
        SCOPED_TRACE(s.file);
        const QString out = dir.filePath("saved.ctl");
        const ViewRun run = View({"--save", out, DesignFile(s.file)});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const PropertySet saved = PropertySet::FromBytes(ReadAll(out));
        qsizetype last = -1;
        for (const auto& e : saved.Entries()) {
            const qsizetype at = order.indexOf(e.Name);
            EXPECT_GT(at, last) << e.Name.toStdString();
            last = at;
        }
        EXPECT_EQ(saved.Entries().front().Name, "_extentx");
        EXPECT_EQ(ReadAll(out), ReadAll(DesignFile(s.file)))
            << "loading and saving changes nothing";
    }
}

TEST(ViewTool, DumpListsEntriesAndDamagedInputIsReported) {
    const ViewRun dump = View({"--dump", DesignFile("LargeForm.ImgYearPos0")});
    ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
    EXPECT_TRUE(dump.out.contains("maskcolor      = 12698049 (32-bit, 0x00c1c1c1)"))
        << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains("picture: bitmap 42 x 45")) << dump.out.toStdString();

    QTemporaryDir dir;
    const QString cut = dir.filePath("cut.ctl");
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ReadAll(DesignFile("LargeForm.ImgYearPos0")).left(300));
    f.close();
    for (const QStringList& args :
         {QStringList{"--dump", cut}, QStringList{"--png", dir.filePath("x.png"), cut}}) {
        const ViewRun run = View(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains("Damaged property set")) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
    const ViewRun missing = View({"--dump", dir.filePath("none.ctl")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("cannot read")) << missing.err.toStdString();
    const ViewRun unwritable =
        View({"--save", dir.filePath("no/such/folder/x.ctl"), DesignFile("LargeForm.ImgYearPos0")});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_TRUE(unwritable.err.contains("cannot write")) << unwritable.err.toStdString();
}
