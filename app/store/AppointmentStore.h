#pragma once

#include <cstdint>
#include <stdexcept>

#include "platform/DataFiles.h"
#include "platform/Desktop.h"
#include "store/AppointmentList.h"
#include "store/AppointmentRecord.h"
#include "store/SettingsFile.h"

namespace brindle {

// The largest upper bound of Appointments: AppointmentCount is a 16-bit signed number.
inline constexpr std::int16_t kMaxAppointmentCount = 32767;

// The appointment store: Appointments[0..AppointmentCount], the top slot a blank spare.
struct AppointmentStore {
    AppointmentList Appointments{AppointmentRecord{}};
    AppointmentRecord WorkingAppointment;
    int FoundIndex = 0;
    bool FileUnreadable = false;  // Details.amc could not be read, so it must not be written over
    // The count the files on disk agree on: VOD.amc gives it and Details.amc holds that many
    // whole records. A settings save writes this count, never one the disk does not hold.
    int SavedCount = 0;
    bool Unsaved = false;  // the store holds changes the appointment file does not
    // Records were deleted since the last save: the next save writes both files anew, so no
    // deleted record's bytes stay behind the others.
    bool WriteAnew = false;
};

// StoreWorkingAppointment was asked to add a record to a full store.
class AppointmentStoreFull : public std::overflow_error {
  public:
    AppointmentStoreFull();
};

// Reads AppointmentCount + 1 records of Details.amc into Appointments (0 .. AppointmentCount).
// Whatever the file lacks reads blank, whatever lies behind is ignored. A negative count in the
// settings is taken as 0; it, a file that ends inside the stored records, and a file that cannot
// be read are reported to the user. While the file could not be read it is never written over.
void LoadAppointments(AppointmentStore& store, SettingsRecord& settings, DataFolder& folder,
                      Desktop& desktop);

// What a save does with the bytes the old files hold behind the length of the new ones.
enum class OldBytes {
    Keep,  // a record file is written over its start: its bytes behind the records stay
    Drop,  // the files are written anew, holding the records only (after a deletion)
};

// Writes every record of Appointments from byte 0 of Details.amc, keeping the old bytes behind
// them (unless `old` or the store's WriteAnew says to drop them), together with the settings record
// that counts them, as one save of both files. When they cannot be written the user is told once
// (until a save succeeds again), both files stay as they were, and the store stays in memory,
// marked unsaved. Tells whether the files were written.
bool SaveAppointments(AppointmentStore& store, SettingsRecord& settings, DataFolder& folder,
                      Desktop& desktop, OldBytes old = OldBytes::Keep);

// Writes the settings record over the start of VOD.amc, keeping any bytes behind it, with the
// count the appointment file on disk holds (not a count of records not yet saved).
bool SaveSettingsFile(const SettingsRecord& settings, const AppointmentStore& store,
                      DataFolder& folder, Desktop& desktop);

// The first record, from index 0 to the spare, whose EventDate is exactly WorkingAppointment's.
// Sets FoundIndex to it (0 when there is none).
bool FindAppointmentForDate(AppointmentStore& store);

// Overwrites the record of WorkingAppointment's date, or puts it in the spare and adds a new blank
// spare, raising AppointmentCount. Raises AppointmentStoreFull, leaving the store as it was, when
// the store already reaches kMaxAppointmentCount. Writes no file.
void StoreWorkingAppointment(AppointmentStore& store, SettingsRecord& settings);

}  // namespace brindle
