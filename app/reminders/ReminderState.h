#pragma once

namespace brindle {

// What the reminder scanner has done for the appointment it watches.
struct ReminderState {
    bool ReminderFired = false;
};

}  // namespace brindle
