#include "platform/Controls.h"

namespace brindle {

const CommandButtonControl* ButtonForKey(const std::vector<const CommandButtonControl*>& buttons,
                                         int keyCode) {
    if (keyCode != 13 && keyCode != 27)
        return nullptr;
    for (const CommandButtonControl* b : buttons) {
        if (keyCode == 13 ? b->Default : b->Cancel)
            return b->Visible && b->Enabled ? b : nullptr;
    }
    return nullptr;
}

void ChooseOption(const std::vector<OptionButtonControl*>& group, OptionButtonControl& chosen) {
    for (OptionButtonControl* option : group)
        option->Value = false;
    chosen.Value = true;
}

}  // namespace brindle
