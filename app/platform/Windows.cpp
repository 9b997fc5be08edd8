#include "platform/Windows.h"

namespace brindle {

void CloseOtherWindows(Forms& forms, const std::string& name) {
    for (const std::string& other : forms.LoadedNames()) {
        if (other != name && other != kToDoFormName && other != kEventFormName)
            forms.Unload(other);
    }
}

void CloseAllOtherWindows(Forms& forms, const std::string& name) {
    for (const std::string& other : forms.LoadedNames()) {
        if (other != name)
            forms.Unload(other);
    }
}

void KeepOnlyCalendarWindow(Forms& forms, const Form* calendarWindow) {
    if (calendarWindow)
        CloseOtherWindows(forms, calendarWindow->Name);
}

std::string CurrentSizeLetter(const Form* calendarWindow) {
    if (!calendarWindow)
        return {};
    const std::string& name = calendarWindow->Name;
    if (name == "LargeForm")
        return "L";
    if (name == "MediumForm")
        return "M";
    if (name == "SmallForm")
        return "S";
    return {};
}

}  // namespace brindle
