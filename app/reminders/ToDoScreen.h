#pragma once

#include <string_view>

#include "platform/Controls.h"
#include "store/AppointmentList.h"

namespace brindle {

// The ToDo list into `box`: the decoded body of the first record, from index 0 up, dated
// "00/00/00" (the main video record). Without such a record the box keeps its text. True when
// the text was set.
bool FillToDoScreen(TextBoxControl& box, const AppointmentList& records, std::string_view textKey);

}  // namespace brindle
