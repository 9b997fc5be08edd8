#include "qt/ProgramHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <exception>

#include "calendar/CalendarForm.h"
#include "qt/CalendarWindowWidget.h"
#include "startup/Startup.h"

namespace brindle::qt {

ProgramHost::ProgramHost(const QString& programFolder, PlayerFactory makePlayer)
    : desktop_([this](Form& f) { return WindowOf(f); }),
      program_(programFolder.toStdString(), clock_, desktop_),
      makePlayer_(std::move(makePlayer)) {
    program_.forms.SetObserver(this);
}

ProgramHost::~ProgramHost() {
    program_.forms.SetObserver(nullptr);
    for (auto& [form, window] : windows_)
        delete window;
}

bool ProgramHost::Start() {
    bool ok = true;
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

void ProgramHost::Dispatch(const std::function<void(Program&)>& handler) {
    ++depth_;
    try {
        handler(program_);
    } catch (const std::exception& e) {
        desktop_.ShowMessage(e.what());
    }
    RefreshAll();
    if (--depth_ == 0) {
        program_.forms.Collect();
        if (program_.forms.LoadedNames().empty()) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }
}

QWidget* ProgramHost::WindowOf(const Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second;
}

void ProgramHost::RefreshAll() {
    for (auto& [form, window] : windows_) {
        if (auto* calendar = qobject_cast<CalendarWindowWidget*>(window))
            calendar->Refresh();
    }
}

void ProgramHost::FormLoaded(Form& form) {
    if (auto* calendar = dynamic_cast<CalendarForm*>(&form)) {
        auto* window = new CalendarWindowWidget(*this, *calendar, makePlayer_);
        windows_[&form] = window;
    }
}

void ProgramHost::FormShown(Form& form) {
    if (auto* calendar = qobject_cast<CalendarWindowWidget*>(WindowOf(form)))
        calendar->Refresh();
}

void ProgramHost::FormUnloaded(Form& form) {
    auto it = windows_.find(&form);
    if (it == windows_.end())
        return;
    QWidget* window = it->second;
    windows_.erase(it);
    if (auto* calendar = qobject_cast<CalendarWindowWidget*>(window))
        calendar->Detach();
    window->hide();
    window->deleteLater();
}

}  // namespace brindle::qt
