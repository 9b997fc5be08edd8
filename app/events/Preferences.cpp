/*
 * Handles the preferences dialog. A click builds a fresh dialog from the settings, the calendar
 * window's size letter and the side screens that show. The option and box handlers write straight
 * into the in-memory settings and flags. Enter saves them, closes the dialog and, when another
 * size was picked, replaces the calendar window, then restores the side screens, the main video
 * and the reminder watch. Every handler after loading acts only while a preferences dialog is
 * loaded.
 */
#include "events/Preferences.h"

#include "events/ScreenEvents.h"

#include "calendar/CalendarDesign.h"
#include "calendar/CalendarWindow.h"
#include "calendar/MonthModel.h"
#include "calendar/MonthRendering.h"
#include "events/EditorEvents.h"
#include "events/Events.h"
#include "events/Program.h"
#include "events/ReminderWatch.h"
#include "events/Settings.h"
#include "events/Startup.h"
#include "events/StoreChanged.h"
#include "preferences/PreferencesForm.h"
#include "reminders/InfoScreens.h"
#include "store/AppointmentStore.h"

namespace brindle {

namespace {

constexpr const char* kMemoForm = "frmMemo";

bool IsShown(const Forms& forms, const char* name) {
    const Form* form = forms.Find(name);
    return form && form->Visible;
}

// The preferences' handlers act on the loaded dialog only.
template <class F>
void WithPreferences(Program& p, F&& f) {
    if (!p.CalendarWindow)
        return;
    if (PreferencesForm* prefs = FindPreferences(p.forms))
        f(*prefs);
}

// The load steps: the controls from the settings, the letter at opening, the place over the
// calendar window, the boxes of the side screens that show.
void FillPreferences(Program& p, PreferencesForm& prefs) {
    // Each snooze option is ticked only when its choice equals SnoozeMinutes; a value that matches
    // none leaves all four clear.
    for (int i = 0; i < 4; ++i)
        prefs.OptSnooze[i].Value = p.Settings.SnoozeMinutes == kSnoozeChoices[i];
    prefs.chkGenVideo.Value = p.Settings.AutoReturn;
    // The size letter at opening is kept, so Enter can tell whether another size was chosen.
    prefs.LetterAtOpening = CurrentSizeLetter(p.CalendarWindow);
    for (int i = 0; i < 3; ++i)
        prefs.OptScreenSize[i].Value = prefs.LetterAtOpening == kScreenSizeLetters[i];
    const Form& window = *p.CalendarWindow;
    // Centred with integer division: for a window at Top 100 with Height 500 and a dialog of
    // Height 300, the dialog's Top is 200.
    prefs.Top = window.Top + (window.Height - prefs.Height) / 2;
    prefs.Left = window.Left + (window.Width - prefs.Width) / 2;
    // Ticking a box runs its click, as the user's tick would.
    if (IsShown(p.forms, kToDoFormName)) {
        prefs.chkToDoScreen.Value = 1;
        OnToDoScreenClick(p);
    }
    if (IsShown(p.forms, kEventFormName)) {
        prefs.chkMemoScreen.Value = 1;
        OnEventScreenClick(p);
    }
}

// The calendar window of `letter` replaces the current one, on today's month with the store
// read afresh and its days marked.
void ChangeSize(Program& p, const std::string& oldLetter, const std::string& letter) {
    // Only a one-letter size names a design whose form is unloaded; otherwise the new window opens
    // with nothing unloaded first.
    if (oldLetter.size() == 1)
        p.forms.Unload(DesignFor(oldLetter[0]).FormName);
    OpenCalendarOnToday(p, letter);
    OnStoreChanged(p);
}

}  // namespace

void OnPreferencesPictureClick(Program& program) {
    if (!program.CalendarWindow)
        return;
    // Any earlier preferences dialog is unloaded, so only a freshly filled one is shown.
    program.forms.Unload(kMemoForm);
    if (FindPreferences(program.forms))
        program.forms.Unload(kPreferencesFormName);
    PreferencesForm& prefs = program.forms.Load(std::make_unique<PreferencesForm>());
    FillPreferences(program, prefs);
    program.forms.Show(prefs, true);
}

void OnSnoozeOption(Program& program, int index) {
    if (index >= 0 && index < 4)
        WithPreferences(program, [&](PreferencesForm&) {
            // The index is checked against 0 to 3 before kSnoozeChoices is read.
            program.Settings.SnoozeMinutes = static_cast<std::int16_t>(kSnoozeChoices[index]);
        });
}

void OnAutoReturnClick(Program& program) {
    WithPreferences(program, [&](PreferencesForm& prefs) {
        program.Settings.AutoReturn = static_cast<std::int16_t>(prefs.chkGenVideo.Value);
    });
}

void OnToDoScreenClick(Program& program) {
    WithPreferences(program, [&](PreferencesForm& prefs) {
        program.ShowToDoScreen = prefs.chkToDoScreen.Value == 1;
    });
}

void OnEventScreenClick(Program& program) {
    WithPreferences(program, [&](PreferencesForm& prefs) {
        program.ShowEventScreen = prefs.chkMemoScreen.Value == 1;
        FillEventScreen(program);
    });
}

void OnPreferencesEnter(Program& program) {
    WithPreferences(program, [&](PreferencesForm& prefs) {
        std::string letter;
        // The last ticked option wins; with none ticked the letter stays empty and the size is
        // left as it is.
        for (int i = 0; i < 3; ++i) {
            if (prefs.OptScreenSize[i].Value)
                letter = kScreenSizeLetters[i];
        }
        // Read before the dialog is unloaded, since nothing of the dialog is used after that.
        const std::string oldLetter = prefs.LetterAtOpening;
        SaveSettings(program);
        program.forms.Unload(kPreferencesFormName);
        if (!letter.empty() && letter != oldLetter)
            ChangeSize(program, oldLetter, letter);
        ShowInfoScreens(program);
        ReturnToMainVideo(program);
        RechooseWatchedAppointment(program);
    });
}

void OnPreferencesCancel(Program& program) {
    WithPreferences(program, [&](PreferencesForm&) {
        // Settings already changed by the option and box handlers stay in memory; only the watch
        // is rechosen.
        RechooseWatchedAppointment(program);
        program.forms.Unload(kPreferencesFormName);
    });
}

void OnPreferencesExit(Program& program) {
    WithPreferences(program, [&](PreferencesForm&) {
        // The dialog is unloaded first, so ExitProgram finds only the windows it closes itself.
        program.forms.Unload(kPreferencesFormName);
        ExitProgram(program);
    });
}

}  // namespace brindle
