#pragma once

// The surface's state: what its properties hold, and the unit conversions that read them.

#include <QImage>

#include "masklib/Surface.h"

namespace masklib {

struct MASKLIB_INTERNAL Surface::State {
    double TwipsPerUnit(std::int16_t unit, bool horizontal) const;
    double ToPixelX(float x) const;
    double ToPixelY(float y) const;
    float WidthTwips() const { return static_cast<float>(widthPx_ * kTwipsPerPixel); }
    float HeightTwips() const { return static_cast<float>(heightPx_ * kTwipsPerPixel); }
    // Scale extents follow the size unless the scale is user-defined (or the side is empty).
    void Rescale();
    // The drawing layer follows the size, keeping what was drawn.
    void ResizeLayer();
    // The drawing layer, made (transparent, at the surface's size) when first drawn on.
    QImage& Layer();

    masklib::Picture picture_;
    masklib::Picture maskPicture_;
    Colour maskColor_ = 0;
    std::int16_t backStyle_ = 1;
    int widthPx_ = 121;
    int heightPx_ = 113;
    std::int16_t scaleMode_ = kTwips;
    float scaleLeft_ = 0;
    float scaleTop_ = 0;
    float scaleWidth_ = 1815;
    float scaleHeight_ = 1695;
    float currentX_ = 0;
    float currentY_ = 0;
    bool enabled_ = true;
    masklib::Font font_;
    Colour foreColor_ = kButtonTextColour;
    Colour fillColor_ = 0;
    std::int16_t fillStyle_ = 1;
    std::int16_t drawMode_ = 13;
    std::int16_t drawStyle_ = 0;
    std::int16_t drawWidth_ = 1;
    std::int16_t mousePointer_ = 0;
    masklib::Picture mouseIcon_;
    std::int16_t appearance_ = 1;
    QImage layer_;  // what was drawn, transparent elsewhere; null until something is drawn
};

}  // namespace masklib
