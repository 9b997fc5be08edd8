#pragma once

class QWidget;

namespace brindle::qt {

// Window services of the X server that Qt does not offer directly.

// Adds or removes the "above" state of a top-level window (the window manager keeps such
// windows on top) and raises it; works without a window manager too.
void SetKeepAbove(QWidget* window, bool above);

}  // namespace brindle::qt
