#pragma once

#include <cstdint>
#include <string>

#include "platform/DataFiles.h"
#include "platform/Desktop.h"
#include "store/AppointmentStore.h"
#include "store/SettingsFile.h"

namespace brindle {

// The confirmations of the editor's two delete buttons (asked with OK and Cancel).
inline constexpr const char* kConfirmDeleteSingle = "Are you sure you want to delete this entry?";
inline constexpr const char* kConfirmDeleteAll =
    "Are you sure you want to delete all \r\nRepeating events that are linked to this Event "
    "entry?";

// What a deletion did, for the caller to bring the rest of the program in step.
struct DeleteOutcome {
    int Removed = 0;     // records taken out of the store
    int MarkerDay = 0;   // day of the month whose marker to hide; 0 for none (the main video)
    bool Saved = false;  // both files now hold the store as it is after the deletion
};

// Removes the first record (from index 0) whose date is WorkingAppointment's, moving the later
// records down one place in their order, and lowers AppointmentCount. When there is no such
// record nothing changes and nothing is written. Otherwise both files are written anew as one
// pair (nothing kept behind the records): when that fails the old files stay whole, the user is
// told (see SaveAppointments) and the store stays in memory, unsaved.
DeleteOutcome DeleteSingleOccurrence(AppointmentStore& store, SettingsRecord& settings,
                                     DataFolder& folder, Desktop& desktop);

// Removes every record of WorkingAppointment's series (its SeriesNumber), wherever they lie,
// keeping the order of the others, in one pass over the store; a single event (series 0) is
// removed as by DeleteSingleOccurrence. Then writes both files anew as one pair, as
// DeleteSingleOccurrence does, even when nothing was removed.
DeleteOutcome DeleteAllOccurrences(AppointmentStore& store, SettingsRecord& settings,
                                   DataFolder& folder, Desktop& desktop);

// Takes every record of `series` (not 0) out of the store in one pass over it, keeping the order
// of the others and the spare, and lowers AppointmentCount by their number, which it returns.
// Writes no file.
int RemoveSeries(AppointmentStore& store, SettingsRecord& settings, std::int32_t series);

// What a delete button did.
struct DeleteButtonOutcome {
    bool Confirmed = false;  // the user chose OK: the caller returns to the main video and closes
                             // the editor (and refreshes what shows the store)
    DeleteOutcome Deleted;   // nothing when cancelled, or when the latch was already set
};

// The editor's "Delete Single" button: asks kConfirmDeleteSingle; on OK, unless
// `singleDeleteLatch` (the editor's, living as long as its window) is already set, deletes
// WorkingAppointment's record and sets the latch. Cancel changes nothing.
DeleteButtonOutcome DeleteButtonClick(AppointmentStore& store, SettingsRecord& settings,
                                      DataFolder& folder, Desktop& desktop,
                                      bool& singleDeleteLatch);

// The editor's "Delete All Occurrences" button: asks kConfirmDeleteAll; on OK deletes every
// record of WorkingAppointment's series. Cancel changes nothing.
DeleteButtonOutcome DeleteAllButClick(AppointmentStore& store, SettingsRecord& settings,
                                      DataFolder& folder, Desktop& desktop);

}  // namespace brindle
