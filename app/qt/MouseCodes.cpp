/*
 * Maps Qt mouse buttons and modifier flags to the behaviour's numeric codes. ShiftCode ORs one bit
 * per modifier, so Shift with Ctrl gives 3.
 */
#include "qt/MouseCodes.h"

namespace brindle::qt {

int ButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        // Any other single button gives 0.
        default:
            return 0;
    }
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace brindle::qt
