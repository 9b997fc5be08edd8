#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "events/Program.h"
#include "platform/Forms.h"
#include "platform/MoviePlayer.h"
#include "qt/FormHost.h"
#include "qt/QtClock.h"
#include "qt/QtDesktop.h"

class QWidget;

namespace brindle::qt {

class FormWindow;

// Runs the program on Qt: owns the Program, makes a real window for every loaded form model,
// feeds the windows' events into the behaviour and refreshes every window after each event.
class ProgramHost : public QObject, public FormHost, public FormsObserver {
    Q_OBJECT
  public:
    using PlayerFactory = qt::PlayerFactory;

    // The program's shipped files are in `programFolder`, its data files in `dataFolder`.
    ProgramHost(const QString& programFolder, const QString& dataFolder, PlayerFactory makePlayer);
    // Both in the program folder.
    ProgramHost(const QString& programFolder, PlayerFactory makePlayer)
        : ProgramHost(programFolder, programFolder, std::move(makePlayer)) {}
    ~ProgramHost() override;

    // Runs the start-up sequence. False when it failed (the user has been told why).
    bool Start();

    // Runs one handler of the behaviour as one event: errors reach the user in a message box,
    // then every window is refreshed from its model. Nested calls (from inside a modal window)
    // refresh too; forms unloaded during the event are released when the outermost call ends.
    void Dispatch(const Handler& handler) override;

    // The program itself: for the composition root and its tests, never for a window.
    Program& program() { return program_; }
    std::unique_ptr<MoviePlayer> MakePlayer(QWidget* window) override;
    QWidget* CalendarWindow() const override;
    void ShowMessage(const std::string& text) override;
    std::string ProgramFolder() const override;
    const MonthState& Month() const override;
    bool CalendarTakesFocus() const override;
    FormWindow* WindowOf(const Form& form) const;
    void RefreshAll();

    // FormsObserver
    void FormLoaded(Form& form) override;
    void FormShown(Form& form) override;
    void FormUnloaded(Form& form) override;

  private:
    QtClock clock_;
    QtDesktop desktop_;
    Program program_;
    PlayerFactory makePlayer_;
    // A window is made when its form is first shown or looked up: a form loaded hidden at start
    // (the editor, say) does not hold up the calendar window.
    FormWindow* MakeWindow(const Form& form) const;
    mutable std::map<const Form*, FormWindow*> windows_;
    mutable std::map<const Form*, Form*> unmade_;
    int depth_ = 0;
};

}  // namespace brindle::qt
