#include "about/SystemInfo.h"

#include <array>
#include <exception>

namespace brindle {

namespace {

constexpr const char* kInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kInfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr const char* kInfoProgram = "\\MSINFO32.EXE";

// Upper-case hexadecimal without leading zeros ("0" for zero).
std::string Hex(std::uint8_t byte) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    if (byte >= 16)
        text += digits[byte / 16];
    text += digits[byte % 16];
    return text;
}

// The program path the registry names, or "" when it names none that can be started. The rule
// stays whole behind the Registry port although the Linux registry (NoRegistry) names nothing:
// the button then tells the user the tool is unavailable, a port for a desktop that keeps these
// keys starts the tool with no change here, and the tests drive the rule through a fake registry.
std::string SysInfoPath(Registry& registry, Desktop& desktop) {
    std::string path;
    if (GetKeyValue(registry, kLocalMachineKey, kInfoKey, "PATH", path))
        return path;
    if (GetKeyValue(registry, kLocalMachineKey, kInfoLocationKey, "MSINFO", path) &&
        desktop.FileExists(path + kInfoProgram))
        return path + kInfoProgram;
    return {};
}

}  // namespace

bool GetKeyValue(Registry& registry, std::uint32_t root, const std::string& path,
                 const std::string& name, std::string& value) {
    Registry::Key key = 0;
    if (registry.OpenKey(root, path, kAllAccess, key) != 0) {
        value.clear();
        return false;
    }
    std::array<std::uint8_t, 1024> buffer{};
    std::uint32_t length = buffer.size();
    std::uint32_t type = 0;
    if (registry.QueryValue(key, name, type, buffer.data(), length) != 0) {
        value.clear();
        registry.CloseKey(key);
        return false;
    }
    std::size_t kept = std::min<std::size_t>(length, buffer.size());
    if (kept > 0 && buffer[kept - 1] == 0)
        --kept;
    if (type == kStringValue) {
        value.assign(reinterpret_cast<const char*>(buffer.data()), kept);
    } else if (type == kNumberValue) {
        for (std::size_t i = kept; i-- > 0;)
            value += Hex(buffer[i]);
        // The general format of a text with no pattern is the text itself.
        value = "&h" + value;
    }
    registry.CloseKey(key);
    return true;
}

void StartSysInfo(Registry& registry, Desktop& desktop) {
    bool started = false;
    try {
        const std::string path = SysInfoPath(registry, desktop);
        started = !path.empty() && desktop.StartProgram(path);
    } catch (const std::exception&) {
        started = false;
    }
    if (!started)
        desktop.ShowMessage(kSysInfoUnavailable);
}

}  // namespace brindle
