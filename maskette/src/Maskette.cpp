#include "masklib/Maskette.h"

#include <QWidget>
#include <cstdlib>

#include "LiveControls.h"
#include "MasketteState.h"

namespace masklib {

// picture is set after InitKeptProperties, so the control starts with the empty picture (handle 0)
// rather than nothing.
Maskette::State::State(Maskette& c, Surface& s) : control(c), surface(s) {
    InitKeptProperties();
    picture = masklib::Picture::Empty();
}

Maskette::State::~State() = default;

Maskette::Maskette(Surface& surface, QObject* parent)
    : QObject(parent), d_(std::make_unique<State>(*this, surface)) {
    // Wires the surface's events to this control before it is counted as live for DllCanUnloadNow.
    d_->PassEventsOn();
    ControlMade();
}

Maskette::~Maskette() {
    ControlGone();
    // The surface is only referenced, not owned, so its handlers are cleared; otherwise it could
    // call into this control after it is destroyed.
    d_->surface.Events = {};
}

Surface& Maskette::GetSurface() const {
    return d_->surface;
}

QWidget* Maskette::Widget() const {
    // Null when the surface is not a QWidget, such as a test's fake; the methods below then fall
    // back to the values kept in State.
    return dynamic_cast<QWidget*>(&d_->surface);
}

void Maskette::Move(int left, int top) {
    // Kept even when there is a widget, so Left and Top still have a value when there is none.
    d_->left = left;
    d_->top = top;
    if (QWidget* w = Widget()) {
        w->move(left, top);
    }
}

int Maskette::Left() const {
    const QWidget* w = Widget();
    return w ? w->x() : d_->left;
}

int Maskette::Top() const {
    const QWidget* w = Widget();
    return w ? w->y() : d_->top;
}

void Maskette::SetVisible(bool visible) {
    d_->visible = visible;
    if (QWidget* w = Widget()) {
        w->setVisible(visible);
    }
}

bool Maskette::Visible() const {
    const QWidget* w = Widget();
    // isHidden reports the widget's own flag, so a control shown inside a hidden parent still
    // reads as visible.
    return w ? !w->isHidden() : d_->visible;
}

void Maskette::HostResize(int width, int height) {
    d_->surface.HostResize(width, height);
}

const masklib::Font& Maskette::AmbientFont() const {
    return d_->ambientFont;
}

void Maskette::SetAmbientFont(const masklib::Font& font) {
    d_->ambientFont = font;
}

bool Maskette::ReshapeBusy() const {
    return d_->reshapeBusy;
}

void Maskette::State::Notify(const char* property) {
    QString name = QString::fromLatin1(property);
    Raise(control.Events.PropertyChanged, name);
}

// Kept properties: store, announce, then the extra work.

Colour Maskette::MaskColor() const {
    return d_->maskColor;
}

void Maskette::SetMaskColor(Colour v) {
    d_->maskColor = v;
    d_->Notify("MaskColor");
    d_->surface.SetMaskColor(v);
}

const masklib::Picture& Maskette::Picture() const {
    return d_->picture;
}

// The picture serves as both picture and mask, so with BackStyle 0 its own pixels that match
// MaskColor become see-through.
void Maskette::SetPicture(const masklib::Picture& p) {
    d_->picture = p;
    d_->Notify("Picture");
    d_->surface.SetPicture(p);
    d_->surface.SetMaskPicture(p);
    Reshape();
}

bool Maskette::Stretch() const {
    return d_->stretch;
}

void Maskette::SetStretch(bool v) {
    d_->stretch = v;
    d_->Notify("Stretch");
    if (!v) {
        // Applies the current picture again, as picture and mask, through SetPicture, which
        // reshapes too; turning Stretch off therefore reshapes twice.
        SetPicture(masklib::Picture(d_->picture));
    }
    Reshape();
}

const QString& Maskette::ToolTipText() const {
    return d_->toolTipText;
}

void Maskette::SetToolTipText(const QString& v) {
    d_->toolTipText = v;
    d_->Notify("ToolTipText");
}

bool Maskette::Transparent() const {
    return d_->transparent;
}

void Maskette::SetTransparent(bool v) {
    d_->transparent = v;
    d_->Notify("Transparent");
    // Turns true into -1 and false into 0, the stored forms; ~(-1) is 0 and ~0 is -1, so
    // Transparent true gives BackStyle 0 (transparent) and false gives 1 (opaque).
    const std::int16_t asStored = v ? -1 : 0;
    d_->surface.SetBackStyle(static_cast<std::int16_t>(std::abs(~asStored)));
}

std::int16_t Maskette::BorderWidth() const {
    return d_->borderWidth;
}

void Maskette::SetBorderWidth(std::int16_t v) {
    d_->borderWidth = v;
    // The value is stored and announced before the check, so a throw leaves borderWidth at v while
    // the canvas keeps its old line width.
    d_->Notify("BorderWidth");
    // The canvas line is centred on the edge, so it is twice the border wide: 5 gives 10, 20000
    // gives 40000 and Overflow, and 0 gives 0, which SetDrawWidth refuses because it is below 1.
    const int twice = 2 * static_cast<int>(v);
    if (twice < -32768 || twice > 32767) {
        throw Error(ErrorCode::Overflow,
                    QStringLiteral("Overflow: a border %1 wide needs a line width of %2")
                        .arg(v)
                        .arg(twice));
    }
    d_->tmpPic.SetDrawWidth(static_cast<std::int16_t>(twice));
    Reshape();
}

Colour Maskette::BorderColor() const {
    return d_->borderColor;
}

void Maskette::SetBorderColor(Colour v) {
    d_->borderColor = v;
    d_->Notify("BorderColor");
    Reshape();
}

std::int32_t Maskette::BorderStyle() const {
    return d_->borderStyle;
}

void Maskette::SetBorderStyle(std::int32_t v) {
    d_->borderStyle = v;
    d_->Notify("BorderStyle");
    Reshape();
}

std::int16_t Maskette::CanvasDrawWidth() const {
    // Equals twice BorderWidth after a successful SetBorderWidth.
    return d_->tmpPic.DrawWidth();
}

// Forwarded properties: read from the surface; set the surface, then announce.

std::int32_t Maskette::HWnd() const {
    return d_->surface.HWnd();
}

masklib::Picture Maskette::Image() const {
    return d_->surface.Image();
}

const masklib::Font& Maskette::Font() const {
    return d_->surface.Font();
}

bool Maskette::FontBold() const {
    // Bold means a weight of at least 700, so a weight of 600 reads as not bold.
    return d_->surface.Font().Bold();
}

bool Maskette::FontItalic() const {
    return d_->surface.Font().Italic;
}

QString Maskette::FontName() const {
    return d_->surface.Font().Name;
}

float Maskette::FontSize() const {
    return d_->surface.Font().Size;
}

bool Maskette::FontStrikethru() const {
    return d_->surface.Font().Strikethru;
}

void Maskette::SetFont(const masklib::Font& v) {
    d_->surface.SetFont(v);
    d_->Notify("Font");
}

// The surface is set first, so a value it refuses throws before PropertyChanged is raised.
#define MASKETTE_FORWARD(Name, Type)   \
    Type Maskette::Name() const {      \
        return d_->surface.Name();     \
    }                                  \
    void Maskette::Set##Name(Type v) { \
        d_->surface.Set##Name(v);      \
        d_->Notify(#Name);             \
    }

MASKETTE_FORWARD(Enabled, bool)
MASKETTE_FORWARD(MousePointer, std::int16_t)
MASKETTE_FORWARD(Appearance, std::int16_t)
MASKETTE_FORWARD(CurrentX, float)
MASKETTE_FORWARD(CurrentY, float)
MASKETTE_FORWARD(ScaleTop, float)
MASKETTE_FORWARD(ScaleWidth, float)
MASKETTE_FORWARD(ScaleMode, std::int16_t)
MASKETTE_FORWARD(ScaleHeight, float)
MASKETTE_FORWARD(ScaleLeft, float)
MASKETTE_FORWARD(ForeColor, Colour)
MASKETTE_FORWARD(DrawMode, std::int16_t)
MASKETTE_FORWARD(DrawStyle, std::int16_t)
MASKETTE_FORWARD(DrawWidth, std::int16_t)
MASKETTE_FORWARD(FillColor, Colour)
MASKETTE_FORWARD(FillStyle, std::int16_t)

#undef MASKETTE_FORWARD

// Setters whose getters are not the surface's plain ones.
#define MASKETTE_SET(Name, Type)       \
    void Maskette::Set##Name(Type v) { \
        d_->surface.Set##Name(v);      \
        d_->Notify(#Name);             \
    }

MASKETTE_SET(MouseIcon, const masklib::Picture&)
MASKETTE_SET(FontBold, bool)
MASKETTE_SET(FontItalic, bool)
MASKETTE_SET(FontName, const QString&)
MASKETTE_SET(FontSize, float)
MASKETTE_SET(FontStrikethru, bool)

#undef MASKETTE_SET

const masklib::Picture& Maskette::MouseIcon() const {
    // The icon is read from the surface, which SetMouseIcon also sets.
    return d_->surface.MouseIcon();
}

}  // namespace masklib
