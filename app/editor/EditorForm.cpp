/*
 * Builds the appointment editor from a layout designed in twips and provides the steps around it:
 * finding the loaded editor, loading a new one, the recurrence click and the switch to the main
 * video layout. The constructor only lays out the controls and sets a few start texts. LoadEditor
 * centres the form, clears the single-delete latch and fills the hour and recurrence lists, so a
 * form built any other way has empty lists. UseMainVideoLayout shifts Left and Top from the full
 * size, so it expects a form already placed by LoadEditor.
 */
#include "editor/EditorForm.h"

#include <memory>

namespace brindle {

namespace {

// The form as designed, in twips.
constexpr double kFormWidth = 9600;
constexpr double kFormHeight = 7920;
// The main video layout keeps the full width and takes under half the height; UseMainVideoLayout
// re-centres the form on these sizes.
constexpr double kMainVideoFormWidth = 9600;
constexpr double kMainVideoFormHeight = 3800;

// The default heights of the editor's labels, boxes and buttons.
void Design(LabelControl& c, const char* text, double l, double t, double w, double h = 255) {
    DesignTwips(c, text, l, t, w, h);
}
// The overloads differ only in their default height: a label gets 255 twips, a check box 285 and a
// button 375.
void Design(CheckBoxControl& c, const char* text, double l, double t, double w, double h = 285) {
    DesignTwips(c, text, l, t, w, h);
}
void Design(CommandButtonControl& c, const char* text, double l, double t, double w,
            double h = 375) {
    DesignTwips(c, text, l, t, w, h);
}

}  // namespace

// At 15 twips to a pixel, the designed 9600 by 7920 twips become 640 by 528 pixels.
EditorForm::EditorForm() : Form(kEditorFormName) {
    Width = kFormWidth / kTwipsPerPixel;
    Height = kFormHeight / kTwipsPerPixel;

    // The video controls, top left.
    PlaceTwips(Shape1, 120, 120, 4560, 2580);
    Design(Label5, "Video Controls", 240, 180, 2400);
    Design(LoadVidButton, "Load File", 240, 480, 1215);
    Design(PlayButton, "Play", 1560, 480, 975);
    Design(PauseButton, "Pause", 2640, 480, 975);
    Design(StopButton, "Stop", 3720, 480, 855);
    PlaceTwips(PositionSlider, 240, 990, 4320, 465);
    // The slider has no range until a clip is shown.
    PositionSlider.Max = 0;
    Design(StartPoint, "Start Point", 240, 1560, 1095);
    Design(VideoEndBut, "End Point", 1440, 1560, 1095);
    Design(ClearButton, "Clear Start and End Points", 2640, 1560, 1920);
    Design(chkLoop, "Loop", 240, 2100, 855);
    Design(chkFullScreen, "Full Screen", 1200, 2100, 1335);
    Design(VidAspectChk, "Video Aspect", 2640, 2100, 1455);

    // The reminder and times, top right.
    PlaceTwips(Shape3, 4800, 120, 4680, 2580);
    Design(Label9, "Reminder", 4920, 180, 2400);
    Design(VidRemChk, "Video Reminder", 4920, 540, 2400);
    Design(MemoRemchk, "Memo Reminder", 4920, 900, 2400);
    Design(AllDayChk, "All Day Appointment", 4920, 1260, 2895);
    Design(AppStartLbl, "Start", 4920, 1725, 615);
    PlaceTwips(TimeCombo, 5580, 1650, 1335, 330);
    Design(AppEndLbl, "Finish", 7080, 1725, 615);
    PlaceTwips(TimeEndCombo, 7740, 1650, 1335, 330);
    Design(chkCancelled, "Cancel Event", 4920, 2160, 2400);

    // The texts.
    PlaceTwips(Shape2, 120, 2820, 9360, 3420);
    Design(Label7, "Appointments", 240, 2880, 2400);
    Design(Label4, "Appointment Header", 240, 3180, 2400);
    PlaceTwips(HeadingTxt, 240, 3435, 9120, 330);
    Design(Label8, "Appointment Details", 240, 3840, 2400);
    PlaceTwips(BodyTxt, 240, 4095, 9120, 2025);

    // The recurrence.
    PlaceTwips(Shape4, 120, 6360, 9360, 720);
    Design(RecurrenceLbl, "Recurrence", 240, 6585, 1035);
    PlaceTwips(CmbRecurring, 1320, 6525, 1935, 330);
    Design(TimesLbl, "Number of Times", 3480, 6585, 1455);
    PlaceTwips(Text1, 4980, 6525, 735, 330);
    // A series repeats once unless the user enters another count; CountFromText reads this text
    // when the editor saves.
    Text1.Text = "1";

    // The buttons.
    Design(cmdSave, "Save", 240, 7260, 1095);
    Design(DeleteButton, "Delete Single", 1440, 7260, 1575);
    Design(DeleteAllBut, "Delete All Occurrences", 3120, 7260, 2295);
    Design(Closebutton, "Close", 8280, 7260, 1095);
    // No default button: Return belongs to the texts. Escape closes.
    Closebutton.Cancel = true;

    // Same rectangle as Shape3 but hidden; the main video layout hides Shape3 and shows this frame
    // in its place.
    PlaceTwips(shptodolist, 4800, 120, 4680, 2580);
    shptodolist.Visible = false;
    // The save reads these texts with ReadTimeOfDay, so they start as valid times rather than
    // empty.
    TimeCombo.Text = "00:00";
    TimeEndCombo.Text = "00:00";
}

EditorForm* FindEditor(const Forms& forms) {
    return forms.Find<EditorForm>(kEditorFormName);
}

void RecurringClicked(EditorForm& editor) {
    // Compares the shown text, not ListIndex, so text set from code counts too; anything but
    // exactly "Single" enables Text1.
    editor.Text1.Enabled = editor.CmbRecurring.Text != "Single";
}

EditorForm& LoadEditor(Forms& forms, Desktop& desktop) {
    // An editor that is already loaded comes back as it stands: its position, latch and lists are
    // not reset.
    if (EditorForm* loaded = FindEditor(forms))
        return *loaded;
    EditorForm& e = forms.Load(std::make_unique<EditorForm>());
    const ScreenSize screen = desktop.Screen();
    // A form larger than the screen gets a negative Top or Left.
    e.Top = (screen.Height - e.Height) / 2;
    e.Left = (screen.Width - e.Width) / 2;
    e.SingleDeleteDone = false;
    // Both lists hold 24 whole hours, "00:00" to "23:00"; hours below 10 get a leading zero, so 7
    // becomes "07:00".
    for (ComboBoxControl* times : {&e.TimeCombo, &e.TimeEndCombo}) {
        times->List.clear();
        for (int h = 0; h <= 23; ++h)
            times->List.push_back((h < 10 ? "0" : "") + std::to_string(h) + ":00");
    }
    // List, ListIndex and Text are set together because RecurringClicked reads Text; with "Single"
    // it disables Text1.
    e.CmbRecurring.List.assign(std::begin(kRecurrenceKinds), std::end(kRecurrenceKinds));
    e.CmbRecurring.ListIndex = 0;
    e.CmbRecurring.Text = kRecurrenceKinds[0];
    RecurringClicked(e);
    return e;
}

void UseMainVideoLayout(EditorForm& e) {
    // Hides the recurrence, times, reminder boxes and the appointment texts' frames and labels;
    // the video controls stay.
    for (Control* c : std::initializer_list<Control*>{
             &e.VidRemChk, &e.AllDayChk, &e.MemoRemchk, &e.CmbRecurring, &e.Text1, &e.TimesLbl,
             &e.AppStartLbl, &e.AppEndLbl, &e.TimeCombo, &e.TimeEndCombo, &e.Shape2, &e.Shape4,
             &e.RecurrenceLbl, &e.Label4, &e.Label7, &e.Label8})
        c->Visible = false;
    e.Label9.Caption = "ToDo List";
    e.HeadingTxt.Visible = false;
    PlaceTwips(e.BodyTxt, 4920, 420, 4280, 2175);
    e.BodyTxt.Visible = true;
    e.Shape3.Visible = false;
    e.DeleteButton.Caption = "Delete";
    e.DeleteAllBut.Visible = false;
    e.chkCancelled.Visible = false;
    // Smaller, about the same centre: where the full form was centred, so is this one.
    const double width = kMainVideoFormWidth / kTwipsPerPixel;
    const double height = kMainVideoFormHeight / kTwipsPerPixel;
    // Moving by half the lost size keeps the centre: going from 9600 by 7920 to 9600 by 3800 twips
    // leaves Left alone and lowers Top by 2060 twips, about 137 pixels. This must run before Width
    // and Height are overwritten.
    e.Left += (e.Width - width) / 2;
    e.Top += (e.Height - height) / 2;
    e.Height = height;
    e.Width = width;
    // The buttons move up to 2820 twips, just below the frames, which end at 2700 (120 + 2580).
    for (CommandButtonControl* b : {&e.cmdSave, &e.DeleteButton, &e.Closebutton})
        b->Top = 2820 / kTwipsPerPixel;
    e.DeleteButton.Left = 4080 / kTwipsPerPixel;
    e.Closebutton.Left = 7920 / kTwipsPerPixel;
    e.shptodolist.Visible = true;
    e.Caption = "Main Video Controls and ToDo List";
}

}  // namespace brindle
