#include "qt/MemoWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>
#include <cmath>

#include "events/ReminderEvents.h"
#include "masklib/QtCodes.h"
#include "qt/Accessibility.h"
#include "qt/artwork/Artwork.h"
#include "reminders/Memo.h"

namespace brindle::qt {

const QImage& MemoWindow::Picture() {
    static const QImage picture = [] {
        QImage image(kMemoWidth, kMemoHeight, QImage::Format_RGB32);
        image.fill(0xFF000000 | MemoForm().Formette1.MaskColor);
        QPainter p(&image);
        // No smoothing: every pixel is either the note or the mask colour, so the cut is clean.
        p.setRenderHint(QPainter::Antialiasing, false);
        QPainterPath note;
        note.addRoundedRect(QRectF(2, 2, kMemoWidth - 5, kMemoHeight - 5), 18, 18);
        p.fillPath(note, QColor(0x5D, 0x4A, 0x2F));
        QPainterPath inner;
        inner.addRoundedRect(QRectF(6, 6, kMemoWidth - 13, kMemoHeight - 13), 14, 14);
        QLinearGradient paper(0, 0, 0, kMemoHeight);
        paper.setColorAt(0, QColor(0xFF, 0xF4, 0xC2));
        paper.setColorAt(1, QColor(0xF2, 0xDC, 0x8A));
        p.fillPath(inner, paper);
        p.setPen(QColor(0x8A, 0x6D, 0x3B));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold));
        p.drawText(QRect(22, 16, kMemoWidth - 44, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Reminder"));
        p.drawLine(22, 42, kMemoWidth - 24, 42);
        return image;
    }();
    return picture;
}

MemoWindow::MemoWindow(FormHost& host, MemoForm& form)
    : FormWindow(host, form, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      memo_(&form) {
    setWindowIcon(art::AppIcon());
    setFixedSize(kMemoWidth, kMemoHeight);
    setFocusPolicy(Qt::StrongFocus);

    // The heading's face: an italic humanist sans of normal weight at the labels' point size,
    // in pixels at 96 dots per inch so it fits its label on every screen.
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setItalic(true);
    face.setWeight(QFont::Normal);
    face.setPixelSize(static_cast<int>(std::lround(kMemoLabelPoints * 96 / 72)));
    auto label = [this, &face](const QString& name, LabelControl& control, const char* colour) {
        auto* text = new QLabel(this);
        text->setTextFormat(Qt::PlainText);
        text->setFont(face);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->setAttribute(Qt::WA_TranslucentBackground);
        text->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(colour));
        return Bind<LabelBinding>(name, text, control);
    };
    MarkDecorative(label(QStringLiteral("MemoHeadlbl2"), form.MemoHeadlbl2, "#B8A165"));  // shadow
    label(QStringLiteral("MemoHeadlbl"), form.MemoHeadlbl, "#1F2A5A");
    Refresh();
}

MemoWindow::~MemoWindow() {
    Detach();
}

void MemoWindow::Detach() {
    memo_ = nullptr;
    FormWindow::Detach();
}

void MemoWindow::RefreshWindow() {
    const QString title =
        QStringLiteral("Reminder: ") + QString::fromStdString(memo_->MemoHeadlbl.Caption);
    if (windowTitle() != title)
        setWindowTitle(title);
    CutToMaskColour(memo_->Formette1.Transparent, Picture(), memo_->Formette1.MaskColor);
    SetModality(true);
}

void MemoWindow::paintEvent(QPaintEvent*) {
    PaintPicture(Picture());
}

void MemoWindow::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void MemoWindow::mouseReleaseEvent(QMouseEvent* event) {
    // A click: pressed and released on the memo.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        Run(OnMemoClick);
}

void MemoWindow::showEvent(QShowEvent* event) {
    // Before the window is mapped: a window manager places and stacks the memo with its owner.
    if (QWidget* owner = host().CalendarWindow(); owner && windowHandle())
        windowHandle()->setTransientParent(owner->windowHandle());
    FormWindow::showEvent(event);
    shown_.start();
    activateWindow();
    setFocus();
}

void MemoWindow::keyPressEvent(QKeyEvent* event) {
    const int shownMs = shown_.isValid() ? static_cast<int>(shown_.elapsed()) : 0;
    bool answered = false;
    // A key held down since before the memo came answers nothing, however long it repeats.
    const int key = event->isAutoRepeat() ? 0 : masklib::KeyCodeOf(event->key());
    Run([&answered, key, shownMs](Program& p) { answered = OnMemoKeyDown(p, key, shownMs); });
    if (!answered)
        FormWindow::keyPressEvent(event);
}

}  // namespace brindle::qt
