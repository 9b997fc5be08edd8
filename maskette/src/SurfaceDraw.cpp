/*
 * Draws onto the surface's layer image and composes the final images. Each drawing call converts
 * its coordinates from the current scale to pixels and gets the layer, which is created on demand.
 * It then sets pen and brush from the drawing properties, paints, moves CurrentX and CurrentY, and
 * calls Drawn. Image lays the layer over the picture. Render does the same over the back colour,
 * or with a transparent back style clears every pixel that ShapeBits leaves hidden.
 */
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "SurfaceState.h"

namespace masklib {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// DrawStyle 5 draws no outline, and lines wider than one pixel are always solid. Styles 1 to 4
// pick a dash pattern; 0, 6 and anything else are solid.
Qt::PenStyle PenStyle(std::int16_t drawStyle, std::int16_t drawWidth) {
    if (drawStyle == 5) {
        return Qt::NoPen;
    }
    if (drawWidth > 1) {
        return Qt::SolidLine;  // patterned lines are one pixel wide only
    }
    switch (drawStyle) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}

// FillStyle 1, and any unlisted value, leaves shapes unfilled; 0 fills them solid.
Qt::BrushStyle BrushStyle(std::int16_t fillStyle) {
    switch (fillStyle) {
        case 0:
            return Qt::SolidPattern;
        case 2:
            return Qt::HorPattern;
        case 3:
            return Qt::VerPattern;
        case 4:
            return Qt::BDiagPattern;
        case 5:
            return Qt::FDiagPattern;
        case 6:
            return Qt::CrossPattern;
        case 7:
            return Qt::DiagCrossPattern;
        default:
            return Qt::NoBrush;
    }
}

// Angles run counter-clockwise from the positive x axis. y is subtracted because pixel rows grow
// downward.
QPointF OnEllipse(QPointF c, double rx, double ry, double angle) {
    return {c.x() + rx * std::cos(angle), c.y() - ry * std::sin(angle)};
}

}  // namespace

// Pen and brush of the drawing layer, from the surface's drawing properties.
static void Prepare(QPainter& p, QColor pen, std::int16_t drawStyle, std::int16_t drawWidth,
                    Colour fillColour, std::int16_t fillStyle) {
    // Antialiasing is off, so every edge pixel takes the full pen or fill colour, which keeps
    // mask-colour tests exact.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen qpen(pen, drawWidth, PenStyle(drawStyle, drawWidth), Qt::FlatCap, Qt::MiterJoin);
    p.setPen(qpen);
    p.setBrush(QBrush(QColor::fromRgb(ToRgb(fillColour)), BrushStyle(fillStyle)));
}

void Surface::DrawCircle(float x, float y, float radius, std::optional<Colour> colour,
                         std::optional<float> start, std::optional<float> end,
                         std::optional<float> aspect) {
    // The radius is converted with the horizontal scale only, so a user scale with unequal units
    // does not stretch the circle.
    const QPointF c(d_->ToPixelX(x), d_->ToPixelY(y));
    const double r = std::fabs(radius * d_->TwipsPerUnit(d_->scaleMode_, true) / kTwipsPerPixel);
    const double a = aspect ? std::fabs(static_cast<double>(*aspect)) : 1.0;
    // Aspect scales the shorter radius. For example, radius 100 px with aspect 0.5 gives rx 100
    // and ry 50, and aspect 2 gives rx 50 and ry 100.
    const double rx = a <= 1 ? r : (a == 0 ? 0 : r / a);
    const double ry = a <= 1 ? r * a : r;
    QPainter p(&d_->Layer());
    Prepare(p, QColor::fromRgb(ToRgb(colour.value_or(d_->foreColor_))), d_->drawStyle_,
            d_->drawWidth_, d_->fillColor_, d_->fillStyle_);
    const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    // With no angles, a full ellipse is drawn and filled with the current brush.
    if (!start && !end) {
        p.drawEllipse(box);
    } else {
        // Angles are in radians; a missing start is 0 and a missing end is 2π. Only their
        // magnitudes place the arc.
        const double s = start ? static_cast<double>(*start) : 0.0;
        const double e = end ? static_cast<double>(*end) : kTwoPi;
        const double from = std::fabs(s);
        // The span wraps once. For example, start 3π/2 and end π/2 give -π + 2π = π. Equal angles
        // give a full turn.
        double span = std::fabs(e) - from;
        if (span <= 0) {
            span += kTwoPi;
        }
        // A negative angle also draws the radius to that end of the arc; both negative make a
        // closed (fillable) pie.
        QPainterPath path;
        if (s < 0 && e < 0) {
            path.moveTo(c);
            // QPainterPath takes degrees, hence the conversion.
            path.arcTo(box, from * 180 / std::numbers::pi, span * 180 / std::numbers::pi);
            path.closeSubpath();
        } else {
            path.arcMoveTo(box, from * 180 / std::numbers::pi);
            path.arcTo(box, from * 180 / std::numbers::pi, span * 180 / std::numbers::pi);
            if (s < 0) {
                path.moveTo(c);
                path.lineTo(OnEllipse(c, rx, ry, from));
            }
            if (e < 0) {
                path.moveTo(c);
                path.lineTo(OnEllipse(c, rx, ry, from + span));
            }
            // Open arcs, with or without radii, are never filled.
            p.setBrush(Qt::NoBrush);
        }
        p.drawPath(path);
    }
    p.end();
    d_->currentX_ = x;
    d_->currentY_ = y;
    Drawn();
}

void Surface::DrawLine(float x1, float y1, float x2, float y2, std::optional<Colour> colour,
                       LineShape shape) {
    const QColor pen = QColor::fromRgb(ToRgb(colour.value_or(d_->foreColor_)));
    // Endpoints are floored to whole pixels before drawing.
    const QPointF a(std::floor(d_->ToPixelX(x1)), std::floor(d_->ToPixelY(y1)));
    const QPointF b(std::floor(d_->ToPixelX(x2)), std::floor(d_->ToPixelY(y2)));
    QPainter p(&d_->Layer());
    Prepare(p, pen, d_->drawStyle_, d_->drawWidth_, d_->fillColor_, d_->fillStyle_);
    const QRectF box = QRectF(a, b).normalized();
    switch (shape) {
        case LineShape::Line:
            p.drawLine(a, b);
            break;
        case LineShape::Box:
            p.drawRect(box);
            break;
        case LineShape::FilledBox:
            // The filled box uses the line colour, not FillColor. It is widened by one pixel so
            // that both corner pixels are included, as with the outline box.
            p.fillRect(box.adjusted(0, 0, 1, 1), pen);
            break;
    }
    p.end();
    d_->currentX_ = x2;
    d_->currentY_ = y2;
    Drawn();
}

// Paints a square DrawWidth pixels wide, centred on the point. For example, width 3 covers px-1 to
// px+1. The fill style is not used.
void Surface::PointSet(float x, float y, Colour colour) {
    const int px = static_cast<int>(std::floor(d_->ToPixelX(x)));
    const int py = static_cast<int>(std::floor(d_->ToPixelY(y)));
    QPainter p(&d_->Layer());
    const int w = d_->drawWidth_;
    p.fillRect(QRect(px - (w - 1) / 2, py - (w - 1) / 2, w, w), QColor::fromRgb(ToRgb(colour)));
    p.end();
    d_->currentX_ = x;
    d_->currentY_ = y;
    Drawn();
}

// Returns -1 for points outside the surface. Otherwise it composes a full Image on every call and
// reads the picture and layer together.
std::int32_t Surface::Point(float x, float y) const {
    const int px = static_cast<int>(std::floor(d_->ToPixelX(x)));
    const int py = static_cast<int>(std::floor(d_->ToPixelY(y)));
    if (px < 0 || py < 0 || px >= d_->widthPx_ || py >= d_->heightPx_) {
        return -1;
    }
    return static_cast<std::int32_t>(FromRgb(Image().Image().pixel(px, py)));
}

// Text starts at the current point with its top there: the baseline is lowered by the ascent.
// Afterwards the current point moves to the left scale edge, one line height further down.
void Surface::DrawText(const QString& text) {
    QFont qfont(d_->font_.Name);
    qfont.setPointSizeF(static_cast<double>(d_->font_.Size));
    // Clamped to 1–1000, the range QFont accepts for weights.
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp<int>(d_->font_.Weight, 1, 1000)));
    qfont.setItalic(d_->font_.Italic);
    qfont.setUnderline(d_->font_.Underline);
    qfont.setStrikeOut(d_->font_.Strikethru);
    QPainter p(&d_->Layer());
    p.setFont(qfont);
    p.setPen(QColor::fromRgb(ToRgb(d_->foreColor_)));
    const QFontMetricsF metrics(qfont, &d_->Layer());
    p.drawText(QPointF(d_->ToPixelX(d_->currentX_), d_->ToPixelY(d_->currentY_) + metrics.ascent()),
               text);
    p.end();
    d_->currentX_ = d_->scaleLeft_;
    d_->currentY_ = ToScaleY(d_->ToPixelY(d_->currentY_) + metrics.height());
    Drawn();
}

// Only the drawn layer is discarded; the picture stays. The current point resets to 0,0, not to
// the scale origin.
void Surface::Cls() {
    d_->layer_ = QImage();
    d_->currentX_ = 0;
    d_->currentY_ = 0;
    Drawn();
}

// Composed at least 1×1 and then cut to the exact pixel size.
Picture Surface::Image() const {
    QImage image(std::max(d_->widthPx_, 1), std::max(d_->heightPx_, 1), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawImage(0, 0, d_->picture_.Image());
    if (!d_->layer_.isNull()) {
        p.drawImage(0, 0, d_->layer_);
    }
    p.end();
    return masklib::Picture::FromImage(image.copy(0, 0, d_->widthPx_, d_->heightPx_));
}

// A zero-size surface yields a null image before any painting.
QImage Surface::Render() const {
    QImage image(d_->widthPx_, d_->heightPx_, QImage::Format_ARGB32);
    if (image.isNull()) {
        return image;
    }
    image.fill(d_->backStyle_ != 0 ? QColor::fromRgb(ToRgb(0x8000000F)) : QColor(Qt::transparent));
    QPainter p(&image);
    p.drawImage(0, 0, d_->picture_.Image());
    if (!d_->layer_.isNull()) {
        p.drawImage(0, 0, d_->layer_);
    }
    p.end();
    // With a transparent back style, every pixel whose shape bit is clear becomes fully
    // transparent black. The bit image matches the surface's size here, because both sides are at
    // least 1.
    if (d_->backStyle_ == 0) {
        const QImage bits = ShapeBits();
        for (int y = 0; y < d_->heightPx_; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const uchar* shown = bits.constScanLine(y);
            for (int x = 0; x < d_->widthPx_; ++x) {
                if ((shown[x >> 3] & (1u << (x & 7))) == 0) {
                    line[x] = 0;
                }
            }
        }
    }
    return image;
}

}  // namespace masklib
