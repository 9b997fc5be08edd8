/*
 * Puts a Surface on screen as a QWidget. The surface reports property changes through Changed and
 * new drawing through Drawn. The widget answers by resizing, rebuilding its mask, changing its
 * cursor or repainting from Render. In the other direction, Qt's mouse and keyboard events become
 * the surface's event codes and scale coordinates and are raised on Events. Size can also change
 * from outside, and resizeEvent passes that to the surface through HostResize.
 */
#include "WidgetSurface.h"

#include "Raise.h"
#include "masklib/Maskette.h"
#include "masklib/QtCodes.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace masklib {

namespace {

enum MouseKind { kDown, kMove, kUp };

// Maps MousePointer codes onto Qt cursor shapes; any code not listed gives the arrow.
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
    // Qt does not clear the widget before painting; paintEvent draws the rendered image over it.
    setAttribute(Qt::WA_NoSystemBackground);
    // Tracking lets MouseMove fire without a button held.
    setMouseTracking(true);
    // Keyboard focus, and with it the key events, comes only after the widget is clicked.
    setFocusPolicy(Qt::ClickFocus);
    QWidget::resize(PixelWidth(), PixelHeight());
}

WidgetSurface::~WidgetSurface() {
    // The control on this surface goes first, while the surface is still whole.
    const QObjectList children = this->children();
    // dynamic_cast gives null for children that are not Maskette controls, and deleting null does
    // nothing, so only controls are deleted.
    for (QObject* child : children) {
        delete dynamic_cast<Maskette*>(child);
    }
    Events = {};
}

// winId is non-const, hence the cast; the native handle is narrowed to 32 bits.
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
            // The mask depends on the size, so it is rebuilt after the resize. resizeEvent then
            // sees matching sizes and does not call HostResize.
            QWidget::resize(PixelWidth(), PixelHeight());
            UpdateShape();
            break;
        case P::Picture:
        case P::MaskPicture:
        case P::MaskColor:
        case P::BackStyle:
            // The mask comes from the picture, mask picture, mask colour and back style, so a
            // change to any of them rebuilds it and repaints.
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
    // Any non-zero back style is opaque, so the whole rectangle is kept.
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
    // 0 falls back to the cursor Qt would use anyway. 99 takes MouseIcon with its hot spot, or
    // falls back the same way when the icon has no image.
    if (pointer == 0) {
        unsetCursor();
    } else if (pointer == 99) {
        const masklib::Picture& icon = MouseIcon();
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
    // Acts only on sizes the surface does not already have, such as resizes made by the host or a
    // layout. Resizes made by Changed already match and are skipped.
    if (s.width() != PixelWidth() || s.height() != PixelHeight()) {
        HostResize(s.width(), s.height());
        UpdateShape();
    }
}

void WidgetSurface::RaiseMouse(QMouseEvent* event, int kind) {
    // A move reports every button held; a press or release reports only the button that changed.
    std::int16_t button = ButtonCodeOf(kind == kMove ? event->buttons() : event->button());
    std::int16_t shift = ShiftCodeOf(event->modifiers());
    // Pixel positions are converted to the surface's scale units.
    float x = ToScaleX(event->position().x());
    float y = ToScaleY(event->position().y());
    if (kind == kDown) {
        Raise(Events.MouseDown, button, shift, x, y);
    } else if (kind == kMove) {
        Raise(Events.MouseMove, button, shift, x, y);
    } else {
        Raise(Events.MouseUp, button, shift, x, y);
    }
}

void WidgetSurface::mousePressEvent(QMouseEvent* event) {
    // A new press ends any double-click sequence.
    afterDoubleClick_ = false;
    RaiseMouse(event, kDown);
}

void WidgetSurface::mouseMoveEvent(QMouseEvent* event) {
    RaiseMouse(event, kMove);
}

void WidgetSurface::mouseReleaseEvent(QMouseEvent* event) {
    RaiseMouse(event, kUp);
    // Click needs the release inside the widget, so releasing after dragging off it raises only
    // MouseUp.
    const bool inside = rect().contains(event->position().toPoint());
    if (!afterDoubleClick_ && inside) {
        Raise(Events.Click);
    }
    afterDoubleClick_ = false;
}

void WidgetSurface::mouseDoubleClickEvent(QMouseEvent*) {
    // Qt sends press, release, double-click, release; the flag stops that last release from also
    // raising Click.
    afterDoubleClick_ = true;
    Raise(Events.DblClick);
}

void WidgetSurface::keyPressEvent(QKeyEvent* event) {
    std::int16_t code = KeyCodeOf(event->key());
    std::int16_t shift = ShiftCodeOf(event->modifiers());
    Raise(Events.KeyDown, code, shift);
    const QString text = event->text();
    // KeyPress fires only for characters below 256, e.g. 'é' (233) but not '€' (8364). KeyDown
    // fires for every key, including each auto-repeat.
    if (!text.isEmpty() && text[0].unicode() < 256) {
        std::int16_t ascii = static_cast<std::int16_t>(text[0].unicode());
        Raise(Events.KeyPress, ascii);
    }
}

void WidgetSurface::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are skipped, so a held key gives one KeyUp.
    if (event->isAutoRepeat()) {
        return;
    }
    std::int16_t code = KeyCodeOf(event->key());
    std::int16_t shift = ShiftCodeOf(event->modifiers());
    Raise(Events.KeyUp, code, shift);
}

}  // namespace masklib
