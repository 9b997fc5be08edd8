/*
 * Checks that a freshly built preferences dialog carries its form name, its title, its frame and
 * label captions, and the captions of every option button, check box and command button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preferences/PreferencesForm.h"

namespace brindle {
namespace {

TEST(PreferencesForm, TheDialogHoldsItsControlsWithTheirCaptions) {
    PreferencesForm f;
    EXPECT_EQ(f.Name, "frmPreferences");
    EXPECT_EQ(f.Caption, "Preferences");
    EXPECT_EQ(f.Frame1.Caption, "Screen Size");
    EXPECT_EQ(f.Frame2.Caption, "Snooze Time");
    EXPECT_EQ(f.Label1.Caption, "Screens");
    // One list, so that a single comparison checks both each caption and the order of the
    // screen-size options, the snooze options, the three check boxes and the three buttons.
    std::vector<std::string> captions;
    for (const auto& o : f.OptScreenSize)
        captions.push_back(o.Caption);
    for (const auto& o : f.OptSnooze)
        captions.push_back(o.Caption);
    for (const CheckBoxControl* c : {&f.chkGenVideo, &f.chkToDoScreen, &f.chkMemoScreen})
        captions.push_back(c->Caption);
    for (const CommandButtonControl* b : {&f.Enter, &f.Command1, &f.CloseAll})
        captions.push_back(b->Caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Large", "Small", "Medium", "Ten", "Twenty", "Thirty",
                                        "Off", "Auto Return To Main Video", "Show ToDo Screen",
                                        "Show Event Screen", "Enter", "Cancel", "Exit &Program"}));
}

}  // namespace
}  // namespace brindle
