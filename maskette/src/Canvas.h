#pragma once

// TmpPic: the hidden canvas on which the control stretches its picture and draws its border.
// It keeps what is drawn on it and hands it out as one image; sizes and coordinates are twips.

#include <QImage>

#include "masklib/Types.h"

namespace masklib {

class Canvas {
  public:
    float Width() const { return static_cast<float>(image_.width() * 15); }
    float Height() const { return static_cast<float>(image_.height() * 15); }
    void SetWidth(float twips);
    void SetHeight(float twips);

    std::int16_t DrawWidth() const { return drawWidth_; }
    // Raises Error(InvalidPropertyValue) below 1.
    void SetDrawWidth(std::int16_t width);

    // The whole picture, scaled into the rectangle (plain copy of the source pixels).
    void PaintPicture(const Picture& picture, float x, float y, float width, float height);
    // A line in `colour`, DrawWidth pixels wide, centred on the points.
    void Line(float x1, float y1, float x2, float y2, Colour colour);
    // What is drawn, as a 24-bit picture.
    Picture Image() const;
    // Clears the canvas.
    void ClearPicture();

  private:
    void Resize(int widthPx, int heightPx);
    QImage image_{1, 1, QImage::Format_RGB32};
    std::int16_t drawWidth_ = 1;
};

}  // namespace masklib
