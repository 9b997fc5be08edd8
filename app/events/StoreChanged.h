#pragma once

namespace brindle {

struct Program;

// The one step after the store changed (a save, a deletion, the store read anew): the shown
// month's day markers drawn from the store, the reminder watch started afresh on the nearest
// coming appointment, and the side screens that show refilled. The operations that change the
// store say whether they did and touch no window; their handlers run this step.
void OnStoreChanged(Program& program);

// The reminder scanner starts afresh on the nearest coming appointment.
void ResetReminderWatch(Program& program);

}  // namespace brindle
