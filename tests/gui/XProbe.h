#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace brindle::test {

// Looks at the X server the way a user (or an assistive tool) would: finds windows by their role,
// reads their geometry and shape, takes pictures of them and clicks into them.
class XProbe {
  public:
    XProbe();
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // The mapped top-level window whose WM_WINDOW_ROLE is `role`.
    std::optional<unsigned long> FindByRole(const QString& role) const;
    // Waits up to `ms` for such a window.
    std::optional<unsigned long> WaitForRole(const QString& role, int ms) const;
    bool WaitUntilGone(const QString& role, int ms) const;

    QRect Geometry(unsigned long window) const;  // in root coordinates
    QRect ScreenRect() const;
    // The rectangles of the window's bounding shape (one rectangle: not shaped).
    std::vector<QRect> Shape(unsigned long window) const;
    QImage Grab(unsigned long window) const;
    // Waits up to `ms` for the window to show a finished picture: more than one colour, and the
    // same (but for a hundredth) in two reads in a row. A window the program has painted is one
    // that takes input.
    bool WaitUntilDrawn(unsigned long window, int ms) const;
    // Under a window manager, waits up to `ms` for it to name the window as the active one (it
    // may still move, raise or focus a new window until then); true at once without one.
    bool WaitUntilActive(unsigned long window, int ms) const;
    // Whether the keyboard focus lies in `window` (or one of its child windows).
    bool HasFocus(unsigned long window) const;
    // Presses and releases `button` (1 left, 2 middle, 3 right) at a point of the window.
    void Click(unsigned long window, QPoint at, int button) const;

    // Tray icons docked in the system tray: windows with the embedding property that have been
    // taken into the tray host.
    int DockedTrayIcons() const;
    bool TrayHostRunning() const;

  private:
    void* display_ = nullptr;
};

}  // namespace brindle::test
