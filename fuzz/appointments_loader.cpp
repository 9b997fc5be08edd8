// The appointment loader on any bytes, with the count the settings would give taken from the
// first two bytes of the input: it must read what it can, never fail, and what it read must
// save and load back the same.
#include <cstddef>
#include <cstdint>

#include "store/AppointmentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t count =
        (data[0] | (data[1] << 8)) & 0x3FF;  // up to 1,023: large counts only add blank records
    brindle::Bytes file(data + 2, data + size);
    const brindle::AppointmentFileContents contents =
        brindle::DecodeAppointmentFile(std::move(file), count + 1);
    const brindle::AppointmentList& list = contents.Records;
    if (list.size() != count + 1 || contents.WholeRecords > count + 1)
        __builtin_trap();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const brindle::AppointmentRecord r = list.Get(i);
        if (list.EventDate(i) != r.EventDate || list.Heading(i) != r.Heading ||
            list.Body(i) != r.Body || list.VideoFile(i) != r.VideoFile)
            __builtin_trap();
    }
    const brindle::Bytes saved = list.Encode();
    std::size_t whole = 0;
    const brindle::AppointmentList back =
        brindle::AppointmentList::FromFile(saved, count + 1, whole);
    // Compared as bytes: a stored clip point may be any float, a NaN included.
    if (back.Encode() != saved || whole != count + 1)
        __builtin_trap();
    return 0;
}
