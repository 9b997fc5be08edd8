/*
 * Drives an X display through the XTest extension for GUI tests: it fakes pointer moves, clicks
 * and key presses at points given relative to a window, sets the input focus, reads window titles
 * and finds message boxes. One display connection is opened in the constructor, closed in the
 * destructor, and used by every method. Each action flushes its requests with XSync and then
 * pauses briefly, so the program has time to react before the test looks again.
 */
#include "gui/XInput.h"

#include "gui/Wait.h"

#include <QRect>
#include <QThread>
#include <functional>

// Xlib's macros clash with Qt's names: include it after Qt.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brindle::test {

namespace {

// Casts the untyped display handle back to Xlib's Display.
Display* D(void* p) {
    return static_cast<Display*>(p);
}

// The position comes from translating the window's own origin to root coordinates, so it includes
// any window-manager frame offset; the size is the window's inner size.
QRect GeometryOf(Display* dpy, Window window) {
    XWindowAttributes a;
    XGetWindowAttributes(dpy, window, &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

// Reads up to 4096 units of a property and returns an empty array when the call fails or the
// property is absent; the value is taken as `count` bytes.
QByteArray Property(Display* dpy, Window w, const char* name) {
    const Atom atom = XInternAtom(dpy, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, atom, 0, 4096, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success ||
        !data)
        return {};
    QByteArray value(reinterpret_cast<char*>(data), int(count));
    XFree(data);
    return value;
}

// The pause after each action, giving the program time to handle the events.
void Settle() {
    QThread::msleep(30);
}

// The code points of UTF-8 text.
std::u32string CodePoints(const std::string& utf8) {
    return QString::fromStdString(utf8).toStdU32String();
}

}  // namespace

XInput::XInput() : display_(XOpenDisplay(nullptr)) {}

XInput::~XInput() {
    if (display_)
        XCloseDisplay(D(display_));
}

void XInput::Click(unsigned long window, QPoint at, int button) const {
    Display* dpy = D(display_);
    const QRect g = GeometryOf(dpy, window);
    XTestFakeMotionEvent(dpy, -1, g.x() + at.x(), g.y() + at.y(), CurrentTime);
    XTestFakeButtonEvent(dpy, unsigned(button), True, CurrentTime);
    // XTest's last argument is a delay in milliseconds, so the release follows the press by 20 ms.
    XTestFakeButtonEvent(dpy, unsigned(button), False, 20);
    XSync(dpy, False);
    Settle();
}

void XInput::Move(unsigned long window, QPoint at) const {
    Display* dpy = D(display_);
    const QRect g = GeometryOf(dpy, window);
    // Four motions, each 3 px right and 2 px down of the one before, so the program sees real
    // movement rather than one jump. At (10, 10) the pointer goes to (10, 10), (13, 12), (16, 14)
    // and (19, 16) inside the window.
    for (int step = 0; step < 4; ++step) {
        XTestFakeMotionEvent(dpy, -1, g.x() + at.x() + step * 3, g.y() + at.y() + step * 2,
                             CurrentTime);
        XSync(dpy, False);
        Settle();
    }
}

void XInput::DoubleClick(unsigned long window, QPoint at) const {
    Display* dpy = D(display_);
    const QRect g = GeometryOf(dpy, window);
    XTestFakeMotionEvent(dpy, -1, g.x() + at.x(), g.y() + at.y(), CurrentTime);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        // The 10 ms release delay keeps both clicks close enough together to count as a double
        // click.
        XTestFakeButtonEvent(dpy, 1, False, 10);
    }
    XSync(dpy, False);
    Settle();
}

void XInput::Focus(unsigned long window) const {
    Display* dpy = D(display_);
    XSetInputFocus(dpy, window, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
    Settle();
}

// Presses the key that yields `keysym`, holding Shift when the keysym sits only on the key's
// shifted level.
void XInput::TypeKeysym(unsigned long keysym) const {
    Display* dpy = D(display_);
    KeyCode code = XKeysymToKeycode(dpy, keysym);
    int shifted = 0;
    KeyCode spare = 0;
    if (code == 0) {
        // No key for it: lend it the highest key code that has no symbol, for this one press.
        int low = 0, high = 0;
        XDisplayKeycodes(dpy, &low, &high);
        for (int k = high; k >= low && spare == 0; --k) {
            if (XkbKeycodeToKeysym(dpy, KeyCode(k), 0, 0) == NoSymbol)
                spare = KeyCode(k);
        }
        // Both levels get the keysym, so the borrowed key yields it whether or not Shift is taken
        // into account.
        KeySym both[2] = {keysym, keysym};
        XChangeKeyboardMapping(dpy, spare, 2, both, 1);
        XSync(dpy, False);
        QThread::msleep(60);  // the client reads the new map first
        code = spare;
    } else if (XkbKeycodeToKeysym(dpy, code, 0, 0) != keysym) {
        // Level 1 is the shifted symbol; when the keysym is on neither level, the key is pressed
        // plainly.
        shifted = XkbKeycodeToKeysym(dpy, code, 0, 1) == keysym ? 1 : 0;
    }
    const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
    XSync(dpy, False);
    // The borrowed key is unmapped again only after a pause, so the program reads the press with
    // the temporary map still in place.
    if (spare != 0) {
        QThread::msleep(60);
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(dpy, spare, 2, none, 1);
        XSync(dpy, False);
    }
    QThread::msleep(8);
}

// A newline becomes Return. Code points below 0x100 are used as Latin-1 keysyms, and others become
// Unicode keysyms with 0x1000000 added: 'é' (0xE9) stays 0xE9, while '€' (U+20AC) becomes
// 0x10020AC.
void XInput::Type(const std::string& utf8) const {
    for (char32_t c : CodePoints(utf8)) {
        if (c == U'\n')
            TypeKeysym(XK_Return);
        else if (c < 0x100)
            TypeKeysym(c);  // Latin-1 key symbols are their code points
        else
            TypeKeysym(0x1000000 | c);
    }
    Settle();
}

// `name` is a keysym name as XStringToKeysym reads it, such as "Return"; with `control` set, the
// key is pressed while Left Control is held.
void XInput::Key(const char* name, bool control) const {
    Display* dpy = D(display_);
    const KeyCode ctrl = XKeysymToKeycode(dpy, XK_Control_L);
    if (control)
        XTestFakeKeyEvent(dpy, ctrl, True, CurrentTime);
    TypeKeysym(XStringToKeysym(name));
    if (control)
        XTestFakeKeyEvent(dpy, ctrl, False, CurrentTime);
    XSync(dpy, False);
    Settle();
}

// Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME read as Latin-1.
QString XInput::Title(unsigned long window) const {
    Display* dpy = D(display_);
    const QByteArray net = Property(dpy, window, "_NET_WM_NAME");
    if (!net.isEmpty())
        return QString::fromUtf8(net);
    return QString::fromLatin1(Property(dpy, window, "WM_NAME"));
}

// Searches only viewable windows. The root's children count as top-level, and one level below them
// only windows marked with WM_STATE count. A match has no WM_WINDOW_ROLE and the given title; a
// root child that does not match is searched one level down, and the search stops at the first
// match.
std::optional<unsigned long> XInput::FindUntitledRole(const QString& title) const {
    Display* dpy = D(display_);
    std::optional<unsigned long> found;
    // The top-level windows: the root's children, or the clients inside a window manager's
    // frames (which the window manager marks with WM_STATE).
    const std::function<void(Window, int)> look = [&](Window w, int depth) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
            return;
        for (unsigned int i = 0; i < n && !found; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable)
                continue;
            const bool topLevel = depth == 0 || !Property(dpy, children[i], "WM_STATE").isEmpty();
            if (topLevel && Property(dpy, children[i], "WM_WINDOW_ROLE").isEmpty() &&
                Title(children[i]) == title)
                found = children[i];
            else if (depth == 0)
                look(children[i], depth + 1);
        }
        if (children)
            XFree(children);
    };
    look(DefaultRootWindow(dpy), 0);
    return found;
}

std::optional<unsigned long> XInput::WaitForMessageBox(const QString& title, int ms) const {
    std::optional<unsigned long> found;
    // Asks again every 25 ms until a box appears or `ms` runs out; on timeout the result is empty.
    Poll([&] { return (found = FindUntitledRole(title)).has_value(); }, ms);
    return found;
}

}  // namespace brindle::test
