#include "qt/ProgramHost.h"

#include <QApplication>
#include <QTimer>
#include <exception>

#include "events/Events.h"
#include "events/Startup.h"
#include "qt/FormWindow.h"
#include "qt/FormWindows.h"

namespace brindle::qt {

ProgramHost::ProgramHost(const QString& programFolder, PlayerFactory makePlayer)
    : desktop_([this](Form& f) { return WindowOf(f); }, [this] { RefreshAll(); }),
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

void ProgramHost::Dispatch(const Handler& handler) {
    ++depth_;
    try {
        RunEvent(program_, handler);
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

std::unique_ptr<MoviePlayer> ProgramHost::MakePlayer(QWidget* window) {
    return makePlayer_ ? makePlayer_(window) : nullptr;
}

FormWindow* ProgramHost::WindowOf(const Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second;
}

void ProgramHost::RefreshAll() {
    for (auto& [form, window] : windows_)
        window->Refresh();
}

void ProgramHost::FormLoaded(Form& form) {
    if (FormWindow* window = MakeFormWindow(*this, form))
        windows_[&form] = window;
}

void ProgramHost::FormShown(Form& form) {
    if (FormWindow* window = WindowOf(form))
        window->Refresh();
}

void ProgramHost::FormUnloaded(Form& form) {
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
