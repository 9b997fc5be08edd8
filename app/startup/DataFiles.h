#pragma once

#include <string>

#include "platform/Bytes.h"

namespace brindle {

struct Program;

// Writes `head` over the start of the data file `name` in the program folder, keeping the bytes
// behind it, atomically. When the folder cannot be written the user is told once (until a save
// succeeds again) that `what` cannot be saved, and the program goes on with what it holds in
// memory. Tells whether the file was written.
bool WriteDataFile(Program& program, const char* name, const Bytes& head, const std::string& what);

}  // namespace brindle
