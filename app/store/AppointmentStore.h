#pragma once

#include <cstdint>
#include <stdexcept>

namespace brindle {

struct Program;

// The largest upper bound of Appointments: AppointmentCount is a 16-bit signed number.
inline constexpr std::int16_t kMaxAppointmentCount = 32767;

// StoreWorkingAppointment was asked to add a record to a full store.
class AppointmentStoreFull : public std::overflow_error {
  public:
    AppointmentStoreFull();
};

// Reads AppointmentCount + 1 records of Details.amc into Appointments (0 .. AppointmentCount).
// Whatever the file lacks reads blank, whatever lies behind is ignored. A negative count in the
// settings is taken as 0; it, a file that ends inside the stored records, and a file that cannot
// be read are reported to the user. While the file could not be read it is never written over.
void LoadAppointments(Program& program);

// Writes every record of Appointments from byte 0 of Details.amc, keeping the old bytes behind
// them, then the settings file. The file is replaced atomically; when it cannot be written the
// user is told once (until a save succeeds again), the settings file is left as it was, and the
// store stays in memory.
void SaveAppointments(Program& program);

// The first record, from index 0 to the spare, whose EventDate is exactly WorkingAppointment's.
// Sets FoundIndex to it (0 when there is none).
bool FindAppointmentForDate(Program& program);

// Overwrites the record of WorkingAppointment's date, or puts it in the spare and adds a new blank
// spare, raising AppointmentCount. Raises AppointmentStoreFull, leaving the store as it was, when
// the store already reaches kMaxAppointmentCount. Writes no file.
void StoreWorkingAppointment(Program& program);

}  // namespace brindle
