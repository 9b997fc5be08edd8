/*
 * A program dialog with a title, a close button and the program icon. It activates itself when
 * shown, and on each refresh it takes Caption as its title and passes owned_ to SetModality.
 */
#include "qt/DialogWindow.h"

#include "qt/artwork/Artwork.h"

namespace brindle::qt {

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
    // Sets the title only when the caption has changed.
    if (windowTitle() != caption)
        setWindowTitle(caption);
    SetModality(owned_);
}

}  // namespace brindle::qt
