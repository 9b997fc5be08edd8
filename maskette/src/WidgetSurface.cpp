#include "WidgetSurface.h"

#include "masklib/Maskette.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace masklib {

namespace {

enum MouseKind { kDown, kMove, kUp };

std::int16_t ButtonCode(Qt::MouseButtons buttons) {
    std::int16_t code = 0;
    if (buttons & Qt::LeftButton) {
        code |= 1;
    }
    if (buttons & Qt::RightButton) {
        code |= 2;
    }
    if (buttons & Qt::MiddleButton) {
        code |= 4;
    }
    return code;
}

std::int16_t ShiftCode(Qt::KeyboardModifiers modifiers) {
    std::int16_t code = 0;
    if (modifiers & Qt::ShiftModifier) {
        code |= 1;
    }
    if (modifiers & Qt::ControlModifier) {
        code |= 2;
    }
    if (modifiers & Qt::AltModifier) {
        code |= 4;
    }
    return code;
}

// Key codes as the control's hosts know them.
std::int16_t KeyCode(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<std::int16_t>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return static_cast<std::int16_t>(112 + key - Qt::Key_F1);
    }
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            return static_cast<std::int16_t>(key & 0x7FFF);
    }
}

Qt::CursorShape Shape(std::int16_t pointer) {
    switch (pointer) {
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 5:
        case 15:
            return Qt::SizeAllCursor;
        case 6:
            return Qt::SizeBDiagCursor;
        case 7:
            return Qt::SizeVerCursor;
        case 8:
            return Qt::SizeFDiagCursor;
        case 9:
            return Qt::SizeHorCursor;
        case 10:
            return Qt::UpArrowCursor;
        case 11:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 14:
            return Qt::WhatsThisCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

WidgetSurface::WidgetSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    QWidget::resize(PixelWidth(), PixelHeight());
}

WidgetSurface::~WidgetSurface() {
    // The control on this surface goes first, while the surface is still whole.
    const QObjectList children = this->children();
    for (QObject* child : children) {
        delete dynamic_cast<Maskette*>(child);
    }
    SetEvents(nullptr);
}

std::int32_t WidgetSurface::HWnd() const {
    return static_cast<std::int32_t>(const_cast<WidgetSurface*>(this)->winId());
}

void WidgetSurface::DoEvents() {
    QCoreApplication::processEvents();
}

void WidgetSurface::Changed(SurfaceProperty property) {
    using P = SurfaceProperty;
    switch (property) {
        case P::Width:
        case P::Height:
        case P::Size:
            QWidget::resize(PixelWidth(), PixelHeight());
            UpdateShape();
            break;
        case P::Picture:
        case P::MaskPicture:
        case P::MaskColor:
        case P::BackStyle:
            UpdateShape();
            update();
            break;
        case P::MousePointer:
        case P::MouseIcon:
            UpdateCursor();
            break;
        case P::Enabled:
            setEnabled(Enabled());
            break;
        default:
            break;
    }
}

void WidgetSurface::Drawn() {
    update();
}

void WidgetSurface::UpdateShape() {
    if (BackStyle() != 0) {
        clearMask();
        return;
    }
    const QRegion shape(QBitmap::fromImage(ShapeBits()));
    // An empty mask would mean no mask at all: a region outside the widget hides it wholly.
    setMask(shape.isEmpty() ? QRegion(-1, -1, 1, 1) : shape);
}

void WidgetSurface::UpdateCursor() {
    const std::int16_t pointer = MousePointer();
    if (pointer == 0) {
        unsetCursor();
    } else if (pointer == 99) {
        const Picture& icon = MouseIcon();
        if (icon.Image().isNull()) {
            unsetCursor();
        } else {
            setCursor(
                QCursor(QPixmap::fromImage(icon.Image()), icon.HotSpot().x(), icon.HotSpot().y()));
        }
    } else {
        setCursor(Shape(pointer));
    }
}

void WidgetSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

void WidgetSurface::resizeEvent(QResizeEvent* event) {
    const QSize s = event->size();
    if (s.width() != PixelWidth() || s.height() != PixelHeight()) {
        HostResize(s.width(), s.height());
        UpdateShape();
    }
}

void WidgetSurface::RaiseMouse(QMouseEvent* event, int kind) {
    SurfaceEvents* events = Events();
    if (!events) {
        return;
    }
    std::int16_t button = ButtonCode(kind == kMove ? event->buttons() : event->button());
    std::int16_t shift = ShiftCode(event->modifiers());
    float x = ToScaleX(event->position().x());
    float y = ToScaleY(event->position().y());
    if (kind == kDown) {
        events->MouseDown(button, shift, x, y);
    } else if (kind == kMove) {
        events->MouseMove(button, shift, x, y);
    } else {
        events->MouseUp(button, shift, x, y);
    }
}

void WidgetSurface::mousePressEvent(QMouseEvent* event) {
    afterDoubleClick_ = false;
    RaiseMouse(event, kDown);
}

void WidgetSurface::mouseMoveEvent(QMouseEvent* event) {
    RaiseMouse(event, kMove);
}

void WidgetSurface::mouseReleaseEvent(QMouseEvent* event) {
    RaiseMouse(event, kUp);
    const bool inside = rect().contains(event->position().toPoint());
    if (!afterDoubleClick_ && inside && Events()) {
        Events()->Click();
    }
    afterDoubleClick_ = false;
}

void WidgetSurface::mouseDoubleClickEvent(QMouseEvent*) {
    afterDoubleClick_ = true;
    if (Events()) {
        Events()->DblClick();
    }
}

void WidgetSurface::keyPressEvent(QKeyEvent* event) {
    SurfaceEvents* events = Events();
    if (!events) {
        return;
    }
    std::int16_t code = KeyCode(event->key());
    std::int16_t shift = ShiftCode(event->modifiers());
    events->KeyDown(code, shift);
    const QString text = event->text();
    if (!text.isEmpty() && text[0].unicode() < 256 && Events()) {
        std::int16_t ascii = static_cast<std::int16_t>(text[0].unicode());
        Events()->KeyPress(ascii);
    }
}

void WidgetSurface::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat() || !Events()) {
        return;
    }
    std::int16_t code = KeyCode(event->key());
    std::int16_t shift = ShiftCode(event->modifiers());
    Events()->KeyUp(code, shift);
}

}  // namespace masklib
