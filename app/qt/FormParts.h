#pragma once

#include <QImage>
#include <QWidget>

#include "platform/Controls.h"

namespace brindle::qt {

// Places a widget at a model control's (possibly fractional) position and size.
void PlaceWidget(QWidget* widget, const Control& control);
// The widget's cursor for the model's mouse pointer.
void ApplyCursor(QWidget* widget, Cursor cursor);

// A plain picture on the window: paints its image at its size, see-through where the image is.
// Clicks pass through it to what lies below.
class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent);
    // Shows `image` (already made see-through where needed); the same image again is a no-op.
    void SetImage(const QImage& image);
    const QImage& Image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
};

// An invisible area that reports presses and double-clicks (day cells, selectors).
class ClickArea : public QWidget {
    Q_OBJECT
  public:
    explicit ClickArea(QWidget* parent);
    // Pressed without a mouse (by a screen reader): what a left click does.
    void Press();
    // A frame around the area: the day that holds the keyboard's focus.
    void SetFocusFrame(bool shown);
    bool HasFocusFrame() const { return focusFrame_; }
    // Tells a screen reader that the framed area now holds the focus (in the active window):
    // it reads the area's accessible name.
    void AnnounceFocus();

  signals:
    void mousePressed(int button, int shift, int x, int y);
    void doubleClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool focusFrame_ = false;
};

}  // namespace brindle::qt
