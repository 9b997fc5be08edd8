#include "events/CalendarKeys.h"

#include "events/Events.h"
#include "events/PlayerEvents.h"

namespace brindle {

KeyOutcome OnCalendarKeyDown(Program& program, int keyCode, int shift) {
    if (keyCode == kKeyF1) {
        ShowHelp(program);
        return KeyOutcome::Handled;
    }
    if (keyCode == kKeyMenu || (keyCode == kKeyF10 && (shift & kShiftMask)))
        return KeyOutcome::OpenOptionsMenu;
    return HandleCalendarKey(program, keyCode) ? KeyOutcome::Handled : KeyOutcome::NotHandled;
}

}  // namespace brindle
