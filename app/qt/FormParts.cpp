/*
 * Shared pieces of the form windows. PlaceWidget puts a control's rounded geometry, visibility and
 * enabled state onto its widget, and ApplyCursor sets its cursor. In both, each setter runs only
 * when the value differs, so repeated refreshes cost nothing. PictureView stretches an image over
 * itself and lets the mouse pass through. ClickArea is a transparent area that reports presses and
 * double clicks as signals, and can draw a focus frame and announce it to screen readers.
 */
#include "qt/FormParts.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "masklib/QtCodes.h"
#include "qt/artwork/Artwork.h"

namespace brindle::qt {

void PlaceWidget(QWidget* widget, const Control& c) {
    // Each value is rounded on its own, halves away from zero: a Left of 10.5 becomes 11.
    const int left = static_cast<int>(std::lround(c.Left));
    const int top = static_cast<int>(std::lround(c.Top));
    const QRect r(left, top, static_cast<int>(std::lround(c.Width)),
                  static_cast<int>(std::lround(c.Height)));
    if (widget->geometry() != r)
        widget->setGeometry(r);
    // isVisibleTo the parent tests the widget's own shown state, so this works before the window
    // itself is shown.
    if (widget->isVisibleTo(widget->parentWidget()) != c.Visible)
        widget->setVisible(c.Visible);
    if (widget->isEnabled() != c.Enabled)
        widget->setEnabled(c.Enabled);
}

void ApplyCursor(QWidget* widget, Cursor cursor) {
    // Two kinds only, so "has a cursor of its own" tells which one the widget shows.
    const bool hasOwn = widget->testAttribute(Qt::WA_SetCursor);
    if (cursor == Cursor::Select && !hasOwn) {
        // Built once, on first use, and shared by every widget that shows the select cursor.
        static const QCursor select(art::SelectCursorPixmap(), art::SelectCursorHotSpot().x(),
                                    art::SelectCursorHotSpot().y());
        widget->setCursor(select);
    } else if (cursor == Cursor::Default && hasOwn) {
        widget->unsetCursor();
    }
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureView::SetImage(const QImage& image) {
    // Copies of one image share a cache key, so setting the same picture again causes no repaint.
    if (image.cacheKey() == image_.cacheKey())
        return;
    image_ = image;
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    QPainter p(this);
    p.drawImage(rect(), image_);
}

ClickArea::ClickArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void ClickArea::Press() {
    // Acts as a click at the centre, with button code 1 and shift code 0 (a 40x20 area reports 20,
    // 10), followed by a double click.
    emit mousePressed(1, 0, width() / 2, height() / 2);
    emit doubleClicked();
}

void ClickArea::SetFocusFrame(bool shown) {
    if (shown == focusFrame_)
        return;
    focusFrame_ = shown;
    update();
}

void ClickArea::AnnounceFocus() {
    // Announces only while the frame is shown and the area's window is active.
    if (!focusFrame_ || !window()->isActiveWindow())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void ClickArea::paintEvent(QPaintEvent*) {
    if (!focusFrame_)
        return;
    QPainter p(this);
    p.setPen(QPen(QColor(0x7F, 0xD4, 0xFF), 2, Qt::SolidLine));
    // The 1-pixel inset keeps the 2-pixel pen inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

void ClickArea::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(masklib::ButtonCodeOf(event->button()),
                      masklib::ShiftCodeOf(event->modifiers()), event->position().toPoint().x(),
                      event->position().toPoint().y());
}

void ClickArea::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a left-button double click is reported.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

}  // namespace brindle::qt
