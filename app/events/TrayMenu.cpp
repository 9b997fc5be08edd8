/*
 * Keeps the tray menu as one fixed table, which both lists the items for display and runs a chosen
 * item found by its control name.
 */
#include "events/TrayMenu.h"

#include "events/AboutEvents.h"
#include "events/Events.h"
#include "events/ScreenEvents.h"

namespace brindle {

namespace {

constexpr TrayMenuItem kItems[] = {
    {"mnuExitItem", "Exit", ExitProgram},
    {"mnuMaxItem", "Maximise", MaximiseCalendarWindow},
    {"mnuMinimiseItem", "Minimise", MinimiseCalendarWindow},
    {"mnuAboutItem", "About", ShowAbout},
    {"mnuHelpItem", "Help", ShowHelp},
    {"mnuFrontItem", "Bring To Front", BringToFront},
};

}  // namespace

std::span<const TrayMenuItem> TrayMenuItems() {
    return kItems;
}

// A linear search over the six items. The first matching name wins; a null Command or a name that
// matches nothing does nothing.
void OnTrayMenuItem(Program& program, std::string_view name) {
    for (const TrayMenuItem& item : kItems) {
        if (name == item.Name) {
            if (item.Command)
                item.Command(program);
            return;
        }
    }
}

}  // namespace brindle
