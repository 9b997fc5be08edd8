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

// What reading VOD.amc found, for the load of the appointment file to check the count against.
enum class SettingsFileState {
    Whole,    // the whole record was read
    Missing,  // there is no settings file
    Damaged,  // the file is there but does not hold the whole record, or cannot be read
};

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
    SettingsFileState SettingsFile = SettingsFileState::Whole;
    // VOD.amc has been read but its count not yet checked against Details.amc (or it could not
    // be, because Details.amc could not be read): the settings file is not written meanwhile, so
    // a count it holds is never replaced by one nobody checked.
    bool CountPending = false;
    // VOD.amc on disk is damaged: the next save writes it anew, keeping none of its bytes.
    bool SettingsWriteAnew = false;
    // Details.amc holds garbled records: the next save first keeps it as "Details.amc.damaged".
    bool KeepDamagedCopy = false;
};

// StoreWorkingAppointment was asked to add a record to a full store.
class AppointmentStoreFull : public std::overflow_error {
  public:
    AppointmentStoreFull();
};

// Reads AppointmentCount + 1 records of Details.amc into Appointments (0 .. AppointmentCount).
// Whatever the file lacks reads blank, whatever lies behind is ignored. When the settings file
// was damaged or missing (store.SettingsFile), or its count is negative or larger than the whole
// records Details.amc holds, the count is taken from Details.amc instead: its whole records up to
// its blank spare or its end. Then the damaged settings file is kept as "VOD.amc.damaged" (with a
// number added when that exists), settings the program never writes take their defaults, the
// last series number is raised to the highest one stored, and the user is told what was
// recovered. Records whose texts are not what the program writes are reported once, and the
// file is kept as "Details.amc.damaged" before the next save (KeepDamagedCopy). A file that
// cannot be read is reported; while it could not be read it is never written over.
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
// count the appointment file on disk holds (not a count of records not yet saved). Writes nothing
// while the store's CountPending says the count on disk is not yet checked.
bool SaveSettingsFile(const SettingsRecord& settings, AppointmentStore& store, DataFolder& folder,
                      Desktop& desktop);

// The first record, from index 0 to the spare, whose EventDate is exactly WorkingAppointment's.
// Sets FoundIndex to it (0 when there is none).
bool FindAppointmentForDate(AppointmentStore& store);

// Overwrites the record of WorkingAppointment's date, or puts it in the spare and adds a new blank
// spare, raising AppointmentCount. Raises AppointmentStoreFull, leaving the store as it was, when
// the store already reaches kMaxAppointmentCount. Writes no file.
void StoreWorkingAppointment(AppointmentStore& store, SettingsRecord& settings);

}  // namespace brindle
