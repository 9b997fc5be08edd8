#pragma once

#include <QImage>
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "qt/FormWindow.h"

class QMenu;
class QSystemTrayIcon;

namespace brindle {
struct CalendarForm;
class MoviePlayer;
}  // namespace brindle

namespace brindle::qt {

class CalendarMaskettes;
class ClickArea;
class TrayMenuOverDialogs;

// The real window of LargeForm, MediumForm or SmallForm: a borderless window cut to its
// background picture, with the month's pictures, the day cells and markers, the player, the
// tray icon with its menu, and the one-second timer.
class CalendarWindowWidget : public FormWindow {
    Q_OBJECT
  public:
    CalendarWindowWidget(FormHost& host, CalendarForm& form);
    ~CalendarWindowWidget() override;

    // Also stops the timer, takes the icon out of the tray and lets go of the player.
    void Detach() override;

    // Null until the event loop has run once after the window was made.
    QSystemTrayIcon* TrayIcon() const { return tray_; }
    QMenu* TrayMenu() const { return menu_; }

  protected:
    void RefreshWindow() override;
    // Maximised is the player's full screen: the window covers the screen, with the video raised
    // above every other control; back to normal it takes its own size at its place again.
    void PlaceWindow() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void RefreshDayNames();
    void BindPictures();
    void BindMaskettes();
    void BindPlayer();
    void BindMarkers();
    void BindClickAreas();
    void BindTray();
    void BindTimer();
    void NameControls();

    CalendarForm* calendar_;
    const char size_;
    QImage background_;
    std::unique_ptr<CalendarMaskettes> maskettes_;
    std::unique_ptr<MoviePlayer> player_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* menu_ = nullptr;
    std::unique_ptr<TrayMenuOverDialogs> menuOverDialogs_;
    QTimer* timer_ = nullptr;
    std::array<ClickArea*, 31> days_{};
    // What the day cells' names and focus frame were last made from.
    struct DaysShown {
        int Month = 0;
        int Year = 0;
        int FocusedDay = 0;
        std::uint32_t Marked = 0;  // bit i: day i + 1 is marked
        bool operator==(const DaysShown&) const = default;
    };
    std::optional<DaysShown> daysShown_;
    // The day focus a screen reader was last told of, by its name.
    QString announcedDay_;
    ClickArea* monthSelect_ = nullptr;
    ClickArea* yearSelect_ = nullptr;
    bool fullScreen_ = false;
    // The player's video area, and the control made right after it, which it goes back under
    // when it leaves full screen.
    QPointer<QWidget> video_;
    QPointer<QWidget> abovePlayer_;
};

}  // namespace brindle::qt
