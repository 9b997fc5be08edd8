/*
 * Unloads the other loaded forms by name, walking a copy of the names so each Unload may change
 * the loaded set.
 */
#include "platform/Windows.h"

#include <algorithm>

namespace brindle {

void CloseWindowsBut(Forms& forms, const std::string& name,
                     std::span<const std::string_view> kept) {
    for (const std::string& other : forms.LoadedNames()) {
        // Loaded {A, B, C}, name A, kept {C}: only B goes.
        if (other != name && std::find(kept.begin(), kept.end(), other) == kept.end())
            forms.Unload(other);
    }
}

void CloseAllOtherWindows(Forms& forms, const std::string& name) {
    CloseWindowsBut(forms, name, {});
}

}  // namespace brindle
