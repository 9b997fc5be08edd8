#pragma once

#include <array>
#include <string>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Forms.h"

namespace brindle {

inline constexpr const char* kPreferencesFormName = "frmPreferences";

// A frame with a caption around a group of controls; the controls inside it are placed relative
// to it, and its option buttons form one group.
struct FrameControl : Control {
    std::string Caption;
    bool operator==(const FrameControl&) const = default;
};

// frmPreferences: the window size, the snooze time, the return to the main video and the side
// screens, with "Enter", "Cancel" and "Exit Program". Designed in twips, held in pixels.
struct PreferencesForm : Form {
    PreferencesForm();

    std::string Caption = "Preferences";

    FrameControl Frame1;  // "Screen Size"
    // "Large", "Small", "Medium": the letters L, S and M.
    std::array<OptionButtonControl, 3> OptScreenSize;
    FrameControl Frame2;  // "Snooze Time"
    // "Ten", "Twenty", "Thirty", "Off": 10, 20, 30 and 0 minutes.
    std::array<OptionButtonControl, 4> OptSnooze;
    LabelControl Label1;  // "Screens"
    CheckBoxControl chkGenVideo;
    CheckBoxControl chkToDoScreen;
    CheckBoxControl chkMemoScreen;
    CommandButtonControl Enter;
    CommandButtonControl Command1;  // "Cancel"
    CommandButtonControl CloseAll;  // "Exit &Program"

    // The calendar window's size letter when the dialog opened.
    std::string LetterAtOpening;
};

inline constexpr const char* kScreenSizeLetters[] = {"L", "S", "M"};
inline constexpr int kSnoozeChoices[] = {10, 20, 30, 0};

// The loaded preferences, or null.
PreferencesForm* FindPreferences(const Forms& forms);

}  // namespace brindle
