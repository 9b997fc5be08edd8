#pragma once

#include <Qt>

namespace brindle::qt {

// Mouse buttons as the behaviour numbers them: 1 left, 2 right, 4 middle; 0 for others.
int ButtonCode(Qt::MouseButton button);
// Shift state as the behaviour numbers it: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftCode(Qt::KeyboardModifiers modifiers);

}  // namespace brindle::qt
