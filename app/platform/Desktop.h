#pragma once

#include <array>
#include <string>

namespace brindle {

struct Form;

// How the desktop's locale writes a date in short form: a pattern of d, dd, M, MM, MMM, MMMM,
// ddd, dddd, yy and yyyy with quoted literal text ('' for a quote), and the names it may ask for
// (months from January, days from Monday).
struct DateFormat {
    std::string Pattern = "d/MM/yyyy";
    std::array<std::string, 12> MonthNames, ShortMonthNames;
    std::array<std::string, 7> DayNames, ShortDayNames;
};

struct ScreenSize {
    int Width = 0;
    int Height = 0;
    // Where the area left to windows (beside panels and docks) begins.
    int AvailableLeft = 0;
    int AvailableTop = 0;
};

// Desktop services the behaviour asks of the platform.
class Desktop {
  public:
    virtual ~Desktop() = default;
    // A message box with the program's title, the text and an OK button; returns when closed.
    virtual void ShowMessage(const std::string& text) = 0;
    // A message box with the text and two buttons, "Try Again" and "Exit Without Saving"; true
    // when the user chose to try again.
    virtual bool AskTryAgain(const std::string& text) = 0;
    // A confirmation: a message box with the program's title, the text and the buttons "OK" and
    // "Cancel"; true when the user chose OK.
    virtual bool AskOkCancel(const std::string& text) = 0;
    virtual ScreenSize Screen() const = 0;
    // The help file opened by F1 and the Help menu item.
    virtual void RegisterHelpFile(const std::string& path) = 0;
    // Opens the registered help file (what F1 does on the program's windows).
    virtual void OpenHelp() = 0;
    virtual bool FileExists(const std::string& path) const = 0;
    // Starts the program at `path` in a normal window with the focus; false when it cannot start.
    virtual bool StartProgram(const std::string& path) = 0;
    // Puts the window on top of all others (topmost) or back among them, showing it.
    virtual void SetTopmost(Form& window, bool topmost) = 0;
    // Whether the desktop has a system tray to hold the program's icon.
    virtual bool HasSystemTray() const = 0;
    // A reminder of the appointment `heading` is up over the window: where the desktop may keep
    // the window from the front (a program without the user's token cannot take it), it tells
    // the user in a notification naming the appointment, and marks the window as wanting
    // attention.
    virtual void AnnounceReminder(Form& window, const std::string& heading) = 0;
    // The desktop locale's short date form.
    virtual DateFormat ShortDateFormat() const = 0;

    // The reminders' services.
    // A question: a message box with the program's title, the text and the buttons "Yes" and
    // "No"; true when the user chose Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // Gives the window the keyboard focus.
    virtual void SetFocus(Form& window) = 0;
    // Asks the display to switch on and the screen saver to step back for the window's user,
    // and starts the desktop's idle time afresh, as the user's own activity would; no key is
    // pressed on the user's behalf, and the keyboard focus stays where it is.
    virtual void WakeMonitor(Form& window) = 0;
};

}  // namespace brindle
