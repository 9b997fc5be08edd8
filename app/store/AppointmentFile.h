#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/Bytes.h"
#include "platform/FileSystem.h"
#include "store/AppointmentList.h"
#include "store/AppointmentRecord.h"

namespace brindle {

inline constexpr const char* kAppointmentFileName = "Details.amc";

// A record holds a text longer than the 65,535 bytes its 2-byte length can describe.
class RecordTooLong : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One record, field by field in the order of AppointmentRecord: texts as a 2-byte length and
// their bytes, numbers little-endian, no gaps. A blank record is 38 zero bytes.
void WriteAppointment(ByteWriter& out, const AppointmentRecord& record);
// Reads one record at the reader's position; a field beyond the end is left blank.
AppointmentRecord ReadAppointment(ByteReader& in);

// The records back to back from byte 0, without header or count. Raises RecordTooLong, naming the
// record's date, when a text cannot be stored.
Bytes EncodeAppointmentFile(const AppointmentList& records);

struct AppointmentFileContents {
    AppointmentList Records;       // always the number asked for
    std::size_t WholeRecords = 0;  // how many of them the file held in full
};

// Reads `count` records from byte 0; the data becomes the list's buffer. Records (or their
// fields) beyond the end of the data are blank; bytes behind the last record read are ignored.
AppointmentFileContents DecodeAppointmentFile(Bytes data, std::size_t count);

// How many appointments to read from the appointment file `data`, given the settings record.
struct RecordCount {
    std::size_t Count = 0;
    // The settings' count could not be used: the record was not read whole (`settingsWhole`
    // false), or its count is negative or larger than the whole records the file holds. Count is
    // then the number of whole records before the file's blank spare (or its end).
    bool FromFile = false;
    std::size_t WholeRecords = 0;  // whole records the file holds, up to the settings' count
};
RecordCount CountToRead(bool settingsWhole, std::int16_t settingsCount, const Bytes& data);

// The start of the appointment file of `folder` that holds every record a load reads (see
// CountToRead), read as a save in progress leaves it (ReadSetMember): the file is read in growing
// pieces only as far as those records reach, never more than kMostAppointmentBytes, so that
// whatever lies behind them (a file grown by a fault, garbage) costs neither time nor memory.
// Raises FileError when it cannot be read.
struct AppointmentFileStart {
    Bytes Data;
    std::uint64_t FileSize = 0;  // of the whole file
};
inline constexpr std::size_t kMostAppointmentBytes = std::size_t{1} << 30;
AppointmentFileStart ReadAppointmentFileStart(FileSystem& files,
                                              const std::filesystem::path& folder,
                                              bool settingsWhole, std::int16_t settingsCount);

}  // namespace brindle
