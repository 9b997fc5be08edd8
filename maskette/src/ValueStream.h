#pragma once

// The values of a stored property set's entries, objects included, in their binary form.

#include "ByteStream.h"
#include "masklib/PropertySet.h"

namespace masklib {

// One value of the given stored type, read from the entry `name` (named in errors).
Value ReadValue(ByteSource& in, std::uint16_t type, const QString& name);
void WriteValue(ByteSink& out, const Value& value);

}  // namespace masklib
