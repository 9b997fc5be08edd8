// The control on its real widget surface, on the offscreen platform.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

#include "Support.h"
#include "masklib/Codes.h"
#include "masklib/Registration.h"

using namespace masklib;

namespace {

// Opaque ARGB values compared with grabbed and rendered pixels; kMask is the colour the tests make
// see-through, and kBehind is what a see-through pixel shows in a grab.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBehind = 0xFF204060;  // the host window's colour
constexpr QRgb kMask = 0xFFC1C1C1;

// Fixture: an offscreen host of 200 x 200 whose background is filled with kBehind, and a Maskette
// created by ProgId as its child and given its default properties.
class MasketteWidget : public ::testing::Test {
  protected:
    void SetUp() override {
        masklib_test::EnsureApp();
        host = std::make_unique<QWidget>();
        host->resize(200, 200);
        host->setAutoFillBackground(true);
        QPalette palette = host->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(kBehind));
        host->setPalette(palette);
        // The host is shown so that grab() renders it together with its child.
        host->show();
        control = CreateControl("Masklib.Maskette", host.get());
        // An ASSERT in SetUp ends the test here if the ProgId finds no class, before a null
        // control is used.
        ASSERT_NE(control, nullptr);
        control->InitProperties();
        // widget is the control's own QWidget; tests resize it and send events to it directly.
        widget = control->Widget();
    }

    // What the host window shows at a pixel of the control.
    QRgb Shown(int x, int y) const {
        // Grabs the whole host on each call, so the result reflects every change made before it; x
        // and y are offsets from the control's top-left corner, added to its position in the host.
        const QImage shot = host->grab().toImage();
        return shot.pixel(control->Left() + x, control->Top() + y);
    }
    // The control's drawing surface rendered on its own; unlike a grab, a see-through pixel comes
    // out here with alpha 0 rather than as the host colour.
    QImage Surface() const { return control->GetSurface().Render(); }

    std::unique_ptr<QWidget> host;
    Maskette* control = nullptr;
    QWidget* widget = nullptr;
};

// A picture of `w` x `h` in the mask colour with an opaque white square in its middle.
QImage Holed(int w, int h) {
    // For 40 x 40 the white square covers x and y from 10 to 29, inside a mask-coloured ring 10
    // pixels wide.
    QImage image = masklib_test::Solid(w, h, kMask);
    for (int y = h / 4; y < 3 * h / 4; ++y) {
        for (int x = w / 4; x < 3 * w / 4; ++x) {
            image.setPixel(x, y, kWhite);
        }
    }
    return image;
}

}  // namespace

// Without stretch the picture fixes the widget at 38 x 40 pixels and the surface at 570 x 600,
// that is 15 surface units per pixel, within 1.
TEST_F(MasketteWidget, UnstretchedPictureSetsTheSizeAndHostResizesAreUndone) {
    control->SetPicture(masklib_test::Solid(38, 40, kWhite));
    EXPECT_EQ(widget->size(), QSize(38, 40));
    EXPECT_NEAR(control->GetSurface().Width(), 570, 1);
    EXPECT_NEAR(control->GetSurface().Height(), 600, 1);
    // Resizes from outside, by resize or by setGeometry, are reverted to the picture's size.
    widget->resize(90, 70);
    EXPECT_EQ(widget->size(), QSize(38, 40));
    widget->setGeometry(5, 6, 10, 10);
    EXPECT_EQ(widget->size(), QSize(38, 40));
}

// With stretch, each resize redraws the stored source at the new size, down to 3 x 2, so every
// corner keeps the colour of its quadrant.
TEST_F(MasketteWidget, StretchedPictureRepaintsFromTheSourceAtEachSize) {
    control->SetStretch(true);
    control->SetPicture(masklib_test::Quadrants(38, 40));
    for (const QSize size : {QSize(4, 4), QSize(60, 30), QSize(3, 2), QSize(41, 43)}) {
        widget->resize(size);
        ASSERT_EQ(widget->size(), size);
        const QImage shown = Surface();
        const int w = size.width();
        const int h = size.height();
        EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000u) << w << "x" << h;
        EXPECT_EQ(shown.pixel(w - 1, 0), 0xFF00FF00u) << w << "x" << h;
        EXPECT_EQ(shown.pixel(0, h - 1), 0xFF0000FFu) << w << "x" << h;
        EXPECT_EQ(shown.pixel(w - 1, h - 1), 0xFF808080u) << w << "x" << h;
    }
    // After every resize the stored picture is still the 38 x 40 source; only the surface was
    // scaled.
    EXPECT_EQ(control->Picture().Image().size(), QSize(38, 40));
}

// A border of width 1 is drawn with a canvas line width of 2, so the right and bottom lines fill
// the last two columns and rows while the left and top show one.
TEST_F(MasketteWidget, BorderRightAndBottomLinesLieOnePixelInside) {
    control->SetPicture(masklib_test::Solid(20, 10, kWhite));
    control->SetBorderWidth(1);
    // Colour 255 shows as kRed, so a Colour keeps red in its low byte.
    control->SetBorderColor(255);
    control->SetBorderStyle(1);
    EXPECT_EQ(control->CanvasDrawWidth(), 2);
    const QImage shown = Surface();
    ASSERT_EQ(shown.size(), QSize(20, 10));
    // A line two pixels wide centred on the first column shows one column; on the column
    // before the last it covers the last two.
    EXPECT_EQ(shown.pixel(0, 5), kRed);
    EXPECT_EQ(shown.pixel(1, 5), kWhite);
    EXPECT_EQ(shown.pixel(18, 5), kRed);
    EXPECT_EQ(shown.pixel(19, 5), kRed);
    EXPECT_EQ(shown.pixel(17, 5), kWhite);
    EXPECT_EQ(shown.pixel(10, 0), kRed);
    EXPECT_EQ(shown.pixel(10, 1), kWhite);
    EXPECT_EQ(shown.pixel(10, 8), kRed);
    EXPECT_EQ(shown.pixel(10, 9), kRed);
    EXPECT_EQ(shown.pixel(10, 7), kWhite);
    // Back to no border: the natural size, the bordered image stays until Picture is set.
    control->SetBorderStyle(0);
    EXPECT_EQ(widget->size(), QSize(20, 10));
}

// The control sits at (10, 20) in the host; pixel (2, 2) lies in the mask ring and (20, 20) in the
// white square.
TEST_F(MasketteWidget, MaskColourPixelsAreSeeThroughWhileTransparent) {
    control->Move(10, 20);
    control->SetMaskColor(FromRgb(kMask));
    control->SetPicture(Holed(40, 40));
    EXPECT_EQ(Shown(2, 2), kMask) << "opaque while not transparent";
    control->SetTransparent(true);
    // Once transparent, the mask ring shows the host's kBehind.
    EXPECT_EQ(Shown(2, 2), kBehind);
    EXPECT_EQ(Shown(20, 20), kWhite);
    // Clicks on see-through pixels reach what lies behind.
    EXPECT_EQ(host->childAt(10 + 2, 20 + 2), nullptr);
    EXPECT_EQ(host->childAt(10 + 20, 20 + 20), widget);
    // A border in the mask colour is see-through too.
    control->SetBorderColor(FromRgb(kMask));
    control->SetBorderStyle(1);
    // Column 39 is the border's last column; in the mask colour it is see-through on screen and
    // renders as 0, fully transparent, while the square stays white.
    EXPECT_EQ(Shown(39, 20), kBehind);
    EXPECT_EQ(Surface().pixel(39, 20), 0u);
    EXPECT_EQ(Surface().pixel(20, 20), kWhite);
}

// Each row passes some of DrawLine's optional arguments and states the pixels then expected: (10,
// 20) on the left edge of the 10..30 box, (20, 15) inside it off the diagonal, (20, 20) on the
// diagonal.
TEST_F(MasketteWidget, DrawLineOptionTable) {
    control->SetPicture(masklib_test::Solid(40, 40, kWhite));
    control->SetScaleMode(kPixels);
    control->SetForeColor(0x000000);
    control->SetFillStyle(1);
    struct Row {
        const char* given;
        std::optional<Colour> color;
        std::optional<bool> box;
        std::optional<bool> fill;
        QRgb edge;      // on the box's left edge
        QRgb inside;    // inside the box, off the diagonal
        QRgb diagonal;  // on the line from corner to corner
    };
    const Row rows[] = {
        {"Color missing, Box and Fill given", std::nullopt, true, true, kWhite, kWhite, 0xFF000000},
        {"Color and Fill, Box missing", 255, std::nullopt, true, kWhite, kWhite, kRed},
        {"Color, Box = False", 255, false, std::nullopt, kRed, kWhite, kWhite},
        {"Color, Box, Fill", 255, true, true, kRed, kRed, kRed},
    };
    for (const Row& row : rows) {
        // Cls wipes the previous row's drawing back to the white picture.
        control->Cls();
        control->DrawLine(10, 10, 30, 30, row.color, row.box, row.fill);
        const QImage image = control->Image().Image();
        EXPECT_EQ(image.pixel(10, 20), row.edge) << row.given;
        EXPECT_EQ(image.pixel(20, 15), row.inside) << row.given;
        EXPECT_EQ(image.pixel(20, 20), row.diagonal) << row.given;
    }
}

// Circle of radius 20 at (30, 30): with y growing downward, pi/2 is (30, 10), pi is (10, 30) and
// 3pi/2 is (30, 50); with aspect 0.5 the vertical radius is 10, so the top is (30, 20).
TEST_F(MasketteWidget, DrawCircleOptionTable) {
    control->SetPicture(masklib_test::Solid(60, 60, kWhite));
    control->SetScaleMode(kPixels);
    control->SetForeColor(0x000000);
    constexpr QRgb kBlack = 0xFF000000;
    struct Row {
        const char* given;
        std::optional<Colour> color;
        std::optional<float> start, end, aspect;
        QRgb top, left, bottom;  // on the circle at pi/2, pi, 3pi/2
        QRgb flatTop;            // the top of the ellipse flattened to half height
    };
    const Row rows[] = {
        {"Color missing, StartPos given", std::nullopt, 2.0f, std::nullopt, std::nullopt, kBlack,
         kBlack, kBlack, kWhite},
        {"Color", 255, std::nullopt, std::nullopt, std::nullopt, kRed, kRed, kRed, kWhite},
        {"Color, StartPos: to the end", 255, 2.0f, std::nullopt, std::nullopt, kWhite, kRed, kRed,
         kWhite},
        {"Color, StartPos, EndPos", 255, 0.0f, 2.0f, std::nullopt, kRed, kWhite, kWhite, kWhite},
        {"all four", 255, 0.0f, 2.0f, 0.5f, kWhite, kWhite, kWhite, kRed},
    };
    for (const Row& row : rows) {
        control->Cls();
        control->DrawCircle(30, 30, 20, row.color, row.start, row.end, row.aspect);
        const QImage image = control->Image().Image();
        // Returns the first non-white pixel in the 3 x 3 block around (x, y), so a rasterised
        // curve one pixel off still counts; white if there is none.
        const auto near = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (image.pixel(x + dx, y + dy) != kWhite) {
                        return image.pixel(x + dx, y + dy);
                    }
                }
            }
            return kWhite;
        };
        EXPECT_EQ(near(30, 10), row.top) << row.given;
        EXPECT_EQ(near(10, 30), row.left) << row.given;
        EXPECT_EQ(near(30, 50), row.bottom) << row.given;
        EXPECT_EQ(near(30, 20), row.flatTop) << row.given;
    }
}

// On a transparent control, pixels drawn in a non-mask colour become opaque and pixels drawn in
// the mask colour become see-through; Cls restores both the picture and its see-through shape.
TEST_F(MasketteWidget, DrawingJoinsTheShapeAndClsRestoresIt) {
    control->SetMaskColor(FromRgb(kMask));
    control->SetPicture(Holed(40, 40));
    control->SetTransparent(true);
    control->SetScaleMode(kPixels);
    ASSERT_EQ(Shown(2, 20), kBehind);
    // 0x0000FF shows as kRed, in the same byte order as Colour 255.
    control->DrawLine(2, 2, 2, 38, Colour{0x0000FF});  // outside the opaque square
    EXPECT_EQ(Shown(2, 20), kRed);
    // Crosses the white square at x 20, turning those pixels see-through.
    control->DrawLine(20, 2, 20, 38, FromRgb(kMask));  // in the mask colour: see-through
    EXPECT_EQ(Shown(20, 25), kBehind);
    control->PointSet(5, 5, 0x00FF00);
    EXPECT_EQ(Shown(5, 5), 0xFF00FF00);
    // Point gives back the Colour form 0x00FF00, not the ARGB pixel.
    EXPECT_EQ(control->Point(5, 5), 0x00FF00);
    control->Cls();
    // After Cls the line at x 2 is gone, the square is white again and (5, 5) is see-through like
    // the rest of the ring.
    EXPECT_EQ(Shown(2, 20), kBehind);
    EXPECT_EQ(Shown(20, 25), kWhite);
    EXPECT_EQ(Shown(5, 5), kBehind);
}

// A user scale of 400 x 100 over the 40 x 20 picture gives 10 units per pixel across and 5 down,
// so the press at (10, 5) arrives as 100, 25; the right button gives 2 and Shift with Ctrl gives
// 3.
TEST_F(MasketteWidget, MouseDownPassesButtonShiftAndPositionInTheScale) {
    control->SetPicture(masklib_test::Solid(40, 20, kWhite));
    control->SetScaleMode(0);
    control->SetScaleWidth(400);
    control->SetScaleHeight(100);
    std::vector<std::string> got;
    control->Events.MouseDown = [&](std::int16_t& button, std::int16_t& shift, float& x, float& y) {
        got.push_back("MouseDown " + std::to_string(button) + " " + std::to_string(shift) + " " +
                      std::to_string(static_cast<int>(x)) + " " +
                      std::to_string(static_cast<int>(y)));
    };
    control->Events.MouseUp = [&](std::int16_t&, std::int16_t&, float&, float&) {
        got.push_back("MouseUp");
    };
    control->Events.Click = [&] { got.push_back("Click"); };
    const QPointF at(10, 5);
    // The press carries the modifiers and the release none; the handlers must fire in the order
    // down, up, click.
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
    EXPECT_EQ(got, (std::vector<std::string>{"MouseDown 2 3 100 25", "MouseUp", "Click"}));
}

// KeyDown carries the codes of masklib/Codes.h, the ones the calendar program reads too. The
// Menu key is 93 (not the 85 of its Qt number cut to 15 bits, which is "U"), and a key without
// a code is 0 (not a piece of its Qt number); modifier keys have codes of their own.
TEST_F(MasketteWidget, KeyDownPassesTheKeyAndShiftCodes) {
    struct Row {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        std::int16_t keyCode;
        std::int16_t shift;
    };
    const Row rows[] = {
        {Qt::Key_A, Qt::ShiftModifier, 65, kShiftMask},
        {Qt::Key_7, Qt::NoModifier, 55, 0},
        {Qt::Key_Enter, Qt::NoModifier, kKeyReturn, 0},
        {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, kKeyF10, kShiftMask | kCtrlMask},
        {Qt::Key_F24, Qt::AltModifier, kKeyF24, kAltMask},
        {Qt::Key_Menu, Qt::NoModifier, kKeyMenu, 0},
        // X reports the state before the press; Qt adds the Shift key itself.
        {Qt::Key_Shift, Qt::NoModifier, kKeyShift, kShiftMask},
        {Qt::Key_Plus, Qt::NoModifier, kKeyNone, 0},
        {Qt::Key_Launch0, Qt::NoModifier, kKeyNone, 0},
    };
    for (const Row& row : rows) {
        std::int16_t gotKey = -1;
        std::int16_t gotShift = -1;
        control->Events.KeyDown = [&](std::int16_t& keyCode, std::int16_t& shift) {
            gotKey = keyCode;
            gotShift = shift;
        };
        QKeyEvent press(QEvent::KeyPress, row.qtKey, row.modifiers);
        QApplication::sendEvent(widget, &press);
        EXPECT_EQ(gotKey, row.keyCode) << "Qt key " << std::hex << row.qtKey;
        EXPECT_EQ(gotShift, row.shift) << "Qt key " << std::hex << row.qtKey;
    }
}

// With the control deleted and its widget still alive in the host, a press on the widget must not
// reach the old handler, and with no control left DllCanUnloadNow reports 1.
TEST_F(MasketteWidget, AControlDeletedBeforeItsWidgetNoLongerReceivesEvents) {
    int downs = 0;
    control->Events.MouseDown = [&](std::int16_t&, std::int16_t&, float&, float&) { ++downs; };
    delete control;
    control = nullptr;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(DllCanUnloadNow(), 1);
}
