/*
 * Gives tests a user's view of the X server through its own Xlib connection, opened on
 * construction and closed on destruction. The constructor also installs a process-wide error
 * handler that stays quiet about windows that disappear mid-request. Role lookups walk the whole
 * window tree from the root, depth first, and the Wait methods repeat such reads through Poll
 * until they hold or time runs out. Geometry turns a window into root coordinates, and Grab and
 * Click build on it, so pictures and clicks are placed on the screen as a whole.
 */
#include "gui/XProbe.h"

#include "gui/Wait.h"

#include <cstdio>
#include <functional>

// Xlib's macros clash with Qt's names: include it after Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

namespace brindle::test {

namespace {

// The header keeps the connection as void* and includes no Xlib, so each method casts it back
// here.
Display* D(void* p) {
    return static_cast<Display*>(p);
}

// Visits every window below `w`, depth first.
void Walk(Display* dpy, Window w, const std::function<void(Window)>& visit) {
    // The visitor sees a parent before its children; XQueryTree lists children in stacking order,
    // bottom-most first.
    visit(w);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    // A window destroyed meanwhile makes XQueryTree fail, and its subtree is skipped.
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
        return;
    for (unsigned int i = 0; i < n; ++i)
        Walk(dpy, children[i], visit);
    if (children)
        XFree(children);
}

QString TextProperty(Display* dpy, Window w, const char* name) {
    const Atom atom = XInternAtom(dpy, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 1024 32-bit units (4096 bytes) of any type; a property that is not set yields an
    // empty string.
    if (XGetWindowProperty(dpy, w, atom, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success ||
        !data) {
        return {};
    }
    // `count` items are taken as Latin-1 characters, so an 8-bit string property maps byte for
    // byte.
    QString value = QString::fromLatin1(reinterpret_cast<char*>(data), int(count));
    XFree(data);
    return value;
}

bool HasProperty(Display* dpy, Window w, const char* name) {
    int n = 0;
    Atom* atoms = XListProperties(dpy, w, &n);
    const Atom wanted = XInternAtom(dpy, name, False);
    bool found = false;
    for (int i = 0; i < n; ++i)
        found = found || atoms[i] == wanted;
    if (atoms)
        XFree(atoms);
    return found;
}

// Other clients' windows come and go while the probe walks the tree (a window manager's
// frames, menus, tooltips): a window gone between two requests is not a failure of the test.
int IgnoreVanishedWindows(Display*, XErrorEvent* e) {
    // Returning 0 keeps Xlib's default handler from exiting the process; the failing call just
    // reports failure (XQueryTree returns 0, for instance).
    if (e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code == BadMatch)
        return 0;
    char text[256] = {};
    XGetErrorText(e->display, e->error_code, text, sizeof text);
    // Any other error is printed with its request code, but the test carries on.
    std::fprintf(stderr, "X error: %s (request %d)\n", text, int(e->request_code));
    return 0;
}

}  // namespace

// XOpenDisplay(nullptr) uses the DISPLAY environment variable and yields null on failure, which
// Connected() reports; XSetErrorHandler applies to every connection in the process.
XProbe::XProbe() : display_(XOpenDisplay(nullptr)) {
    XSetErrorHandler(IgnoreVanishedWindows);
}

XProbe::~XProbe() {
    if (display_)
        XCloseDisplay(D(display_));
}

std::optional<unsigned long> XProbe::FindByRole(const QString& role) const {
    Display* dpy = D(display_);
    std::optional<unsigned long> found;
    Walk(dpy, DefaultRootWindow(dpy), [&](Window w) {
        // Walk cannot stop early: once a window is found, the rest of the tree is still queried,
        // but nothing more is examined.
        if (found)
            return;
        XWindowAttributes a;
        // IsViewable needs the window and all its ancestors mapped, so an unmapped window carrying
        // the role is passed over.
        if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable)
            return;
        // The first match in depth-first order wins.
        if (TextProperty(dpy, w, "WM_WINDOW_ROLE") == role)
            found = w;
    });
    return found;
}

std::optional<unsigned long> XProbe::WaitForRole(const QString& role, int ms) const {
    std::optional<unsigned long> found;
    // The assignment inside the predicate keeps the window from the lookup that succeeded.
    Poll([&] { return (found = FindByRole(role)).has_value(); }, ms);
    return found;
}

bool XProbe::WaitUntilGone(const QString& role, int ms) const {
    return Poll([&] { return !FindByRole(role); }, ms);
}

QRect XProbe::Geometry(unsigned long window) const {
    Display* dpy = D(display_);
    XWindowAttributes a;
    // Position comes from translating (0,0) to the root, which adds every ancestor's offset: a
    // window at (10,5) inside a frame at (200,100) gives (210,105).
    XGetWindowAttributes(dpy, window, &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

QRect XProbe::ScreenRect() const {
    Display* dpy = D(display_);
    return {0, 0, DisplayWidth(dpy, DefaultScreen(dpy)), DisplayHeight(dpy, DefaultScreen(dpy))};
}

std::vector<QRect> XProbe::Shape(unsigned long window) const {
    int count = 0, ordering = 0;
    // The rectangles are relative to the window's origin.
    XRectangle* rects = XShapeGetRectangles(D(display_), window, ShapeBounding, &count, &ordering);
    std::vector<QRect> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    if (rects)
        XFree(rects);
    return out;
}

QImage XProbe::Grab(unsigned long window) const {
    Display* dpy = D(display_);
    const QRect g = Geometry(window);
    // Grab from the root so that what lies on top (and the cut-away outline) shows as on screen.
    // Only the part on the screen can be read; the rest of the window stays black.
    const QRect on = g & ScreenRect();
    if (on.isEmpty())
        return {};
    XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), on.x(), on.y(), unsigned(on.width()),
                            unsigned(on.height()), AllPlanes, ZPixmap);
    if (!img)
        return {};
    QImage out(g.width(), g.height(), QImage::Format_RGB32);
    out.fill(Qt::black);
    const QPoint offset = on.topLeft() - g.topLeft();
    for (int y = 0; y < on.height(); ++y) {
        for (int x = 0; x < on.width(); ++x)
            out.setPixel(offset.x() + x, offset.y() + y, QRgb(XGetPixel(img, x, y)) | 0xFF000000);
    }
    XDestroyImage(img);
    return out;
}

bool XProbe::WaitUntilDrawn(unsigned long window, int ms) const {
    // Every third pixel across and down: how many differ from the first one, and from `before`.
    const auto count = [](const QImage& img, const QImage& before, int& other, int& changed) {
        other = changed = 0;
        // While `last` is still null, or after a size change, every sample counts as changed, so
        // at least two grabs in a row are needed.
        const bool compare = before.size() == img.size();
        const QRgb first = img.pixel(0, 0);
        int n = 0;
        for (int y = 0; y < img.height(); y += 3) {
            for (int x = 0; x < img.width(); x += 3, ++n) {
                other += img.pixel(x, y) != first ? 1 : 0;
                changed += !compare || img.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
            }
        }
        return n;
    };
    QImage last;
    return Poll(
        [&] {
            QImage now = Grab(window);
            // A window that is off screen, or a failed read, gives a null picture, and the poll
            // keeps waiting.
            if (now.isNull())
                return false;
            int other = 0, changed = 0;
            const int n = count(now, last, other, changed);
            last = std::move(now);
            // A shaped window shows what lies behind its cut-away corners, which may move (a
            // playing clip): a hundredth of the picture may change.
            return other > 0 && changed * 100 <= n;
        },
        ms);
}

void XProbe::Click(unsigned long window, QPoint at, int button) const {
    Display* dpy = D(display_);
    const QRect g = Geometry(window);
    // Screen -1 means the pointer's current screen; the point is in root coordinates.
    XTestFakeMotionEvent(dpy, -1, g.x() + at.x(), g.y() + at.y(), CurrentTime);
    XTestFakeButtonEvent(dpy, unsigned(button), True, CurrentTime);
    // The release is sent 20 ms after the press; XFlush sends both without waiting for the server.
    XTestFakeButtonEvent(dpy, unsigned(button), False, 20);
    XFlush(dpy);
}

namespace {

// The root window's 32-bit window property `name`, or 0.
unsigned long RootWindowProperty(Display* dpy, const char* name) {
    // With only_if_exists True, an atom that was never interned comes back as None, and then no
    // window can carry the property.
    const Atom atom = XInternAtom(dpy, name, True);
    if (atom == None)
        return 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Xlib returns format-32 data as an array of long, so reading an unsigned long matches even on
    // 64-bit machines.
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), atom, 0, 1, False, AnyPropertyType, &type,
                           &format, &count, &left, &data) == Success &&
        data && count == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return value;
}

}  // namespace

bool XProbe::WaitUntilActive(unsigned long window, int ms) const {
    Display* dpy = D(display_);
    // An EWMH window manager sets this on the root; without one nothing would set
    // _NET_ACTIVE_WINDOW and the wait could only time out.
    if (RootWindowProperty(dpy, "_NET_SUPPORTING_WM_CHECK") == 0)
        return true;
    return Poll([&] { return RootWindowProperty(dpy, "_NET_ACTIVE_WINDOW") == window; }, ms);
}

bool XProbe::HasFocus(unsigned long window) const {
    Display* dpy = static_cast<Display*>(display_);
    Window focus = 0;
    int revert = 0;
    // The focus is None (0), PointerRoot, or a window; the loop stops on the first two.
    XGetInputFocus(dpy, &focus, &revert);
    while (focus != 0 && focus != PointerRoot) {
        if (focus == window)
            return true;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy, focus, &root, &parent, &children, &n))
            break;
        if (children)
            XFree(children);
        // Climbs one parent per step; a top-level window is checked before the climb ends at the
        // root, so focus in any descendant of `window` matches.
        focus = parent == root ? 0 : parent;
    }
    return false;
}

bool XProbe::TrayHostRunning() const {
    Display* dpy = D(display_);
    // The system tray selection for screen 0 has an owner while a tray host runs.
    const Atom sel = XInternAtom(dpy, "_NET_SYSTEM_TRAY_S0", False);
    return XGetSelectionOwner(dpy, sel) != None;
}

int XProbe::DockedTrayIcons() const {
    Display* dpy = D(display_);
    const Window root = DefaultRootWindow(dpy);
    int docked = 0;
    Walk(dpy, root, [&](Window w) {
        if (!HasProperty(dpy, w, "_XEMBED_INFO"))
            return;
        Window r = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(dpy, w, &r, &parent, &children, &n)) {
            if (children)
                XFree(children);
            // Windows carrying _XEMBED_INFO whose parent is not the root are counted as taken into
            // the tray host.
            if (parent != root)
                ++docked;
        }
    });
    return docked;
}

}  // namespace brindle::test
