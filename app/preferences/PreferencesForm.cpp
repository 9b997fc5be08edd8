/*
 * Lays out the preferences dialog: the form's size and each control's caption and place are
 * written in twips, as designed, while the form holds pixels. FindPreferences finds the loaded
 * dialog by its form name.
 */
#include "preferences/PreferencesForm.h"

namespace brindle {

namespace {

constexpr double kFormWidth = 4710;
constexpr double kFormHeight = 3615;

}  // namespace

PreferencesForm::PreferencesForm() : Form(kPreferencesFormName) {
    // Twips are divided by kTwipsPerPixel, so the size the form holds is in pixels.
    Width = kFormWidth / kTwipsPerPixel;
    Height = kFormHeight / kTwipsPerPixel;

    DesignTwips(Frame1, "Screen Size", 120, 120, 2115, 1335);
    // The order matches kScreenSizeLetters index by index, so OptScreenSize[i] stands for letter
    // i.
    const char* sizes[] = {"Large", "Small", "Medium"};
    // The buttons stand 330 twips apart, starting 300 below their frame's top. The third one sits
    // at 300 + 330 * 2 = 960.
    for (int i = 0; i < 3; ++i)
        DesignTwips(OptScreenSize[i], sizes[i], 180, 300 + 330 * i, 1815, 285);

    DesignTwips(Frame2, "Snooze Time", 2355, 120, 2235, 1665);
    const char* snoozes[] = {"Ten", "Twenty", "Thirty", "Off"};
    for (int i = 0; i < 4; ++i)
        DesignTwips(OptSnooze[i], snoozes[i], 180, 300 + 330 * i, 1935, 285);

    DesignTwips(Label1, "Screens", 120, 1860, 2115, 255);
    DesignTwips(chkGenVideo, "Auto Return To Main Video", 240, 2130, 4350, 285);
    DesignTwips(chkToDoScreen, "Show ToDo Screen", 240, 2430, 2175, 285);
    DesignTwips(chkMemoScreen, "Show Event Screen", 2415, 2430, 2175, 285);

    DesignTwips(Enter, "Enter", 120, 3000, 1095, 375);
    DesignTwips(Command1, "Cancel", 1335, 3000, 1095, 375);
    // Default and Cancel make these two the buttons that Enter and Escape press.
    Enter.Default = true;
    Command1.Cancel = true;
    DesignTwips(CloseAll, "Exit &Program", 3135, 3000, 1455, 375);
}

PreferencesForm* FindPreferences(const Forms& forms) {
    return forms.Find<PreferencesForm>(kPreferencesFormName);
}

}  // namespace brindle
