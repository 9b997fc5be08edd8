#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace brindle {
struct Program;
struct MonthState;
class MoviePlayer;
}  // namespace brindle

namespace brindle::qt {

// A handler of the behaviour, run as one event of the program.
using Handler = std::function<void(Program&)>;
// Makes the real player of a window (the video area becomes a child of `parent`).
using PlayerFactory = std::function<std::unique_ptr<MoviePlayer>(QWidget* parent)>;

// What a form window needs of the program that runs it. A window changes the program only
// through Dispatch; the rest are the few things windows read or ask beside their own form.
class FormHost {
  public:
    virtual ~FormHost() = default;
    // Runs `handler` as one event, then refreshes every window from its model.
    virtual void Dispatch(const Handler& handler) = 0;
    // The real player for a window's video area; null when the program runs without players.
    virtual std::unique_ptr<MoviePlayer> MakePlayer(QWidget* window) = 0;
    // The real window of the current calendar window, among the host's windows; null when there
    // is none. The dialogs and the memo are kept over it.
    virtual QWidget* CalendarWindow() const = 0;
    // Tells the user `text` in a message box.
    virtual void ShowMessage(const std::string& text) = 0;
    // The program's folder, where the calendar window's pictures are read.
    virtual std::string ProgramFolder() const = 0;
    // The month shown and the day that holds the keyboard's focus.
    virtual const MonthState& Month() const = 0;
    // Whether the calendar window takes the keyboard focus when the mouse enters it.
    virtual bool CalendarTakesFocus() const = 0;
};

}  // namespace brindle::qt
