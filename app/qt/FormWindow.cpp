#include "qt/FormWindow.h"

#include <QKeyEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <cmath>

#include "masklib/QtCodes.h"
#include "platform/Form.h"
#include "qt/Accessibility.h"
#include "qt/X11Window.h"
#include "qt/artwork/Artwork.h"

namespace brindle::qt {

FormWindow::FormWindow(FormHost& host, Form& form, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), host_(host), form_(&form) {
    const QString name = QString::fromStdString(form.Name);
    setObjectName(name);
    setWindowRole(name);
    // The frameless windows are the ones cut to their picture's outline (CutToMaskColour). Where
    // the desktop composes windows, the pixels outside the outline are transparent as well: a
    // compositor may take no notice of an X shape, and a Wayland surface has none (the outline is
    // only its input region there). Decided before anything makes the real window; shown whole,
    // such a window's picture covers it all.
    if (flags.testFlag(Qt::FramelessWindowHint) && DesktopComposes())
        setAttribute(Qt::WA_TranslucentBackground);
    InstallAccessibility();
}

FormWindow::~FormWindow() {
    // The children outlive the bindings: nothing they report any more may reach a handler.
    form_ = nullptr;
    for (const auto& binding : bindings_) {
        if (QObject* widget = binding->Widget())
            QObject::disconnect(widget, nullptr, this, nullptr);
    }
}

void FormWindow::NameControl(QObject* control, const QString& name) {
    control->setObjectName(name);
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (form_ && held == Qt::NoModifier) {
        const std::vector<ButtonBinding*> bindings = BindingsOf<ButtonBinding>();
        std::vector<const CommandButtonControl*> buttons;
        for (ButtonBinding* b : bindings)
            buttons.push_back(&b->Model());
        if (const CommandButtonControl* pressed =
                ButtonForKey(buttons, masklib::KeyCodeOf(event->key()))) {
            for (ButtonBinding* b : bindings) {
                if (&b->Model() == pressed)
                    b->Button()->click();
            }
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::Refresh() {
    if (!form_)
        return;
    for (const auto& binding : bindings_)
        binding->Update();
    RefreshWindow();
    PlaceWindow();
}

void FormWindow::Detach() {
    form_ = nullptr;
}

void FormWindow::Run(const Handler& handler) {
    if (form_)
        host_.Dispatch(handler);
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The user moved the window with the window manager: the form keeps the new place, so that
    // the next refresh leaves it there. Only a window shown normally at its form's size counts
    // (on its way out of full screen it passes through other places), and without a window
    // manager nobody but the program moves its windows.
    if (!form_ || !event->spontaneous())
        return;
    const QSize formSize(static_cast<int>(std::lround(form_->Width)),
                         static_cast<int>(std::lround(form_->Height)));
    if (isVisible() && windowState() == Qt::WindowNoState && form_->Visible &&
        form_->State == WindowState::Normal && size() == formSize && WindowManagerRuns()) {
        form_->Left = pos().x();
        form_->Top = pos().y();
    }
}

void FormWindow::SetModality(bool overCalendar) {
    if (isVisible())
        return;
    const Qt::WindowModality modality = form_->Modal ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality)
        setWindowModality(modality);
    if (!overCalendar || !form_->Visible)
        return;
    if (QWidget* owner = host_.CalendarWindow()) {
        winId();
        if (QWindow* handle = windowHandle())
            handle->setTransientParent(owner->windowHandle());
    }
}

void FormWindow::CutToMaskColour(bool cut, const QImage& picture, std::uint32_t maskColor) {
    if (cut == cut_ && (!cut || (picture.cacheKey() == cutPicture_ && maskColor == cutColor_)))
        return;
    cut_ = cut;
    cutPicture_ = picture.cacheKey();
    cutColor_ = maskColor;
    if (!cut) {
        clearMask();
        return;
    }
    setMask(art::OutlineOf(picture, maskColor & 0xFFFFFF));
}

void FormWindow::PaintPicture(const QImage& picture) {
    QPainter p(this);
    if (testAttribute(Qt::WA_TranslucentBackground) && cut_)
        p.setClipRegion(mask());
    p.drawImage(0, 0, picture);
}

void FormWindow::PlaceWindow() {
    const Form& f = *form_;
    const QPoint at(static_cast<int>(f.Left), static_cast<int>(f.Top));
    if (pos() != at)
        move(at);
    const QSize size(static_cast<int>(std::lround(f.Width)),
                     static_cast<int>(std::lround(f.Height)));
    if (!size.isEmpty() && this->size() != size)
        resize(size);
    if (!f.Visible) {
        if (isVisible())
            hide();
    } else if (f.State == WindowState::Minimised) {
        if (!isMinimized())
            showMinimized();
    } else if (f.State == WindowState::Maximised) {
        if (!isVisible() || !isMaximized())
            showMaximized();
    } else if (!isVisible() || isMinimized() || isMaximized()) {
        showNormal();
    }
}

}  // namespace brindle::qt
