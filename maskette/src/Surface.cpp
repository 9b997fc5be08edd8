#include "masklib/Surface.h"

#include <QPainter>
#include <cmath>

namespace masklib {

namespace {

Error InvalidValue(const char* property, double value) {
    return Error(ErrorCode::InvalidPropertyValue,
                 QStringLiteral("Invalid property value: %1 cannot be %2")
                     .arg(QString::fromLatin1(property))
                     .arg(value));
}

int TwipsToPixels(float twips) {
    if (!(std::fabs(twips) < 1e9f)) {
        throw InvalidValue("the size", static_cast<double>(twips));
    }
    return std::max(0, static_cast<int>(std::lround(twips / Surface::kTwipsPerPixel)));
}

}  // namespace

Surface::Surface() {
    ResizeLayer();
}

Surface::~Surface() = default;

void Surface::Set(const char* property) {
    Changed(property);
}

void Surface::SetPicture(const Picture& p) {
    picture_ = p;
    Set("Picture");
}

void Surface::SetMaskPicture(const Picture& p) {
    maskPicture_ = p;
    Set("MaskPicture");
}

void Surface::SetMaskColor(Colour c) {
    maskColor_ = c;
    Set("MaskColor");
}

void Surface::SetBackStyle(std::int16_t mode) {
    if (mode != 0 && mode != 1) {
        throw InvalidValue("BackStyle", mode);
    }
    backStyle_ = mode;
    Set("BackStyle");
}

bool Surface::IsSeeThrough(int x, int y) const {
    if (backStyle_ != 0) {
        return false;
    }
    const QImage& mask = maskPicture_.Image();
    if (!mask.valid(x, y)) {
        return true;
    }
    const QRgb pixel = mask.pixel(x, y);
    return qAlpha(pixel) == 0 || (pixel & 0xFFFFFF) == (ToRgb(maskColor_) & 0xFFFFFF);
}

void Surface::SetWidth(float twips) {
    const int px = TwipsToPixels(twips);
    if (px == widthPx_) {
        return;
    }
    widthPx_ = px;
    Rescale();
    ResizeLayer();
    Set("Width");
    if (events_) {
        events_->Resize();
    }
}

void Surface::SetHeight(float twips) {
    const int px = TwipsToPixels(twips);
    if (px == heightPx_) {
        return;
    }
    heightPx_ = px;
    Rescale();
    ResizeLayer();
    Set("Height");
    if (events_) {
        events_->Resize();
    }
}

void Surface::HostResize(int widthPx, int heightPx) {
    if (widthPx == widthPx_ && heightPx == heightPx_) {
        return;
    }
    widthPx_ = std::max(0, widthPx);
    heightPx_ = std::max(0, heightPx);
    Rescale();
    ResizeLayer();
    Set("Size");
    if (events_) {
        events_->Resize();
    }
}

void Surface::ResizeLayer() {
    if (layer_.width() == widthPx_ && layer_.height() == heightPx_) {
        return;
    }
    QImage next(std::max(widthPx_, 1), std::max(heightPx_, 1), QImage::Format_ARGB32_Premultiplied);
    next.fill(Qt::transparent);
    if (!layer_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, layer_);
    }
    layer_ = next;
}

double Surface::TwipsPerUnit(std::int16_t unit, bool horizontal) const {
    switch (unit) {
        case kUser: {
            const double extent = horizontal ? scaleWidth_ : scaleHeight_;
            const double twips = horizontal ? Width() : Height();
            return extent == 0 ? 0 : twips / extent;
        }
        case kTwips:
            return 1;
        case kPoints:
            return 20;
        case kPixels:
            return kTwipsPerPixel;
        case kCharacters:
            return horizontal ? 120 : 240;
        case kInches:
            return 1440;
        case kMillimeters:
            return 1440 / 25.4;
        case kCentimeters:
            return 1440 / 2.54;
        case kHiMetric:
            return 1440 / 2540.0;
        default:
            throw Error(ErrorCode::InvalidCall,
                        QStringLiteral("Invalid procedure call or argument: %1 is no scale unit")
                            .arg(unit));
    }
}

void Surface::Rescale() {
    if (scaleMode_ == kUser) {
        return;
    }
    scaleWidth_ = static_cast<float>(Width() / TwipsPerUnit(scaleMode_, true));
    scaleHeight_ = static_cast<float>(Height() / TwipsPerUnit(scaleMode_, false));
}

void Surface::SetScaleMode(std::int16_t mode) {
    if (mode < kUser || mode > kHiMetric) {
        throw InvalidValue("ScaleMode", mode);
    }
    scaleMode_ = mode;
    if (mode != kUser) {
        scaleLeft_ = 0;
        scaleTop_ = 0;
        Rescale();
    }
    Set("ScaleMode");
}

void Surface::SetScaleLeft(float v) {
    scaleLeft_ = v;
    scaleMode_ = kUser;
    Set("ScaleLeft");
}

void Surface::SetScaleTop(float v) {
    scaleTop_ = v;
    scaleMode_ = kUser;
    Set("ScaleTop");
}

void Surface::SetScaleWidth(float v) {
    if (v == 0) {
        throw InvalidValue("ScaleWidth", 0);
    }
    scaleWidth_ = v;
    scaleMode_ = kUser;
    Set("ScaleWidth");
}

void Surface::SetScaleHeight(float v) {
    if (v == 0) {
        throw InvalidValue("ScaleHeight", 0);
    }
    scaleHeight_ = v;
    scaleMode_ = kUser;
    Set("ScaleHeight");
}

void Surface::SetCurrentX(float v) {
    currentX_ = v;
    Set("CurrentX");
}

void Surface::SetCurrentY(float v) {
    currentY_ = v;
    Set("CurrentY");
}

float Surface::ScaleX(float width, std::optional<std::int16_t> from,
                      std::optional<std::int16_t> to) const {
    const double target = TwipsPerUnit(to.value_or(scaleMode_), true);
    const double twips = width * TwipsPerUnit(from.value_or(kHiMetric), true);
    return target == 0 ? 0.0f : static_cast<float>(twips / target);
}

float Surface::ScaleY(float height, std::optional<std::int16_t> from,
                      std::optional<std::int16_t> to) const {
    const double target = TwipsPerUnit(to.value_or(scaleMode_), false);
    const double twips = height * TwipsPerUnit(from.value_or(kHiMetric), false);
    return target == 0 ? 0.0f : static_cast<float>(twips / target);
}

double Surface::ToPixelX(float x) const {
    return (x - scaleLeft_) * TwipsPerUnit(scaleMode_, true) / kTwipsPerPixel;
}

double Surface::ToPixelY(float y) const {
    return (y - scaleTop_) * TwipsPerUnit(scaleMode_, false) / kTwipsPerPixel;
}

float Surface::ToScaleX(double xPixel) const {
    const double t = TwipsPerUnit(scaleMode_, true);
    return static_cast<float>(scaleLeft_ + (t == 0 ? 0 : xPixel * kTwipsPerPixel / t));
}

float Surface::ToScaleY(double yPixel) const {
    const double t = TwipsPerUnit(scaleMode_, false);
    return static_cast<float>(scaleTop_ + (t == 0 ? 0 : yPixel * kTwipsPerPixel / t));
}

void Surface::SetEnabled(bool v) {
    enabled_ = v;
    Set("Enabled");
}

void Surface::SetFont(const masklib::Font& f) {
    font_ = f;
    Set("Font");
}

void Surface::SetFontName(const QString& v) {
    font_.Name = v;
    Set("FontName");
}

void Surface::SetFontSize(float v) {
    if (!(v > 0 && v <= 2048)) {
        throw InvalidValue("FontSize", static_cast<double>(v));
    }
    font_.Size = v;
    Set("FontSize");
}

void Surface::SetFontBold(bool v) {
    font_.Weight = v ? 700 : 400;
    Set("FontBold");
}

void Surface::SetFontItalic(bool v) {
    font_.Italic = v;
    Set("FontItalic");
}

void Surface::SetFontStrikethru(bool v) {
    font_.Strikethru = v;
    Set("FontStrikethru");
}

void Surface::SetForeColor(Colour v) {
    foreColor_ = v;
    Set("ForeColor");
}

void Surface::SetFillColor(Colour v) {
    fillColor_ = v;
    Set("FillColor");
}

void Surface::SetFillStyle(std::int16_t v) {
    if (v < 0 || v > 7) {
        throw InvalidValue("FillStyle", v);
    }
    fillStyle_ = v;
    Set("FillStyle");
}

void Surface::SetDrawMode(std::int16_t v) {
    if (v < 1 || v > 16) {
        throw InvalidValue("DrawMode", v);
    }
    drawMode_ = v;
    Set("DrawMode");
}

void Surface::SetDrawStyle(std::int16_t v) {
    if (v < 0 || v > 6) {
        throw InvalidValue("DrawStyle", v);
    }
    drawStyle_ = v;
    Set("DrawStyle");
}

void Surface::SetDrawWidth(std::int16_t v) {
    if (v < 1) {
        throw InvalidValue("DrawWidth", v);
    }
    drawWidth_ = v;
    Set("DrawWidth");
}

void Surface::SetMousePointer(std::int16_t v) {
    if ((v < 0 || v > 15) && v != 99) {
        throw InvalidValue("MousePointer", v);
    }
    mousePointer_ = v;
    Set("MousePointer");
}

void Surface::SetMouseIcon(const Picture& p) {
    mouseIcon_ = p;
    Set("MouseIcon");
}

void Surface::SetAppearance(std::int16_t v) {
    if (v != 0 && v != 1) {
        throw InvalidValue("Appearance", v);
    }
    appearance_ = v;
    Set("Appearance");
}

}  // namespace masklib
