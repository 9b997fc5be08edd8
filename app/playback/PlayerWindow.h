#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

namespace brindle {

// The window the player sits on, as the player sees it: the window itself (maximised in full
// screen, hidden and shown again around leaving it), its shaping (cut to the mask colour except
// in full screen) and the player's home place on it.
struct PlayerWindow {
    Form& Window;
    ShapingControl& Shaping;
    const Rect& Home;
};

}  // namespace brindle
