/*
 * Reaches the X server through the toolkit's own Xlib connection. Without an X11 connection each
 * call does nothing, so a non-X start gets false or no effect.
 */
#include "qt/X11Attention.h"

#include <QGuiApplication>
#include <QWidget>

// Xlib defines macros (Bool, Status, CursorShape...) that clash with Qt: include it last.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace brindle::qt {

namespace {

Display* XDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

bool WakeDisplay() {
    Display* dpy = XDisplay();
    if (!dpy)
        return false;
    int event = 0, error = 0;
    bool asked = false;
    // The display is forced on only when the server has DPMS and reports it enabled; only then is
    // true returned.
    if (DPMSQueryExtension(dpy, &event, &error) && DPMSCapable(dpy)) {
        CARD16 level = 0;
        BOOL enabled = False;
        if (DPMSInfo(dpy, &level, &enabled) && enabled) {
            DPMSForceLevel(dpy, DPMSModeOn);
            asked = true;
        }
    }
    // Done even without DPMS, so the screen saver is reset in every case.
    XResetScreenSaver(dpy);
    XFlush(dpy);
    return asked;
}

void RaiseWindow(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    window->raise();
    if (Display* dpy = XDisplay()) {
        // Raised through Xlib as well as through Qt, then flushed at once so the request leaves
        // the buffer now.
        XRaiseWindow(dpy, static_cast<Window>(window->winId()));
        XFlush(dpy);
    }
}

}  // namespace brindle::qt
