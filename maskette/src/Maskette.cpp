#include "masklib/Maskette.h"

#include <QWidget>
#include <cstdlib>

#include "Canvas.h"
#include "masklib/Registration.h"

namespace masklib {

Maskette::Maskette(Surface& surface, QObject* parent)
    : QObject(parent), surface_(surface), tmpPic_(std::make_unique<Canvas>()) {
    picture_ = masklib::Picture::Empty();
    surface_.SetEvents(this);
    detail::ControlMade();
}

Maskette::~Maskette() {
    detail::ControlGone();
    surface_.SetEvents(nullptr);
}

QWidget* Maskette::Widget() const {
    return dynamic_cast<QWidget*>(&surface_);
}

void Maskette::Move(int left, int top) {
    left_ = left;
    top_ = top;
    if (QWidget* w = Widget()) {
        w->move(left, top);
    }
}

int Maskette::Left() const {
    const QWidget* w = Widget();
    return w ? w->x() : left_;
}

int Maskette::Top() const {
    const QWidget* w = Widget();
    return w ? w->y() : top_;
}

void Maskette::SetVisible(bool visible) {
    visible_ = visible;
    if (QWidget* w = Widget()) {
        w->setVisible(visible);
    }
}

bool Maskette::Visible() const {
    const QWidget* w = Widget();
    return w ? !w->isHidden() : visible_;
}

void Maskette::Notify(const char* property) {
    if (Events.PropertyChanged) {
        Events.PropertyChanged(QString::fromLatin1(property));
    }
}

// Kept properties: store, announce, then the extra work.

void Maskette::SetMaskColor(Colour v) {
    maskColor_ = v;
    Notify("MaskColor");
    surface_.SetMaskColor(v);
}

void Maskette::SetPicture(const masklib::Picture& p) {
    picture_ = p;
    Notify("Picture");
    surface_.SetPicture(p);
    surface_.SetMaskPicture(p);
    Reshape();
}

void Maskette::SetStretch(bool v) {
    stretch_ = v;
    Notify("Stretch");
    if (!v) {
        SetPicture(picture_);
    }
    Reshape();
}

void Maskette::SetToolTipText(const QString& v) {
    toolTipText_ = v;
    Notify("ToolTipText");
}

void Maskette::SetTransparent(bool v) {
    transparent_ = v;
    Notify("Transparent");
    const std::int16_t asStored = v ? -1 : 0;
    surface_.SetBackStyle(static_cast<std::int16_t>(std::abs(~asStored)));
}

void Maskette::SetBorderWidth(std::int16_t v) {
    borderWidth_ = v;
    Notify("BorderWidth");
    const int twice = 2 * static_cast<int>(v);
    if (twice < -32768 || twice > 32767) {
        throw Error(ErrorCode::Overflow,
                    QStringLiteral("Overflow: a border %1 wide needs a line width of %2")
                        .arg(v)
                        .arg(twice));
    }
    tmpPic_->SetDrawWidth(static_cast<std::int16_t>(twice));
    Reshape();
}

void Maskette::SetBorderColor(Colour v) {
    borderColor_ = v;
    Notify("BorderColor");
    Reshape();
}

void Maskette::SetBorderStyle(std::int32_t v) {
    borderStyle_ = v;
    Notify("BorderStyle");
    Reshape();
}

std::int16_t Maskette::CanvasDrawWidth() const {
    return tmpPic_->DrawWidth();
}

// Forwarded properties: set the surface, then announce.

#define MASKETTE_FORWARD(Name, Type)   \
    void Maskette::Set##Name(Type v) { \
        surface_.Set##Name(v);         \
        Notify(#Name);                 \
    }

MASKETTE_FORWARD(Enabled, bool)
MASKETTE_FORWARD(Font, const masklib::Font&)
MASKETTE_FORWARD(MouseIcon, const masklib::Picture&)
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
MASKETTE_FORWARD(FontBold, bool)
MASKETTE_FORWARD(FontItalic, bool)
MASKETTE_FORWARD(FontName, const QString&)
MASKETTE_FORWARD(FontSize, float)
MASKETTE_FORWARD(FontStrikethru, bool)
MASKETTE_FORWARD(DrawMode, std::int16_t)
MASKETTE_FORWARD(DrawStyle, std::int16_t)
MASKETTE_FORWARD(DrawWidth, std::int16_t)
MASKETTE_FORWARD(FillColor, Colour)
MASKETTE_FORWARD(FillStyle, std::int16_t)

#undef MASKETTE_FORWARD

}  // namespace masklib
