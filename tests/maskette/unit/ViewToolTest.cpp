// maskette-view on stored sets the library writes, as a person would use it.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "Support.h"

using namespace masklib;

namespace {

// Exit code and captured output of one run of the tool.
struct ViewRun {
    int code;
    QString out;
    QString err;
};

// Runs the tool on the offscreen platform and waits up to 30 seconds; a crashed run is reported
// with code -1.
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

// Gives empty bytes for a file that cannot be opened, so comparisons fail instead of throwing.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE requires a void function; if opening fails, the test stops before anything is
// written.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

constexpr Colour kMaskColour = 0xC1C1C1;

// A picture in the mask colour with a quadrant square in its middle.
QImage Framed(int w, int h) {
    // For 42 x 30 the quadrant square is 21 x 15 at (10, 7), surrounded by the mask colour.
    QImage image = masklib_test::Solid(w, h, ToRgb(kMaskColour));
    const QImage inner = masklib_test::Quadrants(w / 2, h / 2);
    for (int y = 0; y < h / 2; ++y) {
        for (int x = 0; x < w / 2; ++x) {
            image.setPixel(w / 4 + x, h / 4 + y, inner.pixel(x, y));
        }
    }
    return image;
}

// Stored sets as a form designer saves them: natural size or stretched, see-through, with a
// cursor icon.
struct Made {
    const char* name;
    bool stretch;
    QSize size;
};
// The natural set keeps the picture's 42 x 30; the stretched one is resized by its host to 24 x
// 26.
const Made kMade[] = {{"natural", false, {42, 30}}, {"stretched", true, {24, 26}}};

// Builds a control without a parent, sets what a designer would set and returns the saved bytes;
// the unique_ptr destroys the widget on return.
QByteArray StoredSet(const Made& m) {
    masklib_test::EnsureApp();
    Maskette* control = CreateControl(QString::fromLatin1(kProgId), nullptr);
    const std::unique_ptr<QWidget> widget(control->Widget());
    control->InitProperties();
    // HostResize comes after SetStretch, since without stretch a resize is reverted to the
    // picture's size.
    if (m.stretch) {
        control->SetStretch(true);
        control->HostResize(m.size.width(), m.size.height());
    }
    control->SetMaskColor(kMaskColour);
    control->SetPicture(Framed(42, 30));
    control->SetTransparent(true);
    control->SetMouseIcon(Picture::FromCursor(masklib_test::Solid(16, 16, 0xFF102030), {2, 3}));
    control->SetMousePointer(99);
    control->SetToolTipText("Year");
    // A user-defined scale measuring the control in twips (reading the scale's entries makes
    // it user-defined; a twips scale would not survive the trip).
    control->SetScaleWidth(control->GetSurface().Width());
    control->SetScaleHeight(control->GetSurface().Height());
    return SaveControl(*control).ToBytes();
}

class ViewTool : public ::testing::Test {
  protected:
    // Writes the set for m into the temporary folder, which is removed along with the fixture.
    QString Write(const Made& m) {
        const QString path = dir.filePath(QString::fromLatin1(m.name) + ".ctl");
        WriteAll(path, StoredSet(m));
        return path;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ViewTool, PngShowsTheControlAtItsSizeWithItsSeeThroughPixels) {
    for (const Made& m : kMade) {
        SCOPED_TRACE(m.name);
        const QString png = dir.filePath(QString::fromLatin1(m.name) + ".png");
        const ViewRun run = View({"--png", png, Write(m)});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const QImage shown = QImage(png).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), m.size);
        const QImage source = Framed(42, 30);
        // Compares RGB only; mask-coloured source pixels must come out with alpha 0.
        const QRgb mask = ToRgb(kMaskColour) & 0xFFFFFF;
        int seeThrough = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb px = shown.pixel(x, y);
                seeThrough += qAlpha(px) == 0;
                // Each pixel is fully opaque or fully see-through, at either size.
                ASSERT_TRUE(qAlpha(px) == 0 || qAlpha(px) == 255) << x << "," << y;
                // At natural size each pixel matches the same source pixel, so transparency must
                // follow the mask exactly and opaque pixels must equal the source; a stretched
                // image is only checked for having both kinds.
                if (!m.stretch) {
                    const bool masked = (source.pixel(x, y) & 0xFFFFFF) == mask;
                    ASSERT_EQ(qAlpha(px) == 0, masked) << x << "," << y;
                    if (!masked) {
                        ASSERT_EQ(px, source.pixel(x, y)) << x << "," << y;
                    }
                }
            }
        }
        EXPECT_GT(seeThrough, 0);
        EXPECT_LT(seeThrough, shown.width() * shown.height());
    }
}

TEST_F(ViewTool, SaveWritesTheEntriesInWritePropertiesOrderAndChangesNothing) {
    // Lower-case names in the order the control writes them; entries equal to their default are
    // left out, so only the order of those present is checked.
    const QStringList order = {
        "_extentx",    "_extenty",    "maskcolor",   "picture",      "stretch",
        "enabled",     "font",        "mouseicon",   "mousepointer", "tooltiptext",
        "transparent", "appearance",  "currentx",    "currenty",     "scaletop",
        "scalewidth",  "scalemode",   "scaleheight", "scaleleft",    "forecolor",
        "fontbold",    "fontitalic",  "fontname",    "fontsize",     "fontstrikethru",
        "drawmode",    "drawstyle",   "drawwidth",   "fillcolor",    "fillstyle",
        "borderwidth", "bordercolor", "borderstyle"};
    for (const Made& m : kMade) {
        SCOPED_TRACE(m.name);
        const QString in = Write(m);
        const QString out = dir.filePath("saved.ctl");
        const ViewRun run = View({"--save", out, in});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const PropertySet saved = PropertySet::FromBytes(ReadAll(out));
        qsizetype last = -1;
        for (const auto& e : saved.Entries()) {
            // indexOf gives -1 for a name not in the list, which then fails the comparison with
            // last.
            const qsizetype at = order.indexOf(e.Name);
            EXPECT_GT(at, last) << e.Name.toStdString();
            last = at;
        }
        EXPECT_EQ(saved.Entries().front().Name, "_extentx");
        EXPECT_EQ(ReadAll(out), ReadAll(in)) << "loading and saving changes nothing";
    }
}

TEST_F(ViewTool, DumpListsEntriesAndDamagedInputIsReported) {
    const QString set = Write(kMade[0]);
    const ViewRun dump = View({"--dump", set});
    ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
    // 12698049 is kMaskColour, 0xC1C1C1, in decimal.
    EXPECT_TRUE(dump.out.contains("maskcolor      = 12698049 (32-bit, 0x00c1c1c1)"))
        << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains("picture: bitmap 42 x 30")) << dump.out.toStdString();

    const QString cut = dir.filePath("cut.ctl");
    // Only the first 300 bytes of the set, so the reader must find it damaged.
    WriteAll(cut, ReadAll(set).left(300));
    for (const QStringList& args :
         {QStringList{"--dump", cut}, QStringList{"--png", dir.filePath("x.png"), cut}}) {
        const ViewRun run = View(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains("Damaged property set")) << run.err.toStdString();
    }
    // A failed --png run leaves no file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
    const ViewRun missing = View({"--dump", dir.filePath("none.ctl")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("cannot read")) << missing.err.toStdString();
    const ViewRun unwritable = View({"--save", dir.filePath("no/such/folder/x.ctl"), set});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_TRUE(unwritable.err.contains("cannot write")) << unwritable.err.toStdString();
}
