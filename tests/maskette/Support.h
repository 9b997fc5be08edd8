#pragma once

// Shared by Masklib's tests: a lazily made application object, a recording fake surface, and
// small pictures and picture files.

#include <QApplication>
#include <QImage>
#include <QtEndian>
#include <cstdint>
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

// The image of an icon or cursor file as the file holds it: a 40-byte header whose height is
// twice the image's, a palette of 2^bits colours up to 8 bits, the pixels, then the 1-bit AND
// mask; rows bottom-up, each padded to 4 bytes. Palette, pixel and mask bytes come from `seed`.
struct IconBitmap {
    int width = 1;
    int height = 1;
    int bits = 32;
    std::uint32_t seed = 1;
    bool noAlpha = false;  // 32 bits: every alpha byte 0
    std::uint32_t compression = 0;

    QByteArray Bytes() const {
        const auto put32 = [](QByteArray& b, int at, std::uint32_t v) {
            qToLittleEndian(v, b.data() + at);
        };
        QByteArray b(40, '\0');
        put32(b, 0, 40);
        put32(b, 4, static_cast<std::uint32_t>(width));
        put32(b, 8, static_cast<std::uint32_t>(2 * height));
        qToLittleEndian(std::uint16_t{1}, b.data() + 12);
        qToLittleEndian(static_cast<std::uint16_t>(bits), b.data() + 14);
        put32(b, 16, compression);
        std::uint32_t state = seed;
        const auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return static_cast<char>(state >> 16);
        };
        const qsizetype rowBytes = (qsizetype{width} * bits + 31) / 32 * 4;
        const qsizetype maskRowBytes = (qsizetype{width} + 31) / 32 * 4;
        const qsizetype data = (bits <= 8 ? 4 << bits : 0) + (rowBytes + maskRowBytes) * height;
        for (qsizetype i = 0; i < data; ++i) {
            b.append(next());
        }
        if (noAlpha && bits == 32) {
            for (qsizetype i = 40 + 3; i < 40 + rowBytes * height; i += 4) {
                b[i] = '\0';
            }
        }
        return b;
    }
};

// An icon (type 1) or cursor (type 2) file of `images` in this order, each entry sized from
// its image's header; a cursor's entries hold `hotSpot`.
inline QByteArray IconFile(int type, const std::vector<QByteArray>& images, QPoint hotSpot = {}) {
    const auto count = static_cast<int>(images.size());
    QByteArray file(6 + 16 * count, '\0');
    char* d = file.data();
    qToLittleEndian(static_cast<std::uint16_t>(type), d + 2);
    qToLittleEndian(static_cast<std::uint16_t>(count), d + 4);
    for (int i = 0; i < count; ++i) {
        const QByteArray& image = images[i];
        char* e = file.data() + 6 + 16 * i;
        const auto side = [](std::uint32_t v) { return static_cast<char>(v >= 256 ? 0 : v); };
        e[0] = side(qFromLittleEndian<std::uint32_t>(image.constData() + 4));
        e[1] = side(qFromLittleEndian<std::uint32_t>(image.constData() + 8) / 2);
        const int bits =
            image.size() >= 16 ? qFromLittleEndian<std::uint16_t>(image.constData() + 14) : 0;
        e[2] = static_cast<char>(bits < 8 ? 1 << bits : 0);
        qToLittleEndian(static_cast<std::uint16_t>(type == 2 ? hotSpot.x() : 1), e + 4);
        qToLittleEndian(static_cast<std::uint16_t>(type == 2 ? hotSpot.y() : bits), e + 6);
        qToLittleEndian(static_cast<std::uint32_t>(image.size()), e + 8);
        qToLittleEndian(static_cast<std::uint32_t>(file.size()), e + 12);
        file.append(image);
    }
    return file;
}

}  // namespace masklib_test
