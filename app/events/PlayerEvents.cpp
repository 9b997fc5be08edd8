#include "events/PlayerEvents.h"

#include <climits>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "events/EditorEvents.h"
#include "events/Events.h"
#include "events/Program.h"
#include "events/ReminderEvents.h"
#include "platform/Windows.h"
#include "playback/EditorVideoControls.h"
#include "playback/PlayerControl.h"

namespace brindle {

namespace {

// The player operations' view of the program; none without a calendar window and its player.
std::optional<PlayerView> ViewOf(Program& p) {
    if (!p.CalendarWindow || !p.CalendarWindow->MoviePlayer)
        return std::nullopt;
    EditorVideoControls* editor = LoadedEditorVideoControls(p);
    return PlayerView{p.Player,
                      *p.CalendarWindow,
                      *p.CalendarWindow->MoviePlayer,
                      p.Store.WorkingAppointment,
                      p.forms,
                      p.desktop.Screen(),
                      editor ? &editor->FullScreenCheck() : nullptr};
}

// Runs a player operation. A clip that cannot be started or stopped is the end of the program:
// its message, then the normal exit, which saves what there is to save.
template <class Operation>
void RunEndingOnFatal(Program& p, Operation&& operation) {
    try {
        operation();
    } catch (const PlaybackFatal& fatal) {
        p.desktop.ShowMessage(fatal.what());
        ExitProgram(p);
    }
}

// Runs the handling of a player notification. Any other failure closes the windows but the
// calendar window and the information screens, and says nothing.
template <class Operation>
void RunNotification(Program& p, Operation&& operation) {
    try {
        RunEndingOnFatal(p, operation);
    } catch (const std::exception&) {
        KeepOnlyCalendarWindow(p.forms, p.CalendarWindow);
    }
}

int WholeNumber(double value) {
    // The default rounding mode sends halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    if (!(rounded > INT_MIN))
        return INT_MIN;
    if (!(rounded < INT_MAX))
        return INT_MAX;
    return static_cast<int>(rounded);
}

}  // namespace

EditorVideoControls* LoadedEditorVideoControls(Program& program) {
    return dynamic_cast<EditorVideoControls*>(program.forms.Find(kEditorFormName));
}

void OnPlayerEndOfStream(Program& program) {
    RunNotification(program, [&] {
        if (auto view = ViewOf(program))
            ClipFinished(*view);
    });
}

void OnPlayerClick(Program& program) {
    RunNotification(program, [&] {
        auto view = ViewOf(program);
        if (!view)
            return;
        view->Player.SetFocus();
        if (PlayerClicked(*view) == ClickOutcome::OfferDelayedReminder)
            OfferDelayedReminder(program);
    });
}

void OnPlayerMouseDown(Program& program, int button, int, double, double) {
    RunNotification(program, [&] {
        auto view = ViewOf(program);
        if (!view)
            return;
        view->Player.SetFocus();
        OpenMainVideoEditor(program, button);
    });
}

void OnPlayerPosition(Program& program, double position) {
    RunNotification(program, [&] {
        if (EditorVideoControls* editor = LoadedEditorVideoControls(program))
            editor->PositionSlider().Value = WholeNumber(position);
    });
}

void PlayClip(Program& program) {
    RunEndingOnFatal(program, [&] {
        if (auto view = ViewOf(program))
            PlayClip(*view);
    });
}

void PauseClip(Program& program) {
    if (program.CalendarWindow && program.CalendarWindow->MoviePlayer)
        PauseClip(program.Player, *program.CalendarWindow->MoviePlayer);
}

void StopClip(Program& program) {
    RunEndingOnFatal(program, [&] {
        if (auto view = ViewOf(program))
            StopClip(*view);
    });
}

void PlacePlayer(Program& program) {
    if (auto view = ViewOf(program))
        PlacePlayer(view->Flags, view->Window, view->Player, view->Clip);
}

void UpdateFullScreenCheck(Program& program) {
    EditorVideoControls* editor = LoadedEditorVideoControls(program);
    UpdateFullScreenCheck(program.Player, program.Store.WorkingAppointment,
                          editor ? &editor->FullScreenCheck() : nullptr);
}

void CheckClipEnd(Program& program) {
    if (auto view = ViewOf(program))
        CheckClipEnd(*view);
}

bool HandleCalendarKey(Program& program, int keyCode) {
    bool handled = false;
    RunEndingOnFatal(program, [&] {
        if (auto view = ViewOf(program))
            handled = HandleCalendarKey(*view, keyCode);
    });
    return handled;
}

}  // namespace brindle
