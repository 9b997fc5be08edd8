/*
 * Connects the Program's form models to Qt windows. The forms observer reports each load, show and
 * unload: a visible form gets its window at once, and a hidden one waits in unmade_ until it is
 * shown or looked up. Each window lives in windows_, keyed by its form. Every event goes through
 * Dispatch, which shows a thrown std::exception in a message box and refreshes all windows. When
 * the outermost Dispatch ends, it collects unloaded forms and quits the application once none is
 * loaded.
 */
#include "qt/ProgramHost.h"

#include <QApplication>
#include <QTimer>
#include <exception>

#include "events/Events.h"
#include "events/Help.h"
#include "events/Startup.h"
#include "qt/FormWindow.h"
#include "qt/FormWindows.h"

namespace brindle::qt {

// Members are built in declaration order, so clock_ and desktop_ exist before program_ is handed
// them. desktop_ calls back into this host to find a form's window and to refresh every window
// before a modal loop.
ProgramHost::ProgramHost(const QString& programFolder, const QString& dataFolder,
                         PlayerFactory makePlayer)
    : desktop_([this](Form& f) { return WindowOf(f); }, [this] { RefreshAll(); }),
      program_(programFolder.toStdString(), dataFolder.toStdString(), clock_, desktop_),
      makePlayer_(std::move(makePlayer)) {
    program_.forms.SetObserver(this);
}

ProgramHost::~ProgramHost() {
    // Cleared before the windows are deleted, so that forms released later with program_ no longer
    // report to this host.
    program_.forms.SetObserver(nullptr);
    for (auto& [form, window] : windows_)
        delete window;
}

bool ProgramHost::Start() {
    bool ok = true;
    // ok turns false only when start-up throws, and the exception is rethrown so Dispatch still
    // shows its message. A start-up that returns but leaves no calendar window also counts as
    // failed.
    Dispatch([&ok](Program& p) {
        try {
            RunStartup(p);
        } catch (...) {
            ok = false;
            throw;
        }
    });
    return ok && program_.CalendarWindow != nullptr;
}

void ProgramHost::Dispatch(const Handler& handler) {
    ++depth_;
    try {
        RunEvent(program_, handler);
    } catch (const std::exception& e) {
        desktop_.ShowMessage(e.what());
    }
    RefreshAll();
    // Only the outermost call collects, so forms unloaded by a nested event, run inside a modal
    // loop, are kept until the outer event is done. The quit is queued rather than called, so the
    // current event finishes first.
    if (--depth_ == 0) {
        program_.forms.Collect();
        if (program_.forms.NoneLoaded()) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }
}

std::unique_ptr<MoviePlayer> ProgramHost::MakePlayer(QWidget* window) {
    return makePlayer_ ? makePlayer_(window) : nullptr;
}

QWidget* ProgramHost::CalendarWindow() const {
    if (!program_.CalendarWindow)
        return nullptr;
    auto it = windows_.find(program_.CalendarWindow);
    return it != windows_.end() ? it->second : nullptr;
}

void ProgramHost::ShowMessage(const std::string& text) {
    desktop_.ShowMessage(text);
}

std::string ProgramHost::ProgramFolder() const {
    return program_.ProgramFolder.string();
}

const MonthState& ProgramHost::Month() const {
    return program_.Month;
}

bool ProgramHost::CalendarTakesFocus() const {
    return brindle::CalendarTakesFocus(program_);
}

FormWindow* ProgramHost::WindowOf(const Form& form) const {
    auto it = windows_.find(&form);
    return it != windows_.end() ? it->second : MakeWindow(form);
}

// The form leaves unmade_ before its window is built, so it is made at most once. A null result
// from MakeFormWindow leaves the form with no window and is not tried again.
FormWindow* ProgramHost::MakeWindow(const Form& form) const {
    auto it = unmade_.find(&form);
    if (it == unmade_.end())
        return nullptr;
    Form& model = *it->second;
    unmade_.erase(it);
    FormWindow* window = MakeFormWindow(const_cast<ProgramHost&>(*this), model);
    if (window)
        windows_[&model] = window;
    return window;
}

void ProgramHost::RefreshAll() {
    // A form made visible directly gets its window now.
    for (auto it = unmade_.begin(); it != unmade_.end();) {
        const Form* form = it->first;
        ++it;
        if (form->Visible)
            MakeWindow(*form);
    }
    for (auto& [form, window] : windows_)
        window->Refresh();
}

void ProgramHost::FormLoaded(Form& form) {
    if (form.Visible) {
        if (FormWindow* window = MakeFormWindow(*this, form))
            windows_[&form] = window;
        return;
    }
    unmade_[&form] = &form;
}

void ProgramHost::FormShown(Form& form) {
    if (FormWindow* window = WindowOf(form))
        window->Refresh();
}

// The window is detached while its form still exists, then hidden. deleteLater defers the delete
// until control is back in the event loop.
void ProgramHost::FormUnloaded(Form& form) {
    unmade_.erase(&form);
    auto it = windows_.find(&form);
    if (it == windows_.end())
        return;
    FormWindow* window = it->second;
    windows_.erase(it);
    window->Detach();
    window->hide();
    window->deleteLater();
}

}  // namespace brindle::qt
