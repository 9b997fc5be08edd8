#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brindle {

// The file-open dialog of the editor (CommonDiaVideo).
class FileDialog {
  public:
    // One entry of the dialog's filter list: what the user reads and the patterns it shows,
    // separated by blanks (for example "mpg (*.mpg)" and "*.mpg").
    struct Filter {
        std::string Description;
        std::string Patterns;
        bool operator==(const Filter&) const = default;
    };

    virtual ~FileDialog() = default;
    // Shows the dialog with `filters`, the first one chosen, and waits for the user. It opens in
    // the folder of `current` (the clip chosen so far; may be empty or gone). The chosen file's
    // full path, or nothing when the user cancelled.
    virtual std::optional<std::string> ShowOpen(const std::vector<Filter>& filters,
                                                const std::string& current) = 0;
};

}  // namespace brindle
