/*
 * Builds the two read-only info panels. InfoScreenWindow makes each one a frameless window that
 * does not activate when shown, and binds a styled QPlainTextEdit per text box through
 * DisplayTextBinding. On every refresh it redraws the panel picture if the form's size changed,
 * then cuts the window to the picture's non-mask pixels when the shaping control asks for
 * transparency. Each subclass binds its text box and calls Refresh in its constructor, so the
 * widgets are placed before EventDisplayWindow measures the edit to size its font.
 */
#include "qt/InfoScreenWindows.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

#include "qt/artwork/ArtCommon.h"
#include "qt/artwork/Artwork.h"
#include "reminders/EventScreen.h"
#include "reminders/InfoScreens.h"

namespace brindle::qt {

namespace {

using namespace art::detail;

// The panel: night blue with a brass rim, rounded, on the mask colour; the caption in brass.
QImage PanelPicture(QSize size, const QString& title) {
    QImage image(size, QImage::Format_RGB32);
    // Every pixel starts as the mask colour, so whatever lies outside the rounded outline is cut
    // away by CutToMaskColour in RefreshWindow.
    image.fill(QColor::fromRgb(art::kWindowMaskColor));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);  // hard edges: no half-white rim
    // The -1 keeps the rim inside the last pixel row and column: for a 300x200 image the path
    // spans 0..299 by 0..199.
    const QRectF outer = QRectF(image.rect()).adjusted(0, 0, -1, -1);
    QPainterPath path;
    path.addRoundedRect(outer, 18, 18);
    p.fillPath(path, kEdge);
    QPainterPath body;
    body.addRoundedRect(outer.adjusted(3, 3, -3, -3), 15, 15);
    p.fillPath(body, kBody);
    p.setPen(QPen(kBrass, 2));
    p.drawPath(body);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Antialiasing is back on only for the caption, centred 16 pixels from the top, well inside
    // the body and away from the cut edge.
    DrawCentred(p, title, QPointF(size.width() / 2.0, 16), ArtFont(Face::Serif, 15, true),
                kBrassLight);
    return image;
}

QString WidgetText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // A model text of "a\r\nb" becomes "a\nb", one line break instead of a CR and an LF.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

}  // namespace

DisplayTextBinding::DisplayTextBinding(FormWindow& window, QPlainTextEdit* edit,
                                       const TextBoxControl& control)
    : PlacedBinding(window, edit, control), edit_(edit), text_(control) {}

void DisplayTextBinding::Refresh() {
    PlacedBinding::Refresh();
    edit_->setReadOnly(true);
    // The first refresh writes even an empty text. Later refreshes touch the widget only when the
    // text differs, so an unchanged text does not reset the edit's cursor and scroll position.
    if (!first_ && shown_ == text_.Text)
        return;
    first_ = false;
    shown_ = text_.Text;
    edit_->setPlainText(WidgetText(shown_));
}

InfoScreenWindow::InfoScreenWindow(FormHost& host, Form& form, const ShapingControl& shaping,
                                   const std::string& caption, const QString& title)
    : FormWindow(host, form, Qt::Window | Qt::FramelessWindowHint),
      shaping_(shaping),
      title_(title) {
    setWindowTitle(QString::fromStdString(caption));
    setWindowIcon(art::AppIcon());
    setAttribute(Qt::WA_ShowWithoutActivating);
}

QPlainTextEdit* InfoScreenWindow::BindText(const QString& name, const TextBoxControl& box,
                                           bool wrap) {
    auto* edit = new QPlainTextEdit(this);
    edit->setReadOnly(true);
    edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setFocusPolicy(Qt::ClickFocus);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The family overrides the system fixed font's, and a pixel size keeps the columns the same
    // width whatever the screen's DPI.
    font.setFamily(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    edit->setFont(font);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, kCream);
    palette.setColor(QPalette::Text, kEdge);
    palette.setColor(QPalette::Highlight, kBrass);
    palette.setColor(QPalette::HighlightedText, kEdge);
    edit->setPalette(palette);
    Bind<DisplayTextBinding>(name, edit, box);
    return edit;
}

void InfoScreenWindow::RefreshWindow() {
    const QSize size(qRound(form()->Width), qRound(form()->Height));
    // The picture is rebuilt only on a size change. An empty size, a form of zero width or height,
    // keeps the old picture.
    const bool resized = picture_.size() != size;
    if (resized && !size.isEmpty()) {
        picture_ = PanelPicture(size, title_);
        update();
    }
    // A null picture, before any non-empty size was seen, leaves the window whole.
    CutToMaskColour(shaping_.Transparent && !picture_.isNull(), picture_, art::kWindowMaskColor);
}

void InfoScreenWindow::paintEvent(QPaintEvent*) {
    PaintPicture(picture_);
}

ToDoWindow::ToDoWindow(FormHost& host, ToDoForm& form)
    : InfoScreenWindow(host, form, form.Formette1, form.Caption,
                       QString::fromStdString(form.Caption)) {
    BindText(QStringLiteral("TxtToDoDisplay"), form.TxtToDoDisplay, true);
    Refresh();
}

EventDisplayWindow::EventDisplayWindow(FormHost& host, EventDisplayForm& form)
    : InfoScreenWindow(host, form, form.Formette1, form.Caption, QStringLiteral("Coming Events")) {
    // Long headings wrap; the column heads fit on one line beside a scroll bar.
    QPlainTextEdit* edit = BindText(QStringLiteral("TxtEventDisplay"), form.TxtEventDisplay, true);
    // Refresh places the edit at its model size first, and the width measured below depends on it.
    Refresh();
    QString heads =
        QString::fromLatin1(kEventScreenHeading.data(), qsizetype(kEventScreenHeading.size()));
    // CR LF pairs are removed, so only the printable heading text is measured.
    heads.remove(QStringLiteral("\r\n"));
    // Room for one heading line: the edit's width less both document margins (rounded up), a
    // vertical scroll bar and 2 spare pixels.
    const int room = edit->width() - 2 * qCeil(edit->document()->documentMargin()) -
                     edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
    QFont font = edit->font();
    // Shrinks one pixel at a time from the 13 set in BindText. It stops at 9 even if the heads
    // still do not fit.
    while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(heads) > room)
        font.setPixelSize(font.pixelSize() - 1);
    edit->setFont(font);
}

}  // namespace brindle::qt
