#pragma once

#include <filesystem>
#include <string>

namespace brindle::qt {

// The desktop entry that starts Brindle: `program` is the command it runs.
std::string DesktopEntryText(const std::filesystem::path& program);

// The user's autostart entry: $XDG_CONFIG_HOME/autostart/brindle.desktop (~/.config when unset).
std::filesystem::path AutostartEntryPath();

// `brindle --autostart on|off`: adds or removes the autostart entry, so that Brindle starts at
// login. Returns the exit status and says what it did (or why it could not) on `out`/`err`.
int RunAutostartCommand(const std::string& onOrOff, const std::filesystem::path& program,
                        std::string& out, std::string& err);

}  // namespace brindle::qt
