// The control's shape under a real X server: what the screen shows and where clicks go.

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "Support.h"

using namespace masklib;

namespace {

// kBehind fills the parent and should show where the control is cut away; the picture's border has
// the mask colour.
constexpr QRgb kBehind = 0xFF204060;
constexpr QRgb kMask = 0xFFC1C1C1;
constexpr QRgb kWhite = 0xFFFFFFFF;

// 40 x 40 in the mask colour with an opaque white 20 x 20 square in the middle.
QImage Holed() {
    QImage image = masklib_test::Solid(40, 40, kMask);
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 30; ++x) {
            image.setPixel(x, y, kWhite);
        }
    }
    return image;
}

// Window 0 grabs the whole primary screen, so `global` is a point in screen coordinates.
QRgb ScreenPixel(const QPoint& global) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return shot.pixel(global);
}

}  // namespace

TEST(MasketteShape, SeeThroughPixelsShowTheWindowBehindAndLetClicksThrough) {
    masklib_test::EnsureApp();
    auto window = std::make_unique<QWidget>();
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->setGeometry(100, 100, 120, 120);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kBehind));
    window->setPalette(palette);
    // The control sits at (30,30) in the 120x120 window; its 40x40 picture has a 10-pixel mask
    // border around the white square at 10–29.
    Maskette* control = CreateControl("Masklib.Maskette", window.get());
    control->Move(30, 30);
    control->SetMaskColor(FromRgb(kMask));
    control->SetPicture(Holed());
    control->SetTransparent(true);
    int clicks = 0;
    control->Events.Click = [&] { ++clicks; };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QPoint corner = window->mapToGlobal(QPoint(30, 30));
    // The result is ignored: this only waits for the screen to catch up, and the EXPECTs report
    // any mismatch.
    static_cast<void>(QTest::qWaitFor([&] {
        return ScreenPixel(corner + QPoint(3, 3)) == kBehind &&
               ScreenPixel(corner + QPoint(20, 20)) == kWhite;
    }));
    EXPECT_EQ(ScreenPixel(corner + QPoint(3, 3)), kBehind);
    EXPECT_EQ(ScreenPixel(corner + QPoint(20, 20)), kWhite);

    // (33,33) is the control's (3,3), a cut-away pixel, so the click must not reach the control.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(30 + 3, 30 + 3));
    EXPECT_EQ(clicks, 0);
    // (50,50) is the control's (20,20), inside the white square, so this click is counted.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(30 + 20, 30 + 20));
    EXPECT_EQ(clicks, 1);
}

TEST(MasketteShape, ATopLevelControlIsCutToItsShape) {
    masklib_test::EnsureApp();
    auto background = std::make_unique<QWidget>();
    background->setWindowFlag(Qt::FramelessWindowHint);
    background->setGeometry(300, 300, 100, 100);
    background->setAutoFillBackground(true);
    QPalette palette = background->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kBehind));
    background->setPalette(palette);
    background->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(background.get()));

    Maskette* control = CreateControl("Masklib.Maskette", nullptr);
    std::unique_ptr<QWidget> widget(control->Widget());
    // Staying on top keeps the control above the background, which spans 300–399 and so lies under
    // every corner of the control at 330–369.
    widget->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    control->SetMaskColor(FromRgb(kMask));
    control->SetPicture(Holed());
    control->SetTransparent(true);
    widget->move(330, 330);
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    static_cast<void>(QTest::qWaitFor([&] {
        return ScreenPixel(at + QPoint(3, 3)) == kBehind &&
               ScreenPixel(at + QPoint(20, 20)) == kWhite;
    }));
    EXPECT_EQ(ScreenPixel(at + QPoint(3, 3)), kBehind);
    EXPECT_EQ(ScreenPixel(at + QPoint(20, 20)), kWhite);
    // Cls after drawing restores the same shape.
    control->SetScaleMode(kPixels);
    control->DrawLine(2, 2, 2, 38, Colour{0x0000FF});
    static_cast<void>(
        QTest::qWaitFor([&] { return ScreenPixel(at + QPoint(2, 20)) == 0xFFFF0000; }));
    EXPECT_EQ(ScreenPixel(at + QPoint(2, 20)), 0xFFFF0000);
    // Cls clears the drawing, so (2,20) must show the background again.
    control->Cls();
    static_cast<void>(QTest::qWaitFor([&] { return ScreenPixel(at + QPoint(2, 20)) == kBehind; }));
    EXPECT_EQ(ScreenPixel(at + QPoint(2, 20)), kBehind);
}
