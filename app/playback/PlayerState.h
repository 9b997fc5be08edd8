#pragma once

namespace brindle {

// What the calendar window's player is doing.
struct PlayerFlags {
    bool PlayerPlaying = false;
    bool PlayerPaused = false;
    bool FullScreenActive = false;
    int PlayerClickCount = 0;
};

}  // namespace brindle
