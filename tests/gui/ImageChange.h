#pragma once

#include <QImage>
#include <cstdlib>

namespace brindle::test {

// The share of pixels that differ clearly (by more than 48 over the three channels) between two
// pictures of the same area; 1 when they cannot be compared.
inline double Changed(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                48)
                ++differing;
        }
    }
    return double(differing) / double(a.width() * a.height());
}

}  // namespace brindle::test
