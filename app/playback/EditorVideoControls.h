#pragma once

#include "platform/Controls.h"

namespace brindle {

// The controls of the appointment editor that follow the player: the "Full Screen" box, enabled
// only while no full-screen clip plays, and the position slider. The editor's form model provides
// them; the program's player handlers look for them on the loaded editor form and hand them to
// the player operations (none of which reaches the editor itself).
class EditorVideoControls {
  public:
    virtual ~EditorVideoControls() = default;
    virtual CheckBoxControl& FullScreenCheck() = 0;  // chkFullScreen
    virtual SliderControl& PositionSlider() = 0;     // PositionSlider
};

}  // namespace brindle
