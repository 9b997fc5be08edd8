#include "qt/X11Window.h"

#include <QGuiApplication>
#include <QWidget>

// Xlib defines macros (Bool, Status, CursorShape...) that clash with Qt: include it last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace brindle::qt {

namespace {

Display* XDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

void SetKeepAbove(QWidget* window, bool above) {
    if (!window)
        return;
    if (!window->isVisible())
        window->show();
    window->raise();
    if (above)
        window->activateWindow();
    Display* dpy = XDisplay();
    if (!dpy)
        return;
    const Window xid = static_cast<Window>(window->winId());
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = xid;
    ev.xclient.message_type = XInternAtom(dpy, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
    ev.xclient.data.l[1] = static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False));
    ev.xclient.data.l[2] = 0;
    ev.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(dpy, DefaultRootWindow(dpy), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    if (above)
        XRaiseWindow(dpy, xid);
    XFlush(dpy);
}

}  // namespace brindle::qt
