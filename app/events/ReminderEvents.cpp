#include "events/ReminderEvents.h"

#include <exception>

#include "calendar/CalendarCommands.h"
#include "editor/Editor.h"
#include "events/EditorEvents.h"
#include "events/PlayerEvents.h"
#include "events/Program.h"
#include "events/ReminderWatch.h"
#include "events/Screens.h"
#include "events/Settings.h"
#include "events/Views.h"
#include "masklib/Codes.h"
#include "platform/FileIo.h"
#include "platform/FileSet.h"
#include "playback/PlayerControl.h"
#include "reminders/Memo.h"
#include "reminders/Missed.h"
#include "reminders/Scanner.h"

namespace brindle {

namespace {

// A delayed reminder kept in Brindle.watch comes back when it belongs to the appointment watched
// now.
void RestoreDelayedReminder(Program& p, const WatchFile& file) {
    const int index = p.Next.NextAppointmentIndex;
    if (file.DelayedReminderTime.empty() || index < 0 ||
        static_cast<std::size_t>(index) >= p.Store.Appointments.size())
        return;
    const auto i = static_cast<std::size_t>(index);
    if (ReminderWindowKey(p.Store.Appointments.View(i), i) == file.DelayedWindow)
        p.Reminders.DelayedReminderTime = file.DelayedReminderTime;
}

// The calendar window shown normally, brought above the others without staying there, and the
// display woken.
void CallUser(Program& p, bool wake) {
    CalendarForm& window = *p.CalendarWindow;
    window.State = WindowState::Normal;
    p.forms.Show(window);
    BringToFront(p.desktop, &window);
    if (wake)
        p.desktop.WakeMonitor(window);
}

void RunVideoReminder(Program& p, std::size_t index) {
    ResetEditor(EditorViewOf(p, TouchEditor(p)));
    p.Store.WorkingAppointment = p.Store.Appointments.Get(index);
    ShowAppointmentInEditor(p);
    CallUser(p, false);
    CalendarForm& window = *p.CalendarWindow;
    if (p.Store.WorkingAppointment.FullScreen == 0 && p.Player.FullScreenActive &&
        window.MoviePlayer)
        LeaveFullScreen(p.Player, PlayerWindowOf(window), *window.MoviePlayer, p.forms,
                        p.Store.WorkingAppointment);
    PlayClip(p);
    p.desktop.WakeMonitor(*p.CalendarWindow);
    p.Reminders.ReminderVideoActive = true;
    p.Reminders.DelayedReminderTime.clear();
}

void MemoClosed(Program& p) {
    if (p.CalendarWindow)
        p.CalendarWindow->cSysTray1.InTray = true;
}

void RunMemoReminder(Program& p, std::size_t index) {
    // Called once, when the memo comes: a tick while it waits keeps the display awake but leaves
    // the keyboard with whatever the user has put it in since.
    const MemoForm* open = FindMemo(p.forms);
    if (!open || !open->Visible)
        CallUser(p, false);
    p.CalendarWindow->cSysTray1.InTray = false;
    p.desktop.WakeMonitor(*p.CalendarWindow);
    const std::string heading(p.Store.Appointments.Heading(index));
    p.Store.WorkingAppointment.Heading = heading;
    MemoForm& memo = TouchMemo(p.forms, *p.CalendarWindow);
    memo.OnUnload = [&p] { MemoClosed(p); };
    const std::string caption = DecodeText(p.Keys.TextKey, heading);
    memo.MemoHeadlbl2.Caption = caption;
    memo.MemoHeadlbl.Caption = caption;
    if (memo.Visible)
        return;  // a tick while the memo is open: it stays as it is
    // Shown modally; what follows its closing runs when it is clicked (OnMemoClick).
    p.Reminders.MemoRecordIndex = static_cast<int>(index);
    p.desktop.AnnounceReminder(*p.CalendarWindow, caption);
    p.forms.Show(memo, true);
}

}  // namespace

void ScanReminders(Program& program) {
    if (!program.CalendarWindow)
        return;
    // A delayed time used up by its video, or dropped by opening the editor on its day, is gone
    // for a restart too.
    const std::string delayedBefore = program.Reminders.DelayedReminderTime;
    try {
        const ScanResult scan = ScanWatchedAppointment(
            program.Store.Appointments, program.Next, program.Reminders,
            program.Editor.EditorOpenedDate, EditorShown(program.forms), program.clock.Now());
        if (scan.StartVideo)
            RunVideoReminder(program, scan.Index);
        if (scan.ShowMemo && program.CalendarWindow)
            RunMemoReminder(program, scan.Index);
        if (scan.EndVideo) {
            if (program.Player.PlayerPlaying)
                StopClip(program);
            ReturnToMainVideo(program);
            program.Reminders.ReminderVideoActive = false;
        }
    } catch (const PlaybackFatal&) {
        throw;  // the clip cannot be started or stopped: the program ends at the event's boundary
    } catch (const std::exception&) {
        // The tick ends here; the next one starts afresh.
    }
    if (program.Reminders.DelayedReminderTime != delayedBefore)
        KeepWatchedMoment(program);
}

void WatchForMissedReminders(Program& program, bool atStartUp) {
    const LocalDateTime now = program.clock.Now();
    std::optional<LocalDateTime>& last = program.Reminders.LastWatched;
    if (atStartUp) {
        try {
            const Bytes kept =
                ReadSetMember(*program.Data.Files, program.Data.Path, kWatchFileName);
            const WatchFile file = ReadWatchFile(std::string(kept.begin(), kept.end()));
            last = file.Watched;
            program.Reminders.AnsweredWindow = file.AnsweredWindow;
            RestoreDelayedReminder(program, file);
        } catch (const FileError&) {
            last.reset();
        }
    }
    const std::optional<LocalDateTime> from = last;
    using std::chrono::duration_cast;
    using std::chrono::minutes;
    const bool minuteChanged =
        !from || from->Date != now.Date ||
        duration_cast<minutes>(from->TimeOfDay) != duration_cast<minutes>(now.TimeOfDay);
    last = now;
    if (from && (atStartUp || WallSecondsBetween(*from, now) > kWatchGapSeconds)) {
        const auto missed =
            FindMissedReminders(program.Store.Appointments, program.Keys, *from, now);
        if (!missed.empty()) {
            KeepWatchedMoment(program);  // listed once, even if the program ends while it shows
            program.desktop.ShowMessage(MissedRemindersText(missed));
            return;
        }
    }
    if (atStartUp || minuteChanged)
        KeepWatchedMoment(program);
}

void OnNewDayForReminders(Program& program) {
    const bool delayed = !program.Reminders.DelayedReminderTime.empty();
    ForgetYesterdaysReminder(program.Reminders);
    if (delayed)
        KeepWatchedMoment(program);
}

bool OnMemoKeyDown(Program& program, int keyCode, int shownMs) {
    if ((keyCode != masklib::kKeyReturn && keyCode != masklib::kKeySpace) ||
        shownMs < kMemoKeyDelayMs || !FindMemo(program.forms))
        return false;
    OnMemoClick(program);
    return true;
}

void OnMemoClick(Program& program) {
    MemoForm* memo = FindMemo(program.forms);
    if (!memo)
        return;
    const int index = program.Reminders.MemoRecordIndex;
    program.Reminders.MemoRecordIndex = -1;
    program.forms.Hide(*memo);
    program.forms.Unload(kMemoFormName);
    const DelayedAnswer answer = OfferDelayedReminder(program);
    AppointmentList& records = program.Store.Appointments;
    if (answer != DelayedAnswer::NotAsked || index < 0 ||
        static_cast<std::size_t>(index) >= records.size())
        return;
    KeepAnsweredReminder(program, static_cast<std::size_t>(index));
    // Seen without a question, and no delayed reminder to come: the memo of this record does not
    // come back, after a restart either, so the record is saved with it switched off.
    if (!program.Reminders.DelayedReminderTime.empty())
        return;
    AppointmentRecord record = records.Get(static_cast<std::size_t>(index));
    record.MemoReminder = 0;
    records.Set(static_cast<std::size_t>(index), record);
    SaveAppointments(program);
}

DelayedAnswer OfferDelayedReminder(Program& program) {
    const DelayedAnswer answer = OfferDelayedReminder(
        program.Reminders, program.Next, program.Settings.SnoozeMinutes, program.desktop,
        program.CalendarWindow, program.clock.Now().TimeOfDay);
    if (answer == DelayedAnswer::Closed && program.Next.NextAppointmentIndex >= 0)
        KeepAnsweredReminder(program, static_cast<std::size_t>(program.Next.NextAppointmentIndex));
    else if (answer == DelayedAnswer::Coming)
        KeepWatchedMoment(program);
    return answer;
}

void KeepAnsweredReminder(Program& program, std::size_t index) {
    if (index >= program.Store.Appointments.size())
        return;
    program.Reminders.AnsweredWindow =
        ReminderWindowKey(program.Store.Appointments.View(index), index);
    KeepWatchedMoment(program);
}

}  // namespace brindle
