#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace brindle::qt {

// Gives `window` itself the keyboard focus when the mouse enters it or moves over it (or any of
// its controls), from the control that holds it, as long as `allowed` says so and the window is
// the active one. It never activates the window: the keyboard is never taken from another
// program, or from another of the program's windows.
class FocusFollowsMouse : public QObject {
    Q_OBJECT
  public:
    FocusFollowsMouse(QWidget* window, std::function<bool()> allowed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::function<bool()> allowed_;
};

}  // namespace brindle::qt
