#pragma once

#include <QAccessible>
#include <functional>

class QWidget;

namespace brindle::qt {

// How the windows read to a screen reader (through Qt's accessibility, AT-SPI on X11). Windows
// are named by their titles, buttons and check boxes by their captions, labels by their texts;
// what Qt cannot tell by itself is said here:
// - option buttons are radio buttons, even though the form model keeps their groups;
// - a widget given a role (a day cell, a selector) is a control of that role, named by its
//   accessible name; a button-like one is pressed as a left click presses it;
// - a decorative widget (a picture, a marker, a frame, a shadow) is left out of the tree.

// Installs the above once; later calls do nothing.
void InstallAccessibility();

void SetAccessibleRole(QWidget* widget, QAccessible::Role role);
// Gives a widget with a role a press action that runs `press`, after the screen reader's request
// has been answered (what it opens may be modal).
void SetAccessiblePress(QWidget* widget, std::function<void()> press);
void MarkDecorative(QWidget* widget);
bool IsDecorative(const QWidget* widget);

}  // namespace brindle::qt
