/*
 * Decides which forms stay loaded when one window takes over, and whether the editor is showing.
 */
#include "events/Screens.h"

#include "editor/EditorForm.h"
#include "platform/Windows.h"

namespace brindle {

void CloseOtherWindows(Forms& forms, const std::string& name) {
    CloseWindowsBut(forms, name, kSideScreens);
}

// With no calendar window nothing is closed, since there is no name to keep.
void KeepOnlyCalendarWindow(Forms& forms, const Form* calendarWindow) {
    if (calendarWindow)
        CloseOtherWindows(forms, calendarWindow->Name);
}

bool EditorShown(const Forms& forms) {
    const Form* editor = forms.Find(kEditorFormName);
    return editor && editor->Visible;
}

}  // namespace brindle
