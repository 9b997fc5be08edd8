/*
 * Keeps a hidden RGB32 image whose size and coordinates arrive in twips and are divided by 15 to
 * get pixels. Changing the size keeps the old pixels at the top left and fills new area with
 * white. Drawing paints pictures and lines straight onto the image, and Image() hands out a copy
 * as a bitmap picture.
 */
#include "Canvas.h"

#include <QPainter>
#include <cmath>

namespace masklib {

namespace {

int Pixels(float twips) {
    // Written as !(x < limit) so that NaN fails too, along with anything of 1e9 twips or more.
    if (!(std::fabs(twips) < 1e9f)) {
        throw Error(ErrorCode::InvalidPropertyValue,
                    QStringLiteral("Invalid property value: the canvas cannot be %1 twips")
                        .arg(static_cast<double>(twips)));
    }
    // Rounded to the nearest pixel with a floor of one: 100 twips is 6.67, which gives 7; 0 or
    // negative twips give 1.
    return std::max(1, static_cast<int>(std::lround(twips / 15)));
}

}  // namespace

void Canvas::Resize(int widthPx, int heightPx) {
    // Setting the same size again is a no-op, so the drawn content stays exactly as it was.
    if (widthPx == image_.width() && heightPx == image_.height()) {
        return;
    }
    // The old image is copied in at (0, 0): shrinking crops its right and bottom edges, and
    // growing pads them with white.
    QImage next(widthPx, heightPx, QImage::Format_RGB32);
    next.fill(Qt::white);
    QPainter p(&next);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = next;
}

void Canvas::SetWidth(float twips) {
    Resize(Pixels(twips), image_.height());
}

void Canvas::SetHeight(float twips) {
    Resize(image_.width(), Pixels(twips));
}

void Canvas::SetDrawWidth(std::int16_t width) {
    if (width < 1) {
        throw Error(ErrorCode::InvalidPropertyValue,
                    QStringLiteral("Invalid property value: a line width of %1").arg(width));
    }
    drawWidth_ = width;
}

void Canvas::PaintPicture(const Picture& picture, float x, float y, float width, float height) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Source mode with no smoothing copies the picture's pixels as they are, nearest neighbour,
    // with no blending into the canvas.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QRectF target(x / 15.0, y / 15.0, width / 15.0, height / 15.0);
    p.drawImage(target, picture.Image().convertToFormat(QImage::Format_RGB32));
}

void Canvas::Line(float x1, float y1, float x2, float y2, Colour colour) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgb(ToRgb(colour)), drawWidth_, Qt::SolidLine, Qt::FlatCap));
    // Ends are floored to whole pixels: 29 twips is 1.93, which gives pixel 1.
    p.drawLine(QPointF(std::floor(x1 / 15.0), std::floor(y1 / 15.0)),
               QPointF(std::floor(x2 / 15.0), std::floor(y2 / 15.0)));
}

Picture Canvas::Image() const {
    return Picture::FromImage(image_);
}

void Canvas::ClearPicture() {
    // The size and DrawWidth are kept; only the pixels go back to white.
    image_.fill(Qt::white);
}

}  // namespace masklib
