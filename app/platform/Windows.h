#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/Forms.h"

namespace brindle {

// Closing the other windows around one that stays. Which screens outlive such a close is the
// caller's to say.

// Unloads every loaded form but `name` and those named in `kept`.
void CloseWindowsBut(Forms& forms, const std::string& name, std::span<const std::string_view> kept);
// Unloads every loaded form but `name`.
void CloseAllOtherWindows(Forms& forms, const std::string& name);

}  // namespace brindle
