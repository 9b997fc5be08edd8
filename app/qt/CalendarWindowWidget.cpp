#include "qt/CalendarWindowWidget.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cmath>
#include <map>

#include "calendar/CalendarForm.h"
#include "masklib/Maskette.h"
#include "qt/CalendarMaskettes.h"
#include "qt/CalendarParts.h"
#include "qt/MouseCodes.h"
#include "qt/artwork/Artwork.h"
#include "startup/Events.h"

namespace brindle::qt {

namespace {

using art::PictureList;

// The window's outline: every pixel of the background but the mask colour.
const QRegion& OutlineOf(char size) {
    static std::map<char, QRegion> cache;
    auto it = cache.find(size);
    if (it == cache.end()) {
        const QImage bg = art::Background(size).convertToFormat(QImage::Format_RGB32);
        // The mask image's colour table turns "in colour" bits into the bitmap's colour0, so
        // MaskInColor leaves exactly the pixels that differ from the mask colour in the region.
        const QImage mask =
            bg.createMaskFromColor(0xFF000000 | art::kWindowMaskColor, Qt::MaskInColor);
        it = cache.emplace(size, QRegion(QBitmap::fromImage(mask))).first;
    }
    return it->second;
}

void ShowListPicture(PictureView* view, char size, PictureList list, const PictureControl& c) {
    if (c.Picture > 0)
        view->SetImage(art::ListPicture(size, list, c.Picture));
    PlaceWidget(view, c);
}

}  // namespace

CalendarWindowWidget::CalendarWindowWidget(ProgramHost& host, CalendarForm& form,
                                           const ProgramHost::PlayerFactory& makePlayer)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      host_(host),
      form_(&form),
      size_(form.Design.SizeLetter),
      background_(art::Background(size_)) {
    const QString name = QString::fromStdString(form.Name);
    setObjectName(name);
    setWindowRole(name);
    setAccessibleName(name);
    setWindowTitle(QStringLiteral("Brindle"));
    setWindowIcon(art::AppIcon());
    setFixedSize(form.Design.Window.Width, form.Design.Window.Height);
    setFocusPolicy(Qt::StrongFocus);

    BuildPictures();
    if (makePlayer) {
        player_ = makePlayer(this);
        form.MoviePlayer = player_.get();
        const Rect& home = form.Design.Player;
        player_->SetLeft(home.Left);
        player_->SetTop(home.Top);
        player_->ResizeControl(static_cast<int>(home.Width), static_cast<int>(home.Height));
    }
    BuildMarkers();
    BuildClickAreas();
    BuildTray();

    timer_ = new QTimer(this);
    timer_->setInterval(form.Timer1.Interval);
    connect(timer_, &QTimer::timeout, this, [this] { Run(OnCalendarTick); });
    Refresh();
}

CalendarWindowWidget::~CalendarWindowWidget() {
    Detach();
}

void CalendarWindowWidget::BuildPictures() {
    auto make = [this] {
        auto* v = new PictureView(this);
        v->setAttribute(Qt::WA_TransparentForMouseEvents);
        return v;
    };
    leftLetters_ = make();
    bottomLetters_ = make();
    rightLetters_ = make();
    month_ = make();
    for (int i = 0; i < 2; ++i) {
        decorations_[i] = make();
        decorations_[i]->SetImage(art::Decoration(size_, i + 1));
    }
    for (int i = 0; i < 3; ++i) {
        covers_[i] = make();
        covers_[i]->SetImage(art::Cover(size_, i + 1));
    }
    BuildMaskettes();
}

void CalendarWindowWidget::BuildMaskettes() {
    std::string problems;
    maskettes_ = std::make_unique<CalendarMaskettes>(
        this, QString::fromStdString(host_.program().ProgramFolder.string()), form_->Name,
        [&problems](const std::string& text) {
            problems += (problems.empty() ? "" : "\n\n") + text;
        });
    for (masklib::Maskette* digit : maskettes_->ImgYearPos) {
        digit->Events.MouseDown = [this](std::int16_t& button, std::int16_t&, float&, float&) {
            const int b = button;
            Run([b](Program& p) { OnYearSelectMouseDown(p, b); });
        };
    }
    if (!problems.empty())
        host_.program().desktop.ShowMessage(problems);
}

void CalendarWindowWidget::BuildMarkers() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Points at 96 dots per inch, whatever the screen says, so the "~" fits its label.
    font.setPixelSize(static_cast<int>(form_->Design.UnderscorePoints * 96 / 72 + 0.5));
    for (int i = 0; i < 31; ++i) {
        auto* marker = new QLabel(QStringLiteral("~"), this);
        marker->setObjectName(QStringLiteral("Underscore%1").arg(i));
        marker->setFont(font);
        marker->setAlignment(Qt::AlignCenter);
        marker->setAttribute(Qt::WA_TranslucentBackground);
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        marker->setStyleSheet(QStringLiteral("color: #C0392B; background: transparent;"));
        markers_[i] = marker;
    }
}

void CalendarWindowWidget::BuildClickAreas() {
    for (int i = 0; i < 31; ++i) {
        cells_[i] = new ClickArea(this);
        cells_[i]->setObjectName(QStringLiteral("DaySelect%1").arg(i));
    }
    monthSelect_ = new ClickArea(this);
    monthSelect_->setObjectName(QStringLiteral("ImgMonthSelect"));
    connect(monthSelect_, &ClickArea::mousePressed, this, [this](int button, int, int, int) {
        Run([button](Program& p) { OnMonthSelectMouseDown(p, button); });
    });
    yearSelect_ = new ClickArea(this);
    yearSelect_->setObjectName(QStringLiteral("ImgSelectYear"));
    connect(yearSelect_, &ClickArea::mousePressed, this, [this](int button, int, int, int) {
        Run([button](Program& p) { OnYearSelectMouseDown(p, button); });
    });
}

void CalendarWindowWidget::BuildTray() {
    menu_ = new QMenu(QStringLiteral("Options"), this);
    menu_->setObjectName(QStringLiteral("TbarMenu"));
    struct Item {
        const char* name;
        const char* caption;
        void (*command)(Program&);
    };
    static constexpr Item items[] = {
        {"mnuExitItem", "Exit", ExitProgram},
        {"mnuMaxItem", "Maximise", RestoreCalendarWindow},
        {"mnuMinimiseItem", "Minimise", MinimiseCalendarWindow},
        {"mnuAboutItem", "About", nullptr},
        {"mnuHelpItem", "Help", ShowHelp},
        {"mnuFrontItem", "Bring To Front", BringToFront},
    };
    for (const Item& item : items) {
        QAction* action = menu_->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.command) {
            auto command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { Run(command); });
        }
    }
    tray_ = new QSystemTrayIcon(art::AppIcon(), this);
    tray_->setToolTip(QString::fromStdString(form_->cSysTray1.TrayTip));
    tray_->setContextMenu(menu_);
}

void CalendarWindowWidget::Detach() {
    if (timer_)
        timer_->stop();
    if (tray_)
        tray_->hide();
    if (form_)
        form_->MoviePlayer = nullptr;
    form_ = nullptr;
}

void CalendarWindowWidget::Refresh() {
    if (!form_)
        return;
    CalendarForm& f = *form_;
    RefreshPictures();
    for (int i = 0; i < 31; ++i) {
        PlaceWidget(markers_[i], f.Underscore[i]);
        PlaceWidget(cells_[i], f.DaySelect[i]);
        ApplyCursor(cells_[i], f.DaySelect[i].MousePointer);
    }
    PlaceWidget(monthSelect_, f.ImgMonthSelect);
    ApplyCursor(monthSelect_, f.ImgMonthSelect.MousePointer);
    PlaceWidget(yearSelect_, f.ImgSelectYear);
    ApplyCursor(yearSelect_, f.ImgSelectYear.MousePointer);
    ApplyShape();

    if (tray_->isVisible() != f.cSysTray1.InTray)
        tray_->setVisible(f.cSysTray1.InTray);
    if (f.Timer1.Enabled && !timer_->isActive())
        timer_->start();
    if (!f.Timer1.Enabled && timer_->isActive())
        timer_->stop();

    const QPoint at(static_cast<int>(f.Left), static_cast<int>(f.Top));
    if (pos() != at)
        move(at);
    const bool minimised = f.State == WindowState::Minimised;
    if (minimised && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a tray there would be no way back: leave the window iconified instead.
        if (!isMinimized())
            showMinimized();
    } else if (f.Visible && !minimised) {
        if (!isVisible() || isMinimized())
            showNormal();
    } else if (isVisible()) {
        hide();
    }
}

void CalendarWindowWidget::RefreshPictures() {
    CalendarForm& f = *form_;
    ShowListPicture(leftLetters_, size_, PictureList::LeftDays, f.ImgLeftLetters);
    ShowListPicture(bottomLetters_, size_, PictureList::BotDays, f.ImgBottomLetters);
    ShowListPicture(rightLetters_, size_, PictureList::RightDays, f.ImgRightLetters);
    ShowListPicture(month_, size_, PictureList::Month, f.ImgMonth);
    PlaceWidget(covers_[0], f.ImgCover1);
    PlaceWidget(covers_[1], f.ImgCover2);
    PlaceWidget(covers_[2], f.ImgCover3);
    PlaceWidget(decorations_[0], f.Image1);
    PlaceWidget(decorations_[1], f.Image2);
    auto place = [](masklib::Maskette* m, const Control& c) {
        m->Move(static_cast<int>(std::lround(c.Left)), static_cast<int>(std::lround(c.Top)));
        if (m->Visible() != c.Visible)
            m->SetVisible(c.Visible);
    };
    for (int i = 0; i < 4; ++i) {
        const PictureControl& digit = f.ImgYearPos[i];
        if (digit.Picture > 0) {
            maskettes_->SetYearPicture(i, art::ListPicture(size_, PictureList::Year, digit.Picture),
                                       digit.Picture);
        }
        place(maskettes_->ImgYearPos[i], digit);
    }
    place(maskettes_->ImgDayIndicator, f.ImgDayIndicator);
    place(maskettes_->TransPictureCtl1, f.TransPictureCtl1);
}

void CalendarWindowWidget::ApplyShape() {
    const bool shaped = form_->Formette1.Transparent;
    if (shaped == shaped_)
        return;  // a new window has no mask, which is what shaped_'s false says
    shaped_ = shaped;
    if (shaped) {
        setMask(OutlineOf(size_));
    } else {
        clearMask();
    }
}

void CalendarWindowWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, background_);
}

void CalendarWindowWidget::mousePressEvent(QMouseEvent* event) {
    const int button = ButtonCode(event->button());
    Run([button](Program& p) { OnWindowMouseDown(p, button); });
}

void CalendarWindowWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        Run(ShowHelp);
    } else if (event->key() == Qt::Key_Menu ||
               (event->key() == Qt::Key_F10 && event->modifiers() & Qt::ShiftModifier)) {
        // The tray menu from the keyboard, for desktops without a tray.
        menu_->popup(mapToGlobal(QPoint(width() / 2, height() / 2)));
    } else {
        QWidget::keyPressEvent(event);
    }
}

void CalendarWindowWidget::closeEvent(QCloseEvent* event) {
    // Closing the window from the desktop leaves the program the way "Exit" does.
    event->ignore();
    if (form_)
        Run(ExitProgram);
}

}  // namespace brindle::qt
