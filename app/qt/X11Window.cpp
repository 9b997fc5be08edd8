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

bool ManagerRuns(Display* dpy) {
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool set = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data) == Success &&
                     data && count == 1;
    if (data)
        XFree(data);
    return set;
}

// The X server's time now: the time stamp of a property change on a scratch window of a
// connection of its own (the toolkit's connection keeps its events to itself).
Time ServerTimeNow(Display* dpy) {
    Display* own = XOpenDisplay(DisplayString(dpy));
    if (!own)
        return CurrentTime;
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    const Window scratch = XCreateWindow(own, DefaultRootWindow(own), -1, -1, 1, 1, 0, 0, InputOnly,
                                         CopyFromParent, CWEventMask, &a);
    const Atom name = XInternAtom(own, "_BRINDLE_TIME", False);
    XChangeProperty(own, scratch, name, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e{};
    XWindowEvent(own, scratch, PropertyChangeMask, &e);
    const Time now = e.xproperty.time;
    XDestroyWindow(own, scratch);
    XCloseDisplay(own);
    return now;
}

// Asks the window manager to activate the window (raise it, show it on this desktop and give it
// the focus) the way a pager or task bar does for the user: a window the user just worked in
// does not keep it under itself.
void AskToActivate(Display* dpy, Window xid) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = xid;
    ev.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 2;  // source: a pager, on the user's behalf
    ev.xclient.data.l[1] = static_cast<long>(ServerTimeNow(dpy));
    ev.xclient.data.l[2] = 0;
    XSendEvent(dpy, DefaultRootWindow(dpy), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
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
    if (above) {
        XRaiseWindow(dpy, xid);
        if (ManagerRuns(dpy))
            AskToActivate(dpy, xid);
    }
    XFlush(dpy);
}

bool DesktopComposes() {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    Display* dpy = XDisplay();
    if (!dpy)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(dpy));
    return XGetSelectionOwner(dpy, XInternAtom(dpy, name.constData(), False)) != None;
}

bool WindowManagerRuns() {
    Display* dpy = XDisplay();
    return dpy && ManagerRuns(dpy);
}

}  // namespace brindle::qt
