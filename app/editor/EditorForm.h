#pragma once

#include <string>

#include "editor/EditorControls.h"
#include "editor/FileDialog.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/Form.h"
#include "platform/Forms.h"
#include "playback/EditorVideoControls.h"

namespace brindle {

inline constexpr const char* kEditorFormName = "VideoForm";

// The editor's controls that follow the player, for the player's side (the editor's own names
// for them are data members, so the form answers through these two).
class EditorFollowsPlayer : public EditorVideoControls {
  public:
    CheckBoxControl& FullScreenCheck() override { return FullScreenBox(); }
    SliderControl& PositionSlider() override { return Slider(); }

  private:
    virtual CheckBoxControl& FullScreenBox() = 0;
    virtual SliderControl& Slider() = 0;
};

// VideoForm, the appointment editor: the appointment's texts, times, reminders and recurrence,
// and the video controls that pick and mark its clip. Positions are designed in twips and held,
// like every control model, in pixels (15 twips to a pixel).
struct EditorForm : Form, EditorFollowsPlayer {
    EditorForm();

    std::string Caption;

    // Appointment
    TextBoxControl HeadingTxt;
    TextBoxControl BodyTxt;  // several lines
    ComboBoxControl TimeCombo;
    ComboBoxControl TimeEndCombo;
    CheckBoxControl AllDayChk;
    CheckBoxControl VidRemChk;
    CheckBoxControl MemoRemchk;
    CheckBoxControl chkCancelled;
    ComboBoxControl CmbRecurring;
    TextBoxControl Text1;
    CommandButtonControl cmdSave;
    CommandButtonControl DeleteButton;
    CommandButtonControl DeleteAllBut;
    CommandButtonControl Closebutton;

    // Video controls
    CommandButtonControl LoadVidButton;
    CommandButtonControl PlayButton;
    CommandButtonControl PauseButton;
    CommandButtonControl StopButton;
    CommandButtonControl StartPoint;
    CommandButtonControl VideoEndBut;
    CommandButtonControl ClearButton;
    RangeSliderControl PositionSlider;
    CheckBoxControl chkLoop;
    CheckBoxControl chkFullScreen;
    CheckBoxControl VidAspectChk;

    // Labels and frames
    LabelControl Label4;       // "Appointment Header"
    LabelControl Label5;       // "Video Controls"
    LabelControl Label7;       // "Appointments"
    LabelControl Label8;       // "Appointment Details"
    LabelControl Label9;       // "Reminder", "ToDo List" in the main video layout
    LabelControl AppStartLbl;  // "Start"
    LabelControl AppEndLbl;    // "Finish"
    LabelControl RecurrenceLbl;
    LabelControl TimesLbl;  // "Number of Times"
    ShapeControl Shape1, Shape2, Shape3, Shape4, shptodolist;

    // The file-open dialog; set by the platform when the window is realised.
    FileDialog* CommonDiaVideo = nullptr;
    // The single-delete latch: set once a single delete has run in this opening.
    bool SingleDeleteDone = false;
    int HelpContextID = 0;

  private:
    CheckBoxControl& FullScreenBox() override { return chkFullScreen; }
    SliderControl& Slider() override { return PositionSlider; }
};

inline constexpr const char* kRecurrenceKinds[] = {"Single",        "Daily",   "Weekly",
                                                   "Every 2 Weeks", "Monthly", "Yearly"};

// The loaded editor, or null.
EditorForm* FindEditor(const Forms& forms);
// The loaded editor; when there is none, a new one is loaded, hidden, and its load steps run:
// centred on the screen, the latch cleared, the hour lists filled, "Single" chosen and Text1
// disabled.
EditorForm& LoadEditor(Forms& forms, Desktop& desktop);

// CmbRecurring's click: Text1 is enabled for every kind but "Single".
void RecurringClicked(EditorForm& editor);

// Switches the editor to the main video layout: the video controls and the ToDo list only.
void UseMainVideoLayout(EditorForm& editor);

}  // namespace brindle
