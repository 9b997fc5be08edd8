#pragma once

// Basic value types of Masklib: colours, errors, fonts and picture objects.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "masklib/Export.h"

namespace masklib {

// A colour as the control stores it: 0x00BBGGRR for an RGB colour, or 0x800000nn for system
// colour number nn (0x80000012 is the button-text colour).
using Colour = std::uint32_t;

inline constexpr Colour kButtonTextColour = 0x80000012;

// The opaque Qt colour of a stored colour (system colours resolved through a fixed table).
MASKLIB_EXPORT QRgb ToRgb(Colour colour);
// The stored colour of a Qt colour (alpha dropped).
MASKLIB_EXPORT Colour FromRgb(QRgb rgb);

// The values of the enumeration `Appearance` (it types Appearance and BorderStyle). X11's
// headers define None as a macro; it is set aside here.
#pragma push_macro("None")
#undef None
enum class Appearance : std::int32_t { None = 0, Flat = 1 };
#pragma pop_macro("None")

// Scale units of ScaleMode, ScaleX and ScaleY.
enum ScaleUnit : std::int16_t {
    kUser = 0,
    kTwips = 1,
    kPoints = 2,
    kPixels = 3,
    kCharacters = 4,
    kInches = 5,
    kMillimeters = 6,
    kCentimeters = 7,
    kHiMetric = 8,
};

// Error numbers, as the control's callers know them.
enum class ErrorCode : int {
    InvalidCall = 5,
    Overflow = 6,
    TypeMismatch = 13,
    InvalidPropertyValue = 380,
    InvalidPicture = 481,
    BadPropertySet = 1000,
};

// Every failure of the control, its surface or a stored property set. what() is a sentence
// for a person; Code() tells the kind.
class MASKLIB_EXPORT Error : public std::runtime_error {
  public:
    Error(ErrorCode code, const QString& message)
        : std::runtime_error(message.toStdString()), code_(code) {}
    ErrorCode Code() const { return code_; }

  private:
    ErrorCode code_;
};

// A font object: what the standard font stream keeps.
struct Font {
    QString Name = QStringLiteral("MS Sans Serif");
    float Size = 8.25f;  // points
    std::int16_t Weight = 400;
    std::int16_t Charset = 0;
    bool Italic = false;
    bool Underline = false;
    bool Strikethru = false;

    bool Bold() const { return Weight >= 700; }
    bool operator==(const Font&) const = default;
};

// A picture object: nothing, an empty picture (handle 0), a bitmap, an icon or a cursor.
// Copies share the same immutable data, so a copy has the same handle.
class MASKLIB_EXPORT Picture {
  public:
    enum class Kind { Nothing, Empty, Bitmap, Icon, Cursor };

    Picture() = default;  // nothing
    static Picture Empty();
    // A bitmap; stored as a 24-bit BMP file.
    static Picture FromImage(const QImage& image);
    // A cursor with its hot spot; stored as a cursor file.
    static Picture FromCursor(const QImage& image, QPoint hotSpot);
    // Decodes a picture file (BMP, icon or cursor); no bytes give the empty picture.
    // Raises Error(InvalidPicture) for anything else.
    static Picture FromFile(const QByteArray& file);

    Kind GetKind() const;
    bool IsNothing() const { return !d_; }
    // 0 for nothing and for the empty picture.
    std::uintptr_t Handle() const;
    const QImage& Image() const;
    QPoint HotSpot() const;
    // Size in HiMetric (1/100 mm) at 96 pixels per inch.
    std::int32_t WidthHiMetric() const;
    std::int32_t HeightHiMetric() const;
    // The picture file as stored: the file it was read from, or the one made for it.
    QByteArray File() const;
    // Same kind and same file bytes.
    bool SameAs(const Picture& other) const;

  private:
    struct Data;
    explicit Picture(std::shared_ptr<const Data> d) : d_(std::move(d)) {}
    std::shared_ptr<const Data> d_;
};

// Pixels (96 per inch) to HiMetric, rounded.
MASKLIB_EXPORT std::int32_t PixelsToHiMetric(int pixels);

}  // namespace masklib
