#include "qt/CalendarWindowWidget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include "calendar/CalendarForm.h"
#include "calendar/CalendarNames.h"
#include "calendar/MonthState.h"
#include "events/CalendarKeys.h"
#include "events/EditorEvents.h"
#include "events/Events.h"
#include "events/PlayerEvents.h"
#include "events/PlayerNotifications.h"
#include "events/Preferences.h"
#include "events/TrayMenu.h"
#include "masklib/Maskette.h"
#include "masklib/QtCodes.h"
#include "platform/MoviePlayer.h"
#include "qt/Accessibility.h"
#include "qt/CalendarMaskettes.h"
#include "qt/FocusFollowsMouse.h"
#include "qt/FormParts.h"
#include "qt/TrayMenuOverDialogs.h"
#include "qt/artwork/Artwork.h"

namespace brindle::qt {

using art::PictureList;

CalendarWindowWidget::CalendarWindowWidget(FormHost& host, CalendarForm& form)
    : FormWindow(host, form, Qt::Window | Qt::FramelessWindowHint),
      calendar_(&form),
      size_(form.Design.SizeLetter),
      background_(art::Background(size_)) {
    setWindowTitle(QStringLiteral("Brindle"));
    setFixedSize(form.Design.Window.Width, form.Design.Window.Height);
    setFocusPolicy(Qt::StrongFocus);

    BindPictures();
    BindMaskettes();
    BindPlayer();
    BindMarkers();
    BindClickAreas();
    BindTray();
    BindTimer();
    NameControls();
    // The space bar reaches the window without a click, unless the memo holds the focus.
    new FocusFollowsMouse(this,
                          [this] { return this->form() && this->host().CalendarTakesFocus(); });
    Refresh();
}

CalendarWindowWidget::~CalendarWindowWidget() {
    Detach();
}

void CalendarWindowWidget::BindPictures() {
    CalendarForm& f = *calendar_;
    const char size = size_;
    // Pictures only: the day cells and selectors say what they show.
    auto list = [this, size](const QString& name, PictureControl& control, PictureList which) {
        MarkDecorative(Bind<PictureBinding>(
            name, new PictureView(this), control,
            [size, which](int k) { return art::ListPicture(size, which, k); }));
    };
    list(QStringLiteral("ImgLeftLetters"), f.ImgLeftLetters, PictureList::LeftDays);
    list(QStringLiteral("ImgBottomLetters"), f.ImgBottomLetters, PictureList::BotDays);
    list(QStringLiteral("ImgRightLetters"), f.ImgRightLetters, PictureList::RightDays);
    list(QStringLiteral("ImgMonth"), f.ImgMonth, PictureList::Month);
    auto fixed = [this](const QString& name, Control& control, const QImage& picture) {
        PictureView* view = Bind<PlacedBinding>(name, new PictureView(this), control);
        view->SetImage(picture);
        MarkDecorative(view);
    };
    fixed(QStringLiteral("Image1"), f.Image1, art::Decoration(size_, 1));
    fixed(QStringLiteral("Image2"), f.Image2, art::Decoration(size_, 2));
    fixed(QStringLiteral("ImgCover1"), f.ImgCover1, art::Cover(size_, 1));
    fixed(QStringLiteral("ImgCover2"), f.ImgCover2, art::Cover(size_, 2));
    fixed(QStringLiteral("ImgCover3"), f.ImgCover3, art::Cover(size_, 3));
}

void CalendarWindowWidget::BindMaskettes() {
    CalendarForm& f = *calendar_;
    std::string problems;
    maskettes_ =
        std::make_unique<CalendarMaskettes>(this, QString::fromStdString(host().ProgramFolder()),
                                            f.Name, [&problems](const std::string& text) {
                                                problems += (problems.empty() ? "" : "\n\n") + text;
                                            });
    const char size = size_;
    for (int i = 0; i < 4; ++i) {
        Bind<MasketteBinding>(
            QStringLiteral("ImgYearPos%1").arg(i), maskettes_->ImgYearPos[i], f.ImgYearPos[i],
            [size](int k) { return art::ListPicture(size, PictureList::Year, k); },
            [](Program& p, int button, int, int, int) { OnYearSelectMouseDown(p, button); });
    }
    for (int i = 0; i < 4; ++i)
        MarkDecorative(maskettes_->ImgYearPos[i]->Widget());  // the year selector names the year
    Bind<MasketteBinding>(QStringLiteral("ImgDayIndicator"), maskettes_->ImgDayIndicator,
                          f.ImgDayIndicator);
    MarkDecorative(maskettes_->ImgDayIndicator->Widget());
    Bind<MasketteBinding>(QStringLiteral("TransPictureCtl1"), maskettes_->TransPictureCtl1,
                          f.TransPictureCtl1, MouseHandler{}, OnPreferencesPictureClick);
    SetAccessibleRole(maskettes_->TransPictureCtl1->Widget(), QAccessible::Button);
    SetAccessiblePress(maskettes_->TransPictureCtl1->Widget(),
                       [this] { Run(OnPreferencesPictureClick); });
    if (!problems.empty())
        host().ShowMessage(problems);
}

void CalendarWindowWidget::BindPlayer() {
    player_ = host().MakePlayer(this);
    if (!player_)
        return;
    calendar_->MoviePlayer = player_.get();
    const Rect& home = calendar_->Design.Player;
    player_->SetLeft(home.Left);
    player_->SetTop(home.Top);
    player_->ResizeControl(static_cast<int>(home.Width), static_cast<int>(home.Height));
    video_ = findChild<QWidget*>(QStringLiteral("MoviePlayer"), Qt::FindDirectChildrenOnly);
    if (!video_)
        return;  // what the player reports comes from its video area
    Bind<PlayerBinding>(QStringLiteral("MoviePlayer"), video_.data(), *player_,
                        PlayerBinding::Handlers{OnPlayerEndOfStream, OnPlayerClick,
                                                OnPlayerMouseDown, OnPlayerPosition});
}

void CalendarWindowWidget::BindMarkers() {
    // Drawn ahead, so a start that marks days loads no font.
    const QImage& mark = art::MarkerPicture(calendar_->Design.SizeLetter);
    for (int i = 0; i < 31; ++i) {
        auto* marker = new PictureView(this);
        marker->SetImage(mark);
        MarkDecorative(marker);  // the day cell's name tells it
        Bind<PlacedBinding>(QStringLiteral("Underscore%1").arg(i), marker,
                            calendar_->Underscore[i]);
        if (i == 0)
            abovePlayer_ = marker;
    }
}

void CalendarWindowWidget::BindClickAreas() {
    CalendarForm& f = *calendar_;
    for (int i = 0; i < 31; ++i) {
        days_[i] = Bind<ClickAreaBinding>(QStringLiteral("DaySelect%1").arg(i), new ClickArea(this),
                                          f.DaySelect[i], MouseHandler{},
                                          [i](Program& p) { OnDaySelectDblClick(p, i); });
        SetAccessibleRole(days_[i], QAccessible::Button);
    }
    monthSelect_ = Bind<ClickAreaBinding>(
        QStringLiteral("ImgMonthSelect"), new ClickArea(this), f.ImgMonthSelect,
        [](Program& p, int button, int, int, int) { OnMonthSelectMouseDown(p, button); });
    yearSelect_ = Bind<ClickAreaBinding>(
        QStringLiteral("ImgSelectYear"), new ClickArea(this), f.ImgSelectYear,
        [](Program& p, int button, int, int, int) { OnYearSelectMouseDown(p, button); });
    SetAccessibleRole(monthSelect_, QAccessible::Button);
    SetAccessibleRole(yearSelect_, QAccessible::Button);
}

namespace {

// A menu caption with its access key marked: the first of its letters not `taken` by an item
// above, which it then takes.
QString WithAccessKey(const char* caption, QString& taken) {
    QString text = QString::fromLatin1(caption);
    for (int i = 0; i < text.size(); ++i) {
        const QChar key = text[i].toLower();
        if (key.isLetter() && !taken.contains(key)) {
            taken += key;
            return text.insert(i, QLatin1Char('&'));
        }
    }
    return text;
}

}  // namespace

void CalendarWindowWidget::BindTray() {
    menu_ = new QMenu(QStringLiteral("Options"), this);
    menu_->setObjectName(QStringLiteral("TbarMenu"));
    QString taken;
    for (const TrayMenuItem& item : TrayMenuItems()) {
        QAction* action = menu_->addAction(WithAccessKey(item.Caption, taken));
        action->setObjectName(QString::fromLatin1(item.Name));
        const std::string name = item.Name;
        connect(action, &QAction::triggered, this,
                [this, name] { Run([name](Program& p) { OnTrayMenuItem(p, name); }); });
    }
    // The window's icon and the tray icon are given once the event loop runs, after the window
    // has been mapped: the window's icon in all its sizes is a third of a megabyte for the X
    // server, and making the tray icon asks the session bus whether the desktop hosts icons
    // there, and waits for the answer. A window manager takes the icon whenever it comes.
    QTimer::singleShot(0, this, [this] {
        if (!calendar_ || tray_)
            return;
        const QIcon icon = art::AppIcon();
        setWindowIcon(icon);
        tray_ = new QSystemTrayIcon(icon, this);
        tray_->setContextMenu(menu_);
        menuOverDialogs_ = std::make_unique<TrayMenuOverDialogs>(tray_);
        Bind<TrayIconBinding>(QStringLiteral("cSysTray1"), tray_, calendar_->cSysTray1);
        Refresh();
    });
}

void CalendarWindowWidget::NameControls() {
    // Given last, just before the window is first shown: the first name starts Qt's
    // screen-reader bridge, which waits for the session bus, opened meanwhile in the background
    // (OpenSessionBusInBackground); the days are named with the month, by RefreshWindow.
    maskettes_->TransPictureCtl1->Widget()->setAccessibleName(
        QString::fromLatin1(kPreferencesPictureName));
    monthSelect_->setAccessibleName(QString::fromLatin1(kMonthSelectorName));
    yearSelect_->setAccessibleName(QString::fromLatin1(kYearSelectorName));
    menu_->setAccessibleName(QStringLiteral("Options"));
    if (video_)
        video_->setAccessibleName(QStringLiteral("Video player"));
}

void CalendarWindowWidget::BindTimer() {
    timer_ = new QTimer(this);
    Bind<TimerBinding>(QStringLiteral("Timer1"), timer_, calendar_->Timer1, OnCalendarTick);
}

void CalendarWindowWidget::Detach() {
    if (timer_)
        timer_->stop();
    menuOverDialogs_.reset();
    if (tray_)
        tray_->hide();
    if (calendar_)
        calendar_->MoviePlayer = nullptr;
    calendar_ = nullptr;
    FormWindow::Detach();
}

void CalendarWindowWidget::RefreshWindow() {
    RefreshDayNames();
    CutToMaskColour(calendar_->Formette1.Transparent, background_, art::kWindowMaskColor);
}

void CalendarWindowWidget::RefreshDayNames() {
    // The keyboard's day focus, and the days and month as a screen reader reads them; made anew
    // only when the month, the focus or the marked days changed.
    const MonthState& month = host().Month();
    DaysShown now{month.ShownMonth, month.ShownYear, month.FocusedDay, 0};
    for (int i = 0; i < 31; ++i) {
        if (calendar_->Underscore[i].Visible)
            now.Marked |= std::uint32_t{1} << i;
    }
    if (daysShown_ == now)
        return;
    daysShown_ = now;
    for (int i = 0; i < 31; ++i) {
        // Named first: the focus's move is heard with the day's name as it is now.
        const QString name = QString::fromStdString(DayCellName(month, *calendar_, i));
        if (days_[i]->accessibleName() != name)
            days_[i]->setAccessibleName(name);
        days_[i]->SetFocusFrame(month.FocusedDay == i + 1);
    }
    // A move of the day focus, to another day or the same day of another month, is heard.
    const QString focused = month.FocusedDay >= 1 && month.FocusedDay <= 31
                                ? days_[month.FocusedDay - 1]->accessibleName()
                                : QString();
    if (focused != announcedDay_) {
        announcedDay_ = focused;
        if (!focused.isEmpty())
            days_[month.FocusedDay - 1]->AnnounceFocus();
    }
    const QString shown = QString::fromStdString(ShownMonthName(month));
    const QString monthHint =
        shown + QStringLiteral(". ") + QString::fromLatin1(kMonthSelectorHint);
    if (monthSelect_->accessibleDescription() != monthHint)
        monthSelect_->setAccessibleDescription(monthHint);
    const QString yearHint = shown + QStringLiteral(". ") + QString::fromLatin1(kYearSelectorHint);
    if (yearSelect_->accessibleDescription() != yearHint)
        yearSelect_->setAccessibleDescription(yearHint);
}

void CalendarWindowWidget::PlaceWindow() {
    if (calendar_->State == WindowState::Maximised) {
        if (!fullScreen_) {
            fullScreen_ = true;
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (video_)
                video_->raise();
        }
        if (!calendar_->Visible) {
            if (isVisible())
                hide();
            return;
        }
        // Placed by hand as well as asked of the window manager: without one, the request alone
        // leaves the window where it was.
        const QRect all = screen()->geometry();
        if (geometry() != all)
            setGeometry(all);
        if (!isVisible() || !isFullScreen())
            showFullScreen();
        return;
    }
    if (fullScreen_) {
        fullScreen_ = false;
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setFixedSize(calendar_->Design.Window.Width, calendar_->Design.Window.Height);
        if (video_ && abovePlayer_)
            video_->stackUnder(abovePlayer_);
    }
    FormWindow::PlaceWindow();
}

void CalendarWindowWidget::paintEvent(QPaintEvent*) {
    if (fullScreen_)
        QPainter(this).fillRect(rect(), Qt::black);  // around a video that keeps its aspect
    else
        PaintPicture(background_);
}

void CalendarWindowWidget::mousePressEvent(QMouseEvent* event) {
    const int button = masklib::ButtonCodeOf(event->button());
    Run([button](Program& p) { OnWindowMouseDown(p, button); });
}

void CalendarWindowWidget::keyPressEvent(QKeyEvent* event) {
    const int key = masklib::KeyCodeOf(event->key());
    const int shift = masklib::ShiftCodeOf(event->modifiers());
    KeyOutcome outcome = KeyOutcome::NotHandled;
    if (key != 0)
        Run([&outcome, key, shift](Program& p) { outcome = OnCalendarKeyDown(p, key, shift); });
    if (outcome == KeyOutcome::OpenOptionsMenu) {
        menu_->popup(mapToGlobal(QPoint(width() / 2, height() / 2)));
    } else if (outcome == KeyOutcome::NotHandled) {
        QWidget::keyPressEvent(event);
    }
}

void CalendarWindowWidget::closeEvent(QCloseEvent* event) {
    // Closing the window from the desktop leaves the program the way "Exit" does.
    event->ignore();
    Run(ExitProgram);
}

}  // namespace brindle::qt
