#pragma once

// Maskette: a picture control that shows one picture with one colour see-through, at its natural
// size or stretched to the control, optionally framed by a border, and that draws into its own
// shape.
//
// Using it from a host window:
//
//   masklib::Maskette* year = masklib::CreateControl("Masklib.Maskette", window);
//   masklib::LoadControl(*year, designBytes);          // extents, then ReadProperties
//   year->Move(592, 12);                               // placement, pixels of the parent
//   year->SetVisible(true);
//   year->SetPicture(digitImage);                      // a QImage: natural size, masked
//   year->Events.MouseDown = [](std::int16_t& button, std::int16_t& shift, float& x, float& y) {
//       ...                              // button 1 left, 2 right, 4 middle (masklib/Codes.h)
//   };
//   delete year->Widget();                             // or let the parent window release it
//
// A control made by CreateControl belongs to its widget, which belongs to the parent widget: it
// is released with its window. Every call raises masklib::Error on failure; nothing is caught
// inside, so a caller sees the first failure and everything done before it stays done.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "masklib/Export.h"
#include "masklib/PropertySet.h"
#include "masklib/Surface.h"
#include "masklib/Types.h"

class QWidget;

namespace masklib {

inline constexpr char kProgId[] = "Masklib.Maskette";

class MASKLIB_EXPORT Maskette : public QObject {
  public:
    // A control on `surface`, which must outlive it. A new control has the values of
    // InitProperties already.
    explicit Maskette(Surface& surface, QObject* parent = nullptr);
    ~Maskette() override;

    // What the control tells its host: its surface's mouse and keyboard events, passed on as
    // they come (ControlEvents: arguments by reference, a change a handler makes is seen by the
    // surface when the handler returns), and PropertyChanged with the name of the property whose
    // setter ran: the host's saved settings are out of date.
    struct Handlers : ControlEvents {
        std::function<void(const QString& property)> PropertyChanged;
    };
    Handlers Events;

    Surface& GetSurface() const;
    // The widget of a control made by CreateControl; nullptr on another surface.
    QWidget* Widget() const;

    // The host's placement, in pixels of the parent widget. Not properties of the control.
    void Move(int left, int top);
    int Left() const;
    int Top() const;
    void SetVisible(bool visible);
    bool Visible() const;
    // The host resizes the control (pixels); an unstretched control snaps back at once.
    void HostResize(int width, int height);

    // The host's ambient font: the default Font.
    const masklib::Font& AmbientFont() const;
    void SetAmbientFont(const masklib::Font& font);

    // Kept properties.
    Colour MaskColor() const;
    void SetMaskColor(Colour v);
    const masklib::Picture& Picture() const;
    void SetPicture(const masklib::Picture& p);
    void SetPicture(const QImage& image) { SetPicture(masklib::Picture::FromImage(image)); }
    bool Stretch() const;
    void SetStretch(bool v);
    const QString& ToolTipText() const;
    void SetToolTipText(const QString& v);
    bool Transparent() const;
    void SetTransparent(bool v);
    // Raises Error(Overflow) past -16384..16383, after storing and announcing the value.
    std::int16_t BorderWidth() const;
    void SetBorderWidth(std::int16_t v);
    Colour BorderColor() const;
    void SetBorderColor(Colour v);
    std::int32_t BorderStyle() const;
    void SetBorderStyle(std::int32_t v);

    // Forwarded properties: read from and written to the surface.
    bool Enabled() const;
    void SetEnabled(bool v);
    const masklib::Font& Font() const;
    void SetFont(const masklib::Font& v);
    std::int32_t HWnd() const;
    const masklib::Picture& MouseIcon() const;
    void SetMouseIcon(const masklib::Picture& v);
    std::int16_t MousePointer() const;
    void SetMousePointer(std::int16_t v);
    std::int16_t Appearance() const;
    void SetAppearance(std::int16_t v);
    float CurrentX() const;
    void SetCurrentX(float v);
    float CurrentY() const;
    void SetCurrentY(float v);
    float ScaleTop() const;
    void SetScaleTop(float v);
    float ScaleWidth() const;
    void SetScaleWidth(float v);
    std::int16_t ScaleMode() const;
    void SetScaleMode(std::int16_t v);
    float ScaleHeight() const;
    void SetScaleHeight(float v);
    float ScaleLeft() const;
    void SetScaleLeft(float v);
    masklib::Picture Image() const;
    Colour ForeColor() const;
    void SetForeColor(Colour v);
    bool FontBold() const;
    void SetFontBold(bool v);
    bool FontItalic() const;
    void SetFontItalic(bool v);
    QString FontName() const;
    void SetFontName(const QString& v);
    float FontSize() const;
    void SetFontSize(float v);
    bool FontStrikethru() const;
    void SetFontStrikethru(bool v);
    std::int16_t DrawMode() const;
    void SetDrawMode(std::int16_t v);
    std::int16_t DrawStyle() const;
    void SetDrawStyle(std::int16_t v);
    std::int16_t DrawWidth() const;
    void SetDrawWidth(std::int16_t v);
    Colour FillColor() const;
    void SetFillColor(Colour v);
    std::int16_t FillStyle() const;
    void SetFillStyle(std::int16_t v);

    // Methods. Coordinates are in the surface's current scale. The drawing methods then make
    // the surface's MaskPicture a copy of its Image, so what was drawn joins the shape.
    std::int32_t Point(float x, float y) const;
    // Optional arguments count up to the first missing one; later ones are ignored.
    void DrawCircle(float x, float y, float radius, std::optional<Colour> color = std::nullopt,
                    std::optional<float> startPos = std::nullopt,
                    std::optional<float> endPos = std::nullopt,
                    std::optional<float> aspect = std::nullopt);
    void Cls();
    // (x, y) is absolute; CurrentX and CurrentY move to it.
    void PointSet(float x, float y, Colour color);
    float ScaleX(float width, std::optional<std::int16_t> fromScale = std::nullopt,
                 std::optional<std::int16_t> toScale = std::nullopt) const;
    float ScaleY(float height, std::optional<std::int16_t> fromScale = std::nullopt,
                 std::optional<std::int16_t> toScale = std::nullopt) const;
    // Writes at (CurrentX, CurrentY), then moves to the start of the next line.
    void DrawText(const QString& text);
    // Box and Fill count by being present, not by their values, and only with Color present.
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::optional<Colour> color = std::nullopt,
                  std::optional<bool> box = std::nullopt, std::optional<bool> fill = std::nullopt);

    // Lifecycle, called by the host.
    void InitProperties();
    // Stops at the first entry that fails (Error); the entries before it stay applied.
    void ReadProperties(const PropertySet& set);
    void WriteProperties(PropertySet& set) const;

    // Shapes the control for its mode (natural size or stretched, border); runs on Resize.
    void Reshape();
    bool ReshapeBusy() const;
    // The line width of the hidden canvas (twice BorderWidth).
    std::int16_t CanvasDrawWidth() const;

  private:
    struct State;
    std::unique_ptr<State> d_;
};

// Creates a control by its ProgID ("Masklib.Maskette") on a new widget surface, a child of
// `parent`, visible with it; or, with no parent, a hidden top-level control. Returns nullptr
// for any other ProgID.
MASKLIB_EXPORT Maskette* CreateControl(const QString& progId, QWidget* parent);

// What a host does with a stored property set: gives the control the set's extents
// ("_extentx", "_extenty", HiMetric), then ReadProperties. Raises Error(BadPropertySet) for a
// damaged set, or the error of the first entry that cannot be applied.
MASKLIB_EXPORT void LoadControl(Maskette& control, const PropertySet& set);
MASKLIB_EXPORT void LoadControl(Maskette& control, const QByteArray& storedSet);
// The stored set of a control: its extents first, then WriteProperties.
MASKLIB_EXPORT PropertySet SaveControl(const Maskette& control);

}  // namespace masklib
