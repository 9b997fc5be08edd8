#pragma once

#include <QPoint>
#include <QString>
#include <optional>
#include <string>

namespace brindle::test {

// Real keyboard and mouse input on the X server (XTest), as a user gives it, and the few window
// facts the editor's tests read besides those of XProbe.
class XInput {
  public:
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // Presses and releases `button` (1 left, 3 right) at a point of the window.
    void Click(unsigned long window, QPoint at, int button = 1) const;
    void DoubleClick(unsigned long window, QPoint at) const;
    // Moves the pointer to a point of the window in a few steps, pressing nothing.
    void Move(unsigned long window, QPoint at) const;
    // Gives the window the keyboard focus (the way a window manager would on a click).
    void Focus(unsigned long window) const;
    // Types the text key by key; "\n" is the Return key. Any character, through a spare key
    // code when the keyboard map has none for it.
    void Type(const std::string& utf8) const;
    // One key by its X name ("Return", "Down", "Tab", "a"), with Control held when asked.
    void Key(const char* name, bool control = false) const;

    // The window's title (_NET_WM_NAME, else WM_NAME).
    QString Title(unsigned long window) const;
    // The mapped top-level window titled `title` that carries no role, if any.
    std::optional<unsigned long> FindUntitledRole(const QString& title) const;
    std::optional<unsigned long> WaitForMessageBox(const QString& title, int ms) const;

  private:
    void TypeKeysym(unsigned long keysym) const;
    void* display_ = nullptr;
};

}  // namespace brindle::test
