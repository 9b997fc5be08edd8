#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <QElapsedTimer>
#include <QRect>
#include <QThread>

namespace brindle::test {

// A plain window of another client over `area`, on top of the stack. It is an ordinary
// application window: under a window manager it is framed, stacked and focused like any other.
class Cover {
  public:
    explicit Cover(const QRect& area) : dpy_(XOpenDisplay(nullptr)) {
        XSetWindowAttributes a{};
        a.background_pixel = BlackPixel(dpy_, DefaultScreen(dpy_));
        window_ = XCreateWindow(dpy_, DefaultRootWindow(dpy_), area.x(), area.y(),
                                unsigned(area.width()), unsigned(area.height()), 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWBackPixel, &a);
        // Where it asks to be, as a user-placed window, so that the window manager keeps it there.
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = area.x();
        hints.y = area.y();
        hints.width = area.width();
        hints.height = area.height();
        XSetWMNormalHints(dpy_, window_, &hints);
        XStoreName(dpy_, window_, "Cover");
        XSelectInput(dpy_, window_, StructureNotifyMask);
        XMapRaised(dpy_, window_);
        XSync(dpy_, False);
        // Mapped (by the window manager too, where there is one) and stacked over everything.
        QElapsedTimer waited;
        waited.start();
        XWindowAttributes attributes{};
        while (waited.elapsed() < 3000 && XGetWindowAttributes(dpy_, window_, &attributes) &&
               attributes.map_state != IsViewable)
            QThread::msleep(20);
        XRaiseWindow(dpy_, TopLevel(window_));
        XSync(dpy_, False);
    }
    ~Cover() {
        XDestroyWindow(dpy_, window_);
        XCloseDisplay(dpy_);
    }
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;

    unsigned long Id() const { return window_; }

    // Whether `other` lies above this window in the root window's stacking order (compared by
    // their frames where a window manager framed them).
    bool IsUnder(unsigned long other) const {
        const Window mineTop = TopLevel(window_), theirsTop = TopLevel(other);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        int mine = -1, theirs = -1;
        if (XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n; ++i) {
                if (children[i] == mineTop)
                    mine = int(i);
                if (children[i] == theirsTop)
                    theirs = int(i);
            }
            XFree(children);
        }
        return mine >= 0 && theirs > mine;
    }

  private:
    // The child of the root window that holds `w`: its frame, or itself when unframed.
    Window TopLevel(Window w) const {
        for (;;) {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int n = 0;
            if (!XQueryTree(dpy_, w, &root, &parent, &children, &n))
                return w;
            if (children)
                XFree(children);
            if (parent == root || parent == 0)
                return w;
            w = parent;
        }
    }

    Display* dpy_;
    Window window_ = 0;
};

}  // namespace brindle::test
