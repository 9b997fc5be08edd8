/*
 * Implements the commands of the maskette-view tool, each returning the process exit code. Success
 * gives 0; failure prints a message prefixed "maskette-view:" to stderr and gives 1. Dump parses
 * the stored property set and lists its entries without making a control. WritePng, Save and Show
 * first build a control through Load, as a host would. They then render it to a PNG, save it back
 * as a set, or show it in a window that prints its mouse and click events.
 */
#include "Commands.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "masklib/Maskette.h"

namespace maskette_view {

namespace {

void Print(FILE* to, const QString& text) {
    // Converted to the local 8-bit encoding for the console, one line per call.
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
}

// The stored set's bytes; an error message when the file cannot be read.
bool ReadSet(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Print(stderr,
              QStringLiteral("maskette-view: cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    bytes = file.readAll();
    return true;
}

// Writes the whole file or nothing: the old file stays until the new one is complete.
bool WriteAtomically(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open
    // or short write leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Print(stderr,
              QStringLiteral("maskette-view: cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// A control loaded from the set as a host loads it; null after printing the error.
masklib::Maskette* Load(const QString& setPath, QWidget* parent) {
    QByteArray bytes;
    if (!ReadSet(setPath, bytes)) {
        return nullptr;
    }
    masklib::Maskette* control =
        masklib::CreateControl(QString::fromLatin1(masklib::kProgId), parent);
    try {
        masklib::LoadControl(*control, bytes);
    } catch (const masklib::Error& e) {
        Print(stderr, QStringLiteral("maskette-view: %1: %2").arg(setPath, e.what()));
        delete control->Widget();
        return nullptr;
    }
    // On success the caller owns the widget: WritePng and Save hold it in a unique_ptr, and Show
    // gives it the window as parent.
    return control;
}

}  // namespace

int Dump(const QString& setPath) {
    QByteArray bytes;
    if (!ReadSet(setPath, bytes)) {
        return 1;
    }
    try {
        // Parse errors are caught below, so one message is printed and the exit code is 1.
        const masklib::PropertySet set = masklib::PropertySet::FromBytes(bytes);
        Print(stdout, QStringLiteral("%1: %2 bytes, %3 entries")
                          .arg(setPath)
                          .arg(bytes.size())
                          .arg(set.Entries().size()));
        int n = 0;
        for (const auto& e : set.Entries()) {
            // Entries are numbered with width 2 and names left-aligned in 14 columns, e.g. " 1
            // BackStyle      = 1 (16-bit)".
            Print(stdout, QStringLiteral("%1 %2 = %3")
                              .arg(++n, 2)
                              .arg(e.Name, -14)
                              .arg(masklib::Describe(e.Val)));
        }
    } catch (const masklib::Error& e) {
        Print(stderr, QStringLiteral("maskette-view: %1: %2").arg(setPath, e.what()));
        return 1;
    }
    return 0;
}

int WritePng(const QString& outPath, const QString& setPath) {
    masklib::Maskette* control = Load(setPath, nullptr);
    if (!control) {
        return 1;
    }
    std::unique_ptr<QWidget> widget(control->Widget());
    // The widget's own painting, clipped to its shape, on a transparent ground.
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // What is rendered is clipped to the shape and placed by the shape's top-left corner.
    const QPoint shapeCorner =
        widget->mask().isEmpty() ? QPoint() : widget->mask().boundingRect().topLeft();
    // A null source region renders the whole widget. Without DrawWindowBackground, only the
    // widget's own painting is drawn.
    widget->render(&image, shapeCorner, QRegion(), QWidget::DrawChildren);
    QByteArray png;
    {
        // The buffer lives in this block so it is closed before png is written out.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "PNG");
        if (!writer.write(image)) {
            Print(
                stderr,
                QStringLiteral("maskette-view: cannot make the PNG: %1").arg(writer.errorString()));
            return 1;
        }
    }
    if (!WriteAtomically(outPath, png)) {
        return 1;
    }
    Print(stdout,
          QStringLiteral("%1: %2 x %3 pixels").arg(outPath).arg(image.width()).arg(image.height()));
    return 0;
}

int Save(const QString& outPath, const QString& setPath) {
    masklib::Maskette* control = Load(setPath, nullptr);
    if (!control) {
        return 1;
    }
    std::unique_ptr<QWidget> widget(control->Widget());
    // Loading and then saving rewrites the set in the library's own form.
    return WriteAtomically(outPath, masklib::SaveControl(*control).ToBytes()) ? 0 : 1;
}

int Show(const QString& setPath) {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("maskette-view - %1").arg(setPath));
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    // A fixed background behind the control makes its transparent parts visible.
    palette.setColor(QPalette::Window, QColor(0x30, 0x60, 0x90));
    window->setPalette(palette);
    masklib::Maskette* control = Load(setPath, window.get());
    if (!control) {
        return 1;
    }
    // The control sits 24 pixels in from each edge, and the window fits it: a 121 x 113 control
    // gives a 169 x 161 window.
    constexpr int kMargin = 24;
    control->Move(kMargin, kMargin);
    window->resize(control->Widget()->width() + 2 * kMargin,
                   control->Widget()->height() + 2 * kMargin);
    // Builds a handler that prints the named event with its button, shift and scale coordinates.
    // It flushes so lines appear at once when output is piped.
    const auto mouse = [](const char* name) {
        return [name](std::int16_t& button, std::int16_t& shift, float& x, float& y) {
            std::printf("%s button %d shift %d x %g y %g\n", name, button, shift,
                        static_cast<double>(x), static_cast<double>(y));
            std::fflush(stdout);
        };
    };
    // Only MouseDown, MouseUp, Click and DblClick are printed; moves are not.
    control->Events.MouseDown = mouse("MouseDown");
    control->Events.MouseUp = mouse("MouseUp");
    control->Events.Click = [] {
        std::puts("Click");
        std::fflush(stdout);
    };
    control->Events.DblClick = [] {
        std::puts("DblClick");
        std::fflush(stdout);
    };
    window->show();
    // Runs the event loop until the window is closed; the window is destroyed after the loop
    // returns.
    return QApplication::exec();
}

}  // namespace maskette_view
