/*
 * Shows the about form as a fixed-size dialog. The constructor makes plain Qt widgets and binds
 * each one to its control in the form model. paintEvent draws a generated background and the
 * form's line over it. Detach clears about_; after that the caption is empty and only the
 * background is painted. Closing the window by its frame runs the OK handler.
 */
#include "qt/AboutWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "about/AboutForm.h"
#include "events/AboutEvents.h"
#include "qt/Accessibility.h"
#include "qt/artwork/Artwork.h"

namespace brindle::qt {

AboutWindow::AboutWindow(FormHost& host, AboutForm& form)
    : DialogWindow(host, form, false), about_(&form), background_(BackgroundPicture()) {
    // Children inherit this 11-pixel font. Because it is given in pixels, the buttons' caption
    // fitting shrinks from 11 in 1-pixel steps, down to 9.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    // The form keeps Width and Height as pixels in doubles; they are rounded to whole pixels.
    setFixedSize(static_cast<int>(std::lround(form.Width)),
                 static_cast<int>(std::lround(form.Height)));

    auto* icon = new QLabel(this);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(art::AppIcon().pixmap(48, 48));
    // The icon is only a picture, so it is left out of the tree a screen reader sees.
    MarkDecorative(Bind<PlacedBinding>(QStringLiteral("picIcon"), icon, form.picIcon));
    auto label = [this](const QString& name, LabelControl& control, bool wrap) {
        auto* text = new QLabel(this);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(wrap);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Bind<LabelBinding>(name, text, control);
    };
    label(QStringLiteral("lblTitle"), form.lblTitle, false);
    label(QStringLiteral("lblVersion"), form.lblVersion, false);
    label(QStringLiteral("lblCopyright"), form.lblCopyright, true);
    Bind<ButtonBinding>(QStringLiteral("cmdOK"), new QPushButton(this), form.cmdOK, OnAboutOk);
    Bind<ButtonBinding>(QStringLiteral("cmdSysInfo"), new QPushButton(this), form.cmdSysInfo,
                        OnAboutSysInfo);
    Refresh();
}

AboutWindow::~AboutWindow() {
    Detach();
}

void AboutWindow::Detach() {
    about_ = nullptr;
    DialogWindow::Detach();
}

QImage AboutWindow::BackgroundPicture() {
    QImage image(484, 356, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(0xF4, 0xEF, 0xE2));
    sky.setColorAt(1, QColor(0xD9, 0xCF, 0xB8));
    p.fillRect(image.rect(), sky);
    // A faint band of calendar squares along the foot of the picture.
    p.setPen(QColor(0xC8, 0xBC, 0xA0));
    // Squares of 18 pixels every 24 pixels: 20 columns from x = 8, and rows at 230, 254 … 350. The
    // last row is cut off by the bottom edge at 356.
    for (int x = 8; x < image.width(); x += 24) {
        for (int y = 230; y < image.height(); y += 24)
            p.drawRect(x, y, 18, 18);
    }
    return image;
}

QString AboutWindow::Caption() const {
    return about_ ? QString::fromStdString(about_->Caption) : QString();
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, background_);
    // After Detach the form may be gone, so nothing of it is read.
    if (!about_)
        return;
    const LineControl& line = about_->Line1;
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawLine(QPointF(line.X1, line.Y1), QPointF(line.X2, line.Y2));
    // A white copy one pixel below the grey line gives it a grooved look.
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(line.X1, line.Y1 + 1), QPointF(line.X2, line.Y2 + 1));
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    // The window's close button does what "OK" does.
    event->ignore();
    Run(OnAboutOk);
}

}  // namespace brindle::qt
