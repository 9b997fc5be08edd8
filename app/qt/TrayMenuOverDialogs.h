#pragma once

#include <QObject>
#include <QPointer>

class QSystemTrayIcon;

namespace brindle::qt {

// While a modal window is open, Qt lets no mouse press reach any other window of the program, and
// an icon docked in the system tray by the XEmbed protocol is such a window: its menu would not
// open while the editor, the preferences or the about box is open. A window that belongs to the
// modal one (its transient child) is not blocked, so whenever the icon's window is blocked it is
// handed to the modal window that blocks it; the menu, once open, takes the mouse itself.
class TrayMenuOverDialogs final : public QObject {
    Q_OBJECT
  public:
    explicit TrayMenuOverDialogs(QSystemTrayIcon* icon);
    ~TrayMenuOverDialogs() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QSystemTrayIcon> icon_;
};

}  // namespace brindle::qt
