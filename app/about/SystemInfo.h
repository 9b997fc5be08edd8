#pragma once

#include <cstdint>
#include <string>

#include "platform/Desktop.h"
#include "platform/Registry.h"

namespace brindle {

inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

// Reads the value `name` of the key `path` under `root` into `value`. A text value gives its
// characters; a number value gives "&h" and its bytes in hexadecimal, last byte first, after
// `value`'s own text. A returned byte count whose last byte is 0 loses that byte first, whatever
// the type. Any other type leaves `value` as it was. True when the value was read; a key or value
// that cannot be read gives "" and false.
bool GetKeyValue(Registry& registry, std::uint32_t root, const std::string& path,
                 const std::string& name, std::string& value);

// "System Info...": finds the system-information program through the registry and starts it;
// when there is none, or it does not start, the user is told it is unavailable.
void StartSysInfo(Registry& registry, Desktop& desktop);

}  // namespace brindle
