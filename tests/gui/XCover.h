#pragma once

#include <X11/Xlib.h>

#include <QRect>

namespace brindle::test {

// A plain window of another client over `area`, on top of the stack.
class Cover {
  public:
    explicit Cover(const QRect& area) : dpy_(XOpenDisplay(nullptr)) {
        XSetWindowAttributes a{};
        a.background_pixel = BlackPixel(dpy_, DefaultScreen(dpy_));
        a.override_redirect = True;
        window_ = XCreateWindow(dpy_, DefaultRootWindow(dpy_), area.x(), area.y(),
                                unsigned(area.width()), unsigned(area.height()), 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
        XMapRaised(dpy_, window_);
        XSync(dpy_, False);
    }
    ~Cover() {
        XDestroyWindow(dpy_, window_);
        XCloseDisplay(dpy_);
    }
    // Whether `other` lies above this window in the root window's stacking order.
    bool IsUnder(unsigned long other) const {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        int mine = -1, theirs = -1;
        if (XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n; ++i) {
                if (children[i] == window_)
                    mine = int(i);
                if (children[i] == other)
                    theirs = int(i);
            }
            XFree(children);
        }
        return mine >= 0 && theirs > mine;
    }

  private:
    Display* dpy_;
    Window window_ = 0;
};

}  // namespace brindle::test
