#include "qt/DialogWindow.h"

#include <QApplication>
#include <QWindow>

#include "events/Program.h"
#include "qt/artwork/Artwork.h"

namespace brindle::qt {

QWidget* CalendarWindowOf(const Program& program) {
    if (!program.CalendarWindow)
        return nullptr;
    const QString name = QString::fromStdString(program.CalendarWindow->Name);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isWindow())
            return w;
    }
    return nullptr;
}

DialogWindow::DialogWindow(FormHost& host, Form& form, bool ownedByCalendarWindow)
    : FormWindow(host, form, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owned_(ownedByCalendarWindow) {
    setWindowIcon(art::AppIcon());
}

void DialogWindow::showEvent(QShowEvent* event) {
    FormWindow::showEvent(event);
    activateWindow();
}

void DialogWindow::RefreshWindow() {
    const QString caption = Caption();
    if (windowTitle() != caption)
        setWindowTitle(caption);
    if (isVisible())
        return;
    // Before it is shown: modal as the model asks, and over its owner.
    const Qt::WindowModality modality = form()->Modal ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality)
        setWindowModality(modality);
    if (!owned_ || !form()->Visible)
        return;
    if (QWidget* owner = CalendarWindowOf(host().program())) {
        winId();
        if (QWindow* handle = windowHandle())
            handle->setTransientParent(owner->windowHandle());
    }
}

}  // namespace brindle::qt
