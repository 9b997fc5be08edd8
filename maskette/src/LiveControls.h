#pragma once

// Counting of live controls, for DllCanUnloadNow.

namespace masklib {

void ControlMade();
void ControlGone();

}  // namespace masklib
