/*
 * Holds a drawing surface's properties in a private State and checks values as they are set. Each
 * setter throws before storing a value it refuses; otherwise it stores the value and calls Set,
 * which forwards the property to Changed. The size is kept in pixels and shown in twips. A size
 * change recomputes the scale extents, resizes the drawing layer and then raises Resize. The scale
 * mode fixes how many twips one unit holds, and setting any scale edge or extent switches to user
 * mode. With a transparent back style, the mask picture and mask colour decide which pixels are
 * shown.
 */
#include "SurfaceState.h"

#include "Raise.h"

#include <QPainter>
#include <cmath>
#include <iterator>

namespace masklib {

namespace {

// Builds the InvalidPropertyValue error, naming the property and the refused value.
Error InvalidValue(const char* property, double value) {
    return Error(ErrorCode::InvalidPropertyValue,
                 QStringLiteral("Invalid property value: %1 cannot be %2")
                     .arg(QString::fromLatin1(property))
                     .arg(value));
}

// The negated comparison also refuses NaN and infinity. Values of 1e9 twips or more in magnitude
// are refused, and a negative result clamps to 0 pixels.
int TwipsToPixels(float twips) {
    if (!(std::fabs(twips) < 1e9f)) {
        throw InvalidValue("the size", static_cast<double>(twips));
    }
    return std::max(0, static_cast<int>(std::lround(twips / Surface::kTwipsPerPixel)));
}

}  // namespace

// The order of kNames must follow SurfaceProperty exactly. The static_assert checks only the
// count, not the order.
const char* NameOf(SurfaceProperty property) {
    static constexpr const char* kNames[] = {
        "Picture",  "MaskPicture", "MaskColor",      "BackStyle",    "Width",      "Height",
        "Size",     "ScaleMode",   "ScaleLeft",      "ScaleTop",     "ScaleWidth", "ScaleHeight",
        "CurrentX", "CurrentY",    "Enabled",        "Font",         "FontName",   "FontSize",
        "FontBold", "FontItalic",  "FontStrikethru", "ForeColor",    "FillColor",  "FillStyle",
        "DrawMode", "DrawStyle",   "DrawWidth",      "MousePointer", "MouseIcon",  "Appearance",
    };
    static_assert(std::size(kNames) == static_cast<std::size_t>(SurfaceProperty::Appearance) + 1);
    return kNames[static_cast<std::size_t>(property)];
}

Surface::Surface() : d_(std::make_unique<State>()) {}

Surface::~Surface() = default;

void Surface::Set(SurfaceProperty property) {
    Changed(property);
}

// Plain accessors.
const Picture& Surface::Picture() const {
    return d_->picture_;
}
const Picture& Surface::MaskPicture() const {
    return d_->maskPicture_;
}
Colour Surface::MaskColor() const {
    return d_->maskColor_;
}
std::int16_t Surface::BackStyle() const {
    return d_->backStyle_;
}
// Derived from the pixel width, so a width set in twips reads back rounded to whole pixels.
float Surface::Width() const {
    return d_->WidthTwips();
}
float Surface::Height() const {
    return d_->HeightTwips();
}
int Surface::PixelWidth() const {
    return d_->widthPx_;
}
int Surface::PixelHeight() const {
    return d_->heightPx_;
}
std::int16_t Surface::ScaleMode() const {
    return d_->scaleMode_;
}
float Surface::ScaleLeft() const {
    return d_->scaleLeft_;
}
float Surface::ScaleTop() const {
    return d_->scaleTop_;
}
float Surface::ScaleWidth() const {
    return d_->scaleWidth_;
}
float Surface::ScaleHeight() const {
    return d_->scaleHeight_;
}
float Surface::CurrentX() const {
    return d_->currentX_;
}
float Surface::CurrentY() const {
    return d_->currentY_;
}
bool Surface::Enabled() const {
    return d_->enabled_;
}
const masklib::Font& Surface::Font() const {
    return d_->font_;
}
Colour Surface::ForeColor() const {
    return d_->foreColor_;
}
Colour Surface::FillColor() const {
    return d_->fillColor_;
}
std::int16_t Surface::FillStyle() const {
    return d_->fillStyle_;
}
std::int16_t Surface::DrawMode() const {
    return d_->drawMode_;
}
std::int16_t Surface::DrawStyle() const {
    return d_->drawStyle_;
}
std::int16_t Surface::DrawWidth() const {
    return d_->drawWidth_;
}
std::int16_t Surface::MousePointer() const {
    return d_->mousePointer_;
}
const Picture& Surface::MouseIcon() const {
    return d_->mouseIcon_;
}
std::int16_t Surface::Appearance() const {
    return d_->appearance_;
}

void Surface::SetPicture(const masklib::Picture& p) {
    d_->picture_ = p;
    Set(SurfaceProperty::Picture);
}

void Surface::SetMaskPicture(const masklib::Picture& p) {
    d_->maskPicture_ = p;
    Set(SurfaceProperty::MaskPicture);
}

void Surface::SetMaskColor(Colour c) {
    d_->maskColor_ = c;
    Set(SurfaceProperty::MaskColor);
}

void Surface::SetBackStyle(std::int16_t mode) {
    if (mode != 0 && mode != 1) {
        throw InvalidValue("BackStyle", mode);
    }
    d_->backStyle_ = mode;
    Set(SurfaceProperty::BackStyle);
}

// An opaque back style shows every pixel. Outside the mask image everything is see-through. Inside
// it, a pixel is see-through when its alpha is 0 or its RGB equals the mask colour's; the mask
// colour's own alpha byte is ignored.
bool Surface::IsSeeThrough(int x, int y) const {
    if (d_->backStyle_ != 0) {
        return false;
    }
    const QImage& mask = d_->maskPicture_.Image();
    if (!mask.valid(x, y)) {
        return true;
    }
    const QRgb pixel = mask.pixel(x, y);
    return qAlpha(pixel) == 0 || (pixel & 0xFFFFFF) == (ToRgb(d_->maskColor_) & 0xFFFFFF);
}

// Builds a one-bit shape where colour index 1 means shown. Bit x of byte x>>3 stands for column x,
// least significant bit first.
QImage Surface::ShapeBits() const {
    const int w = d_->widthPx_;
    const int h = d_->heightPx_;
    // Kept at least 1×1 so that a zero size still yields a real image.
    QImage bits(std::max(w, 1), std::max(h, 1), QImage::Format_MonoLSB);
    if (bits.isNull()) {
        return bits;
    }
    bits.setColor(0, qRgb(255, 255, 255));
    bits.setColor(1, qRgb(0, 0, 0));
    // An opaque surface of non-zero size is fully shown. A zero-size surface, or a transparent
    // one, starts with every pixel hidden.
    bits.fill(d_->backStyle_ != 0 && w > 0 && h > 0 ? 1 : 0);
    if (d_->backStyle_ != 0 || d_->maskPicture_.Image().isNull()) {
        return bits;  // opaque, or nothing to show: no pixel of a missing mask is shown
    }
    const QImage& source = d_->maskPicture_.Image();
    // Only 32-bit RGB formats are read directly; any other format is converted so that each scan
    // line can be read as QRgb.
    const bool direct =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    const QImage mask = direct ? source : source.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToRgb(d_->maskColor_) & 0xFFFFFF;
    // Pixels beyond the mask image keep the hidden value filled above.
    const int columns = std::min(w, mask.width());
    const int rows = std::min(h, mask.height());
    for (int y = 0; y < rows; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        uchar* out = bits.scanLine(y);
        for (int x = 0; x < columns; ++x) {
            const QRgb pixel = in[x];
            if (qAlpha(pixel) != 0 && (pixel & 0xFFFFFF) != key) {
                // For example, x = 10 sets bit 2 of byte 1.
                out[x >> 3] = static_cast<uchar>(out[x >> 3] | (1u << (x & 7)));
            }
        }
    }
    return bits;
}

// Compares pixel counts, so a twips change that rounds to the same width does nothing and raises
// no Resize. Rescale runs before Resize is raised so that a handler sees the new extents.
void Surface::SetWidth(float twips) {
    const int px = TwipsToPixels(twips);
    if (px == d_->widthPx_) {
        return;
    }
    d_->widthPx_ = px;
    d_->Rescale();
    d_->ResizeLayer();
    Set(SurfaceProperty::Width);
    Raise(Events.Resize);
}

void Surface::SetHeight(float twips) {
    const int px = TwipsToPixels(twips);
    if (px == d_->heightPx_) {
        return;
    }
    d_->heightPx_ = px;
    d_->Rescale();
    d_->ResizeLayer();
    Set(SurfaceProperty::Height);
    Raise(Events.Resize);
}

// Takes pixels straight from the host and clamps negatives to 0. It reports Size rather than Width
// or Height.
void Surface::HostResize(int widthPx, int heightPx) {
    if (widthPx == d_->widthPx_ && heightPx == d_->heightPx_) {
        return;
    }
    d_->widthPx_ = std::max(0, widthPx);
    d_->heightPx_ = std::max(0, heightPx);
    d_->Rescale();
    d_->ResizeLayer();
    Set(SurfaceProperty::Size);
    Raise(Events.Resize);
}

// With no layer yet there is nothing to resize; Layer creates one on first use. Old drawing is
// kept at the top-left: growing adds transparent space and shrinking crops.
void Surface::State::ResizeLayer() {
    if (layer_.isNull() || (layer_.width() == widthPx_ && layer_.height() == heightPx_)) {
        return;
    }
    QImage next(std::max(widthPx_, 1), std::max(heightPx_, 1), QImage::Format_ARGB32_Premultiplied);
    next.fill(Qt::transparent);
    QPainter p(&next);
    p.drawImage(0, 0, layer_);
    p.end();
    layer_ = next;
}

// Created lazily on the first draw, fully transparent and at least 1×1. Cls clears it back to
// null.
QImage& Surface::State::Layer() {
    if (layer_.isNull()) {
        layer_ = QImage(std::max(widthPx_, 1), std::max(heightPx_, 1),
                        QImage::Format_ARGB32_Premultiplied);
        layer_.fill(Qt::transparent);
    }
    return layer_;
}

// In user mode, one unit is the side's twips divided by its extent. For example, a 3000-twip width
// with ScaleWidth 100 gives 30 twips per unit. An extent of 0 gives 0, which the callers treat as
// "no conversion". Character units are 120 twips across and 240 down. Any unknown unit throws
// InvalidCall.
double Surface::State::TwipsPerUnit(std::int16_t unit, bool horizontal) const {
    switch (unit) {
        case kUser: {
            const double extent = horizontal ? scaleWidth_ : scaleHeight_;
            const double twips = horizontal ? WidthTwips() : HeightTwips();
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

// Outside user mode, the extents follow the size. For example, a width of 1440 twips in inches
// gives ScaleWidth 1.
void Surface::State::Rescale() {
    if (scaleMode_ == kUser) {
        return;
    }
    // A scale extent is never 0 (SetScaleWidth and SetScaleHeight refuse it, and a stored 0
    // could not be read back): a side of no pixels keeps the extent it had.
    if (widthPx_ > 0) {
        scaleWidth_ = static_cast<float>(WidthTwips() / TwipsPerUnit(scaleMode_, true));
    }
    if (heightPx_ > 0) {
        scaleHeight_ = static_cast<float>(HeightTwips() / TwipsPerUnit(scaleMode_, false));
    }
}

// Only modes from kUser through kHiMetric are accepted. Any mode other than user resets the origin
// to 0,0 and recomputes both extents. Choosing user mode keeps the current origin and extents.
void Surface::SetScaleMode(std::int16_t mode) {
    if (mode < kUser || mode > kHiMetric) {
        throw InvalidValue("ScaleMode", mode);
    }
    d_->scaleMode_ = mode;
    if (mode != kUser) {
        d_->scaleLeft_ = 0;
        d_->scaleTop_ = 0;
        d_->Rescale();
    }
    Set(SurfaceProperty::ScaleMode);
}

// Each of the four scale setters switches to user mode without touching the other three values, so
// those keep the numbers the previous mode gave them.
void Surface::SetScaleLeft(float v) {
    d_->scaleLeft_ = v;
    d_->scaleMode_ = kUser;
    Set(SurfaceProperty::ScaleLeft);
}

void Surface::SetScaleTop(float v) {
    d_->scaleTop_ = v;
    d_->scaleMode_ = kUser;
    Set(SurfaceProperty::ScaleTop);
}

void Surface::SetScaleWidth(float v) {
    if (v == 0) {
        throw InvalidValue("ScaleWidth", 0);
    }
    d_->scaleWidth_ = v;
    d_->scaleMode_ = kUser;
    Set(SurfaceProperty::ScaleWidth);
}

void Surface::SetScaleHeight(float v) {
    if (v == 0) {
        throw InvalidValue("ScaleHeight", 0);
    }
    d_->scaleHeight_ = v;
    d_->scaleMode_ = kUser;
    Set(SurfaceProperty::ScaleHeight);
}

void Surface::SetCurrentX(float v) {
    d_->currentX_ = v;
    Set(SurfaceProperty::CurrentX);
}

void Surface::SetCurrentY(float v) {
    d_->currentY_ = v;
    Set(SurfaceProperty::CurrentY);
}

// from defaults to HiMetric and to defaults to the current scale mode, and the conversion goes
// through twips. For example, 2540 HiMetric is 1440 twips, which is 1 inch. A target of 0 twips
// per unit gives 0.
float Surface::ScaleX(float width, std::optional<std::int16_t> from,
                      std::optional<std::int16_t> to) const {
    const double target = d_->TwipsPerUnit(to.value_or(d_->scaleMode_), true);
    const double twips = width * d_->TwipsPerUnit(from.value_or(kHiMetric), true);
    return target == 0 ? 0.0f : static_cast<float>(twips / target);
}

float Surface::ScaleY(float height, std::optional<std::int16_t> from,
                      std::optional<std::int16_t> to) const {
    const double target = d_->TwipsPerUnit(to.value_or(d_->scaleMode_), false);
    const double twips = height * d_->TwipsPerUnit(from.value_or(kHiMetric), false);
    return target == 0 ? 0.0f : static_cast<float>(twips / target);
}

// Subtracts the scale origin, converts to twips, then to pixels; the result may be fractional or
// negative.
double Surface::State::ToPixelX(float x) const {
    return (x - scaleLeft_) * TwipsPerUnit(scaleMode_, true) / kTwipsPerPixel;
}

double Surface::State::ToPixelY(float y) const {
    return (y - scaleTop_) * TwipsPerUnit(scaleMode_, false) / kTwipsPerPixel;
}

// Inverse of ToPixelX. A user scale with a zero extent maps every pixel to ScaleLeft.
float Surface::ToScaleX(double xPixel) const {
    const double t = d_->TwipsPerUnit(d_->scaleMode_, true);
    return static_cast<float>(d_->scaleLeft_ + (t == 0 ? 0 : xPixel * kTwipsPerPixel / t));
}

float Surface::ToScaleY(double yPixel) const {
    const double t = d_->TwipsPerUnit(d_->scaleMode_, false);
    return static_cast<float>(d_->scaleTop_ + (t == 0 ? 0 : yPixel * kTwipsPerPixel / t));
}

void Surface::SetEnabled(bool v) {
    d_->enabled_ = v;
    Set(SurfaceProperty::Enabled);
}

void Surface::SetFont(const masklib::Font& f) {
    d_->font_ = f;
    Set(SurfaceProperty::Font);
}

void Surface::SetFontName(const QString& v) {
    d_->font_.Name = v;
    Set(SurfaceProperty::FontName);
}

// Accepts sizes above 0 and up to 2048; the negated test also refuses NaN.
void Surface::SetFontSize(float v) {
    if (!(v > 0 && v <= 2048)) {
        throw InvalidValue("FontSize", static_cast<double>(v));
    }
    d_->font_.Size = v;
    Set(SurfaceProperty::FontSize);
}

void Surface::SetFontBold(bool v) {
    // Bold is stored as a weight, 700 for bold and 400 otherwise.
    d_->font_.Weight = v ? 700 : 400;
    Set(SurfaceProperty::FontBold);
}

void Surface::SetFontItalic(bool v) {
    d_->font_.Italic = v;
    Set(SurfaceProperty::FontItalic);
}

void Surface::SetFontStrikethru(bool v) {
    d_->font_.Strikethru = v;
    Set(SurfaceProperty::FontStrikethru);
}

void Surface::SetForeColor(Colour v) {
    d_->foreColor_ = v;
    Set(SurfaceProperty::ForeColor);
}

void Surface::SetFillColor(Colour v) {
    d_->fillColor_ = v;
    Set(SurfaceProperty::FillColor);
}

void Surface::SetFillStyle(std::int16_t v) {
    if (v < 0 || v > 7) {
        throw InvalidValue("FillStyle", v);
    }
    d_->fillStyle_ = v;
    Set(SurfaceProperty::FillStyle);
}

void Surface::SetDrawMode(std::int16_t v) {
    if (v < 1 || v > 16) {
        throw InvalidValue("DrawMode", v);
    }
    d_->drawMode_ = v;
    Set(SurfaceProperty::DrawMode);
}

void Surface::SetDrawStyle(std::int16_t v) {
    if (v < 0 || v > 6) {
        throw InvalidValue("DrawStyle", v);
    }
    d_->drawStyle_ = v;
    Set(SurfaceProperty::DrawStyle);
}

void Surface::SetDrawWidth(std::int16_t v) {
    if (v < 1) {
        throw InvalidValue("DrawWidth", v);
    }
    d_->drawWidth_ = v;
    Set(SurfaceProperty::DrawWidth);
}

void Surface::SetMousePointer(std::int16_t v) {
    // Accepts 0 to 15, plus 99.
    if ((v < 0 || v > 15) && v != 99) {
        throw InvalidValue("MousePointer", v);
    }
    d_->mousePointer_ = v;
    Set(SurfaceProperty::MousePointer);
}

void Surface::SetMouseIcon(const masklib::Picture& p) {
    d_->mouseIcon_ = p;
    Set(SurfaceProperty::MouseIcon);
}

void Surface::SetAppearance(std::int16_t v) {
    if (v != 0 && v != 1) {
        throw InvalidValue("Appearance", v);
    }
    d_->appearance_ = v;
    Set(SurfaceProperty::Appearance);
}

}  // namespace masklib
