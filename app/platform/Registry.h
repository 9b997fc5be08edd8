#pragma once

#include <cstdint>
#include <string>

namespace brindle {

// The desktop's registry of settings, read by key path and value name. Codes follow the
// desktop's convention: 0 is success, anything else a failure.
class Registry {
  public:
    using Key = std::uintptr_t;

    virtual ~Registry() = default;
    // Opens `path` under the root key `root` with the access `access`; on success `key` is the
    // open key.
    virtual long OpenKey(std::uint32_t root, const std::string& path, std::uint32_t access,
                         Key& key) = 0;
    // Reads the value `name` of an open key: its type and at most `length` bytes into `data`.
    // On success `length` holds the count of bytes written; a value longer than `length` fails.
    virtual long QueryValue(Key key, const std::string& name, std::uint32_t& type,
                            std::uint8_t* data, std::uint32_t& length) = 0;
    virtual long CloseKey(Key key) = 0;
};

inline constexpr std::uint32_t kLocalMachineKey = 0x80000002;
inline constexpr std::uint32_t kAllAccess = 0x2003F;
inline constexpr std::uint32_t kStringValue = 1;
inline constexpr std::uint32_t kNumberValue = 4;
inline constexpr long kKeyNotFound = 2;
inline constexpr long kMoreData = 234;

// The registry of the desktop the program runs on. Linux desktops keep none: every key is
// missing.
Registry& SystemRegistry();

}  // namespace brindle
