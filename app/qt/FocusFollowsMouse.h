#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace brindle::qt {

// Gives `window` the keyboard focus when the mouse enters it or moves over it (or any of its
// controls), as long as `allowed` says so.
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
