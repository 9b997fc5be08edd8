#pragma once

class QWidget;

namespace brindle::qt {

// Window services of the X server that Qt does not offer directly.

// Adds or removes the "above" state of a top-level window (the window manager keeps such
// windows on top) and raises it; works without a window manager too.
void SetKeepAbove(QWidget* window, bool above);

// Whether a window manager manages the screen (it has set _NET_SUPPORTING_WM_CHECK).
bool WindowManagerRuns();

// Whether the windows are composed on the screen with their transparency: always on Wayland, on
// an X server where a compositing manager runs (it owns _NET_WM_CM_S<screen>).
bool DesktopComposes();

}  // namespace brindle::qt
