#pragma once

#include <QString>

class QWidget;

namespace brindle::qt {

// Window services of a Wayland compositor that the toolkit does not offer: a client may only
// bring its window to the front with an activation token, one the compositor handed to whatever
// the user last worked in (a launcher, another start of the program) or one it asks for itself,
// which the compositor may honour, or take as a request for attention only.

// Whether the program draws through a Wayland compositor itself (not through its X server).
bool OnWayland();

// Keeps `token` (from the environment of a start, handed over by a later start) for the next
// activation; a token is used once. An empty or malformed one is dropped.
void KeepActivationToken(const QString& token);

// Whether `token` can be an activation token: printable, without blanks, at most 512 bytes.
bool IsActivationToken(const QString& token);

// A token of the compositor's for this program, without a window (what a later start asks for
// when it was started without one); empty when the compositor has no activation or this is not
// Wayland.
QString AskActivationToken();

// Asks the compositor to activate the window: with the token kept, else with one asked for the
// window itself. A window not yet on the screen is activated once it is there. False when there
// is no activation to ask (not Wayland, a compositor without it, no window).
bool ActivateOnWayland(QWidget* window);

}  // namespace brindle::qt
