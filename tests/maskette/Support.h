#pragma once

// Shared by Masklib's tests: a lazily made application object, a recording fake surface, and
// small pictures.

#include <QApplication>
#include <QImage>
#include <string>
#include <vector>

#include "masklib/Maskette.h"
#include "masklib/Surface.h"

namespace masklib_test {

// The application object, made on first use (listing the tests needs none). It is never
// destroyed: at exit Qt's own statics may already be gone.
inline void EnsureApp() {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "masklib_tests";
        static char* argv[] = {name, nullptr};
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
}

// Records what reaches the platform part of a surface, and the control's notifications when
// attached, in one log: "surface Width", "notify Picture", "DoEvents".
class FakeSurface : public masklib::Surface {
  public:
    std::vector<std::string> Log;

    void Attach(masklib::Maskette& control) {
        control.Events.PropertyChanged = [this](const QString& name) {
            Log.push_back("notify " + name.toStdString());
        };
    }
    void DoEvents() override { Log.push_back("DoEvents"); }

  protected:
    void Changed(masklib::SurfaceProperty property) override {
        Log.push_back(std::string("surface ") + masklib::NameOf(property));
    }
};

inline QImage Solid(int w, int h, QRgb rgb) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}

// Four quadrants: red top left, green top right, blue bottom left, grey bottom right.
inline QImage Quadrants(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2;
            const bool bottom = y >= h / 2;
            image.setPixel(
                x, y,
                bottom ? (right ? 0xFF808080 : 0xFF0000FF) : (right ? 0xFF00FF00 : 0xFFFF0000));
        }
    }
    return image;
}

}  // namespace masklib_test
