#include "events/PlayerNotifications.h"

#include <climits>
#include <cmath>
#include <exception>

#include "events/EditorEvents.h"
#include "events/Program.h"
#include "events/ReminderEvents.h"
#include "events/Screens.h"
#include "events/Views.h"
#include "playback/EditorVideoControls.h"
#include "playback/PlayerControl.h"

namespace brindle {

namespace {

// Runs the handling of a player notification. A clip that cannot be started or stopped goes on
// to the event's boundary, which ends the program; any other failure closes the windows but the
// calendar window and the information screens, and says nothing.
template <class Operation>
void RunNotification(Program& p, Operation&& operation) {
    try {
        operation();
    } catch (const PlaybackFatal&) {
        throw;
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

void OnPlayerEndOfStream(Program& program) {
    RunNotification(program, [&] {
        if (auto view = PlayerViewOf(program))
            ClipFinished(*view);
    });
}

void OnPlayerClick(Program& program) {
    RunNotification(program, [&] {
        auto view = PlayerViewOf(program);
        if (!view)
            return;
        view->Player.SetFocus();
        if (PlayerClicked(*view) == ClickOutcome::OfferDelayedReminder)
            OfferDelayedReminder(program);
    });
}

void OnPlayerMouseDown(Program& program, int button, int, double, double) {
    RunNotification(program, [&] {
        auto view = PlayerViewOf(program);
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

}  // namespace brindle
