#pragma once

#include <string>

namespace brindle {

struct Program;

// Reads VOD.amc into Program::Settings (the text emptied first, the numbers kept where the file
// has none) and gives the stored size letter. A missing file reads as empty; the first save
// writes it. Notes for the load of the appointment file whether the whole record was read; until
// that load has checked the count, SaveSettings writes nothing.
void ReadSettings(Program& program, std::string& letter);

// Stores the current calendar window's letter in the record and writes the record over the start
// of VOD.amc, keeping any bytes behind it, with the count of appointments the appointment file
// holds. When the folder cannot be written the user is told once (until a save succeeds again)
// and the program goes on with what it has in memory.
void SaveSettings(Program& program);

// Saves the store and the settings that count it, as one (see the store's SaveAppointments).
bool SaveAppointments(Program& program);

}  // namespace brindle
