#pragma once

// The real surface: a widget that paints the surface's picture and drawing layer and, while
// transparent, cuts itself to the pixels of its mask picture that differ from the mask colour
// (so what lies behind shows through and clicks there go to what lies behind).

#include <QWidget>

#include "masklib/Surface.h"

namespace masklib {

class WidgetSurface : public QWidget, public Surface {
  public:
    explicit WidgetSurface(QWidget* parent);
    ~WidgetSurface() override;

    std::int32_t HWnd() const override;
    void DoEvents() override;

  protected:
    void Changed(SurfaceProperty property) override;
    void Drawn() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void UpdateShape();
    void UpdateCursor();
    void RaiseMouse(QMouseEvent* event, int kind);
    bool afterDoubleClick_ = false;
};

}  // namespace masklib
