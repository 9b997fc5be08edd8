/*
 * Paints the fixed 516 x 377 space picture in opaque RGB32. Layers are drawn back to front: a
 * diagonal gradient sky, four additively blended nebulae, 900 stars from a fixed-seed generator,
 * and a ringed planet whose ring passes behind and then in front of it. Because the seed and the
 * call order are fixed, the same stars appear on every run.
 */
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>

#include "qt/artwork/SmallArt.h"

namespace brindle::art::detail {
namespace {

// A small fixed-seed generator, so the picture is the same on every machine.
class Dice {
  public:
    // A zero seed would stay zero and return 0 forever, because xorshift maps 0 to 0.
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    double Next() {  // 0 <= x < 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits over 2^24 give a value from 0 up to, but never reaching, 1.
        return (state_ & 0xFFFFFF) / double(0x1000000);
    }

  private:
    std::uint32_t state_;
};

// The colour is taken by value, so the alpha changes (110 at the centre, 40 halfway, 0 at the
// edge) stay local to this call.
void Nebula(QPainter& p, QPointF c, double r, QColor colour) {
    QRadialGradient g(c, r);
    colour.setAlpha(110);
    g.setColorAt(0, colour);
    colour.setAlpha(40);
    g.setColorAt(0.5, colour);
    colour.setAlpha(0);
    g.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

}  // namespace

QImage PaintSpace() {
    const int w = 516;
    const int h = 377;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(0x03, 0x05, 0x12));
    sky.setColorAt(0.55, QColor(0x0A, 0x10, 0x2A));
    sky.setColorAt(1, QColor(0x14, 0x0B, 0x26));
    p.fillRect(img.rect(), sky);

    // In Plus mode, overlapping nebulae add their light. The mode goes back to SourceOver before
    // the stars are drawn.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    Nebula(p, QPointF(150, 120), 190, QColor(0x3B, 0x2A, 0x7A));
    Nebula(p, QPointF(230, 170), 120, QColor(0x7A, 0x2E, 0x5E));
    Nebula(p, QPointF(90, 260), 140, QColor(0x1C, 0x4E, 0x7A));
    Nebula(p, QPointF(330, 90), 90, QColor(0x2A, 0x55, 0x6E));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    Dice dice(0x5EED1234u);
    for (int i = 0; i < 900; ++i) {
        // The draw order of Next calls (x, y, m, light, tint) is fixed; reordering them moves and
        // recolours every star.
        const QPointF at(dice.Next() * w, dice.Next() * h);
        const double m = dice.Next();
        // The sixth power keeps most stars tiny: m = 0.5 gives about 0.37, while m = 1 gives 1.95.
        const double size = 0.35 + std::pow(m, 6) * 1.6;
        const int light = 120 + int(135 * dice.Next());
        const double tint = dice.Next();
        // Tint below 0.2 gives a bluish star (about 20%), from 0.2 to 0.3 a warm one (about 10%),
        // and white otherwise.
        QColor c = tint < 0.2   ? QColor(light, light, 255)
                   : tint < 0.3 ? QColor(255, light, light * 3 / 4)
                                : QColor(light, light, light);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(at, size, size);
        // About 1.5% of m values pass this test, so roughly 13 of the 900 stars get the glow and
        // spikes.
        if (m > 0.985) {  // a few bright stars with a soft glow and spikes
            QRadialGradient glow(at, size * 6);
            glow.setColorAt(0, QColor(255, 255, 255, 90));
            glow.setColorAt(1, QColor(255, 255, 255, 0));
            p.setBrush(glow);
            p.drawEllipse(at, size * 6, size * 6);
            p.setPen(QPen(QColor(255, 255, 255, 110), 0.7));
            p.drawLine(at - QPointF(size * 7, 0), at + QPointF(size * 7, 0));
            p.drawLine(at - QPointF(0, size * 7), at + QPointF(0, size * 7));
        }
    }

    // A planet low on the right, lit from the upper left, with a thin ring.
    const QPointF pc(392, 282);
    const double pr = 58;
    // The gradient's centre is offset toward the upper left, so that side is lightest and the
    // lower right fades to near black.
    QRadialGradient body(pc - QPointF(pr * 0.45, pr * 0.45), pr * 1.6);
    body.setColorAt(0, QColor(0xE8, 0xC8, 0x8E));
    body.setColorAt(0.45, QColor(0xA8, 0x6E, 0x3E));
    body.setColorAt(1, QColor(0x12, 0x0A, 0x10));
    // The ring box is 3.8 radii wide and 0.76 tall, centred on the planet, and is tilted 14
    // degrees about the planet's centre.
    const QRectF ringBox(pc.x() - pr * 1.9, pc.y() - pr * 0.38, pr * 3.8, pr * 0.76);
    p.save();
    p.translate(pc);
    p.rotate(-14);
    p.translate(-pc);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xD8, 0xC0, 0x90, 150), 3));
    // Qt arc angles run counter-clockwise from three o'clock, so 0 to 180 degrees is the upper
    // half. Drawing it before the planet lets the body cover it.
    p.drawArc(ringBox, 0, 180 * 16);  // behind the planet
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(pc, pr, pr);
    p.save();
    p.translate(pc);
    p.rotate(-14);
    p.translate(-pc);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xE8, 0xD0, 0xA0, 200), 3));
    p.drawArc(ringBox, 180 * 16, 180 * 16);  // in front of it
    p.restore();
    return img;
}

}  // namespace brindle::art::detail
