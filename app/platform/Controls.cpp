/*
 * Holds the rules for dialog keys and option groups over the plain control structs.
 */
#include "platform/Controls.h"

#include "masklib/Codes.h"

namespace brindle {

const CommandButtonControl* ButtonForKey(const std::vector<const CommandButtonControl*>& buttons,
                                         int keyCode) {
    if (keyCode != masklib::kKeyReturn && keyCode != masklib::kKeyEscape)
        return nullptr;
    for (const CommandButtonControl* b : buttons) {
        // Only the first button flagged Default (for Return) or Cancel (for Escape) counts. If
        // that button is hidden or disabled the result is null, even when a later button has the
        // same flag.
        if (keyCode == masklib::kKeyReturn ? b->Default : b->Cancel)
            return b->Visible && b->Enabled ? b : nullptr;
    }
    return nullptr;
}

void ChooseOption(const std::vector<OptionButtonControl*>& group, OptionButtonControl& chosen) {
    // Every option is cleared before chosen is set, so chosen ends set even though it is part of
    // the group.
    for (OptionButtonControl* option : group)
        option->Value = false;
    chosen.Value = true;
}

}  // namespace brindle
