#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

#include "qt/ProgramHost.h"

class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace brindle {
struct CalendarForm;
}

namespace brindle::qt {

class CalendarMaskettes;
class ClickArea;
class PictureView;

// The real window of LargeForm, MediumForm or SmallForm: a borderless window cut to its
// background picture, with the month's pictures, the day cells and markers, the player, the
// tray icon with its menu, and the one-second timer.
class CalendarWindowWidget : public QWidget {
    Q_OBJECT
  public:
    CalendarWindowWidget(ProgramHost& host, CalendarForm& form,
                         const ProgramHost::PlayerFactory& makePlayer);
    ~CalendarWindowWidget() override;

    // Model -> widgets. Never runs a handler.
    void Refresh();
    // The form model is going away: stop the timer and take the icon out of the tray.
    void Detach();

    QSystemTrayIcon* TrayIcon() const { return tray_; }
    QMenu* TrayMenu() const { return menu_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildPictures();
    void BuildMaskettes();
    void BuildClickAreas();
    void BuildMarkers();
    void BuildTray();
    void RefreshPictures();
    void ApplyShape();
    void Run(const std::function<void(Program&)>& handler) { host_.Dispatch(handler); }

    ProgramHost& host_;
    CalendarForm* form_;
    const char size_;
    QImage background_;

    PictureView* leftLetters_ = nullptr;
    PictureView* bottomLetters_ = nullptr;
    PictureView* rightLetters_ = nullptr;
    PictureView* month_ = nullptr;
    std::array<PictureView*, 3> covers_{};
    std::array<PictureView*, 2> decorations_{};
    std::unique_ptr<CalendarMaskettes> maskettes_;
    std::array<QLabel*, 31> markers_{};
    std::array<ClickArea*, 31> cells_{};
    ClickArea* monthSelect_ = nullptr;
    ClickArea* yearSelect_ = nullptr;

    std::unique_ptr<MoviePlayer> player_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* menu_ = nullptr;
    QTimer* timer_ = nullptr;
    bool shaped_ = false;
};

}  // namespace brindle::qt
