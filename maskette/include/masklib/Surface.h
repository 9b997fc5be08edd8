#pragma once

// The surface: the display object under every Maskette. It keeps the display properties
// (pictures, mask colour, background mode, size, scale, font, colours, drawing styles, mouse
// pointer), owns the persistent drawing layer and draws on it, converts between scale units,
// and raises Resize and the mouse and keyboard events.
//
// This class holds all of that state (behind its private implementation) and logic; the platform
// part (a widget, or a test's recording fake) reacts through the virtual hooks: Changed() after
// every property is stored, Drawn() after the drawing layer changed, DoEvents() for one pass of
// the message loop. What the surface raises goes to the handlers in Events.

#include <QImage>
#include <functional>
#include <memory>
#include <optional>

#include "masklib/Export.h"
#include "masklib/Types.h"

namespace masklib {

// The mouse and keyboard events that a surface raises and a control passes on to its host, one
// handler each; an empty handler is not called. Arguments come by reference, in this order: a
// change a handler makes is seen by the one that raised the event when the handler returns.
// Codes of keys, buttons and shift states: masklib/Codes.h.
struct ControlEvents {
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(std::int16_t& keyCode, std::int16_t& shift)> KeyDown;
    std::function<void(std::int16_t& keyAscii)> KeyPress;
    std::function<void(std::int16_t& keyCode, std::int16_t& shift)> KeyUp;
    std::function<void(std::int16_t& button, std::int16_t& shift, float& x, float& y)> MouseDown;
    std::function<void(std::int16_t& button, std::int16_t& shift, float& x, float& y)> MouseMove;
    std::function<void(std::int16_t& button, std::int16_t& shift, float& x, float& y)> MouseUp;
};

// What a surface announces to its platform part: the property that was just stored. Size is a
// new size given by the host (HostResize).
enum class SurfaceProperty {
    Picture,
    MaskPicture,
    MaskColor,
    BackStyle,
    Width,
    Height,
    Size,
    ScaleMode,
    ScaleLeft,
    ScaleTop,
    ScaleWidth,
    ScaleHeight,
    CurrentX,
    CurrentY,
    Enabled,
    Font,
    FontName,
    FontSize,
    FontBold,
    FontItalic,
    FontStrikethru,
    ForeColor,
    FillColor,
    FillStyle,
    DrawMode,
    DrawStyle,
    DrawWidth,
    MousePointer,
    MouseIcon,
    Appearance,
};

// The property's name, as "MaskPicture".
MASKLIB_EXPORT const char* NameOf(SurfaceProperty property);

// What DrawLine draws between its two points.
enum class LineShape { Line, Box, FilledBox };

class MASKLIB_EXPORT Surface {
  public:
    // Twips per pixel: the surface works at 96 pixels per inch.
    static constexpr int kTwipsPerPixel = 15;

    Surface();
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // What the surface raises: the control's events, and Resize after its size in pixels
    // changed.
    struct Handlers : ControlEvents {
        std::function<void()> Resize;
    };
    Handlers Events;

    // Pictures and see-through. BackStyle 0 is transparent (only the pixels of MaskPicture
    // that differ from MaskColor are shown), 1 opaque.
    const masklib::Picture& Picture() const;
    void SetPicture(const masklib::Picture& p);
    const masklib::Picture& MaskPicture() const;
    void SetMaskPicture(const masklib::Picture& p);
    Colour MaskColor() const;
    void SetMaskColor(Colour c);
    std::int16_t BackStyle() const;
    void SetBackStyle(std::int16_t mode);
    // True where the shown control lets what lies behind it through.
    bool IsSeeThrough(int xPixel, int yPixel) const;
    // The whole shape at once, the size of the control: 1 (Color 1) where the control is
    // shown, 0 where it is see-through. Made in one pass over the mask picture's lines.
    QImage ShapeBits() const;

    // Size in twips; setting it raises Resize when the size in pixels changes.
    float Width() const;
    float Height() const;
    void SetWidth(float twips);
    void SetHeight(float twips);
    int PixelWidth() const;
    int PixelHeight() const;
    // The host gives the control a new size in pixels: stored (announced to the platform part
    // as Size), then Resize is raised.
    void HostResize(int widthPx, int heightPx);

    // Scale: the units of drawing coordinates, CurrentX/Y and mouse positions. Setting
    // ScaleMode to a unit puts the origin at (0, 0) and measures the control in that unit;
    // setting any of ScaleLeft/Top/Width/Height makes the scale user-defined (ScaleMode 0).
    std::int16_t ScaleMode() const;
    void SetScaleMode(std::int16_t mode);
    float ScaleLeft() const;
    float ScaleTop() const;
    float ScaleWidth() const;
    float ScaleHeight() const;
    void SetScaleLeft(float v);
    void SetScaleTop(float v);
    void SetScaleWidth(float v);
    void SetScaleHeight(float v);
    float CurrentX() const;
    float CurrentY() const;
    void SetCurrentX(float v);
    void SetCurrentY(float v);
    // Converts a width (height) from unit `from` (default HiMetric) to unit `to` (default the
    // current ScaleMode). Raises Error(InvalidCall) for an unknown unit.
    float ScaleX(float width, std::optional<std::int16_t> from,
                 std::optional<std::int16_t> to) const;
    float ScaleY(float height, std::optional<std::int16_t> from,
                 std::optional<std::int16_t> to) const;

    // Other forwarded properties.
    bool Enabled() const;
    void SetEnabled(bool v);
    const masklib::Font& Font() const;
    void SetFont(const masklib::Font& f);
    void SetFontName(const QString& v);
    void SetFontSize(float v);
    void SetFontBold(bool v);
    void SetFontItalic(bool v);
    void SetFontStrikethru(bool v);
    Colour ForeColor() const;
    void SetForeColor(Colour v);
    Colour FillColor() const;
    void SetFillColor(Colour v);
    std::int16_t FillStyle() const;
    void SetFillStyle(std::int16_t v);
    std::int16_t DrawMode() const;
    void SetDrawMode(std::int16_t v);
    std::int16_t DrawStyle() const;
    void SetDrawStyle(std::int16_t v);
    std::int16_t DrawWidth() const;
    void SetDrawWidth(std::int16_t v);
    std::int16_t MousePointer() const;
    void SetMousePointer(std::int16_t v);
    const masklib::Picture& MouseIcon() const;
    void SetMouseIcon(const masklib::Picture& p);
    std::int16_t Appearance() const;
    void SetAppearance(std::int16_t v);
    virtual std::int32_t HWnd() const { return 0; }

    // Drawing on the persistent layer, in the current scale.
    void DrawCircle(float x, float y, float radius, std::optional<Colour> colour,
                    std::optional<float> start, std::optional<float> end,
                    std::optional<float> aspect);
    void DrawLine(float x1, float y1, float x2, float y2, std::optional<Colour> colour,
                  LineShape shape);
    void PointSet(float x, float y, Colour colour);
    // The colour at a point of Image, or -1 outside the control.
    std::int32_t Point(float x, float y) const;
    // Writes text at (CurrentX, CurrentY), then moves to the start of the next line.
    void DrawText(const QString& text);
    // Clears the drawing layer; CurrentX and CurrentY go back to 0.
    void Cls();
    // The persistent drawing layer: Picture with everything drawn since the last Cls, the size
    // of the control. Pixels that nothing covers are transparent.
    masklib::Picture Image() const;

    // One pass of the message loop.
    virtual void DoEvents() {}

    // The surface's pixels as shown: see-through pixels transparent (alpha 0).
    QImage Render() const;

  protected:
    // After `property` was stored.
    virtual void Changed(SurfaceProperty /*property*/) {}
    // After the drawing layer changed.
    virtual void Drawn() {}
    // Pixel position to the current scale.
    float ToScaleX(double xPixel) const;
    float ToScaleY(double yPixel) const;

  private:
    struct State;
    void Set(SurfaceProperty property);
    std::unique_ptr<State> d_;
};

}  // namespace masklib
