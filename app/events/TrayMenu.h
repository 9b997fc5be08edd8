#pragma once

#include <span>
#include <string_view>

namespace brindle {

struct Program;

// One item of the calendar window's options menu (the tray icon's menu, also opened from the
// keyboard): its control name, its caption and what it runs (null: nothing yet).
struct TrayMenuItem {
    const char* Name;
    const char* Caption;
    void (*Command)(Program&);
};

// The menu's items, top to bottom.
std::span<const TrayMenuItem> TrayMenuItems();

// Runs the item called `name`; an item without an operation, or an unknown name, does nothing.
void OnTrayMenuItem(Program& program, std::string_view name);

}  // namespace brindle
