/*
 * Drives the editor's opening handlers on the EditorFixture window showing March 2024:
 * double-clicking a day with or without a stored record, the right-click main video layout, and
 * loading the main video from outside the editor. Each test checks the form's controls, the fields
 * the handlers write into Working(), the file the fake player was given and the messages left on
 * the fake desktop. Failing clips run as a table over both layouts, and each opening is followed
 * by a save that must leave the stored records as they were. The last tests fire the change and
 * click handlers for Text1, the recurrence combo and the check boxes.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "store/Scrambling.h"

namespace brindle::test {
namespace {

using OpenEditor = EditorFixture;

// For a day with no stored record, the handler sets both dates and fills Working() as a new
// all-day record. It shows the form modal and disables the time combos while all-day is ticked.
TEST_F(OpenEditor, ADayWithoutRecordOpensANewAllDaySingleAppointment) {
    Working().ClipEnd = 7;  // kept by the reset
    EditorForm& e = OpenDay(5);
    EXPECT_EQ(program.Editor.SelectedDate, "5/03/2024");
    EXPECT_EQ(program.Editor.EditorOpenedDate, "5/03/2024");
    EXPECT_EQ(e.Caption, "Tuesday, March 05, 2024");
    EXPECT_TRUE(e.Visible);
    EXPECT_TRUE(e.Modal);
    EXPECT_EQ(e.HelpContextID, 4);
    EXPECT_EQ(e.AllDayChk.Value, 1);
    EXPECT_EQ(e.VidRemChk.Value, 1);
    EXPECT_EQ(e.MemoRemchk.Value, 0);
    EXPECT_EQ(e.TimeCombo.Text, "00:00");
    EXPECT_EQ(e.TimeEndCombo.Text, "00:00");
    EXPECT_FALSE(e.TimeCombo.Enabled);
    EXPECT_FALSE(e.TimeEndCombo.Enabled);
    EXPECT_EQ(e.CmbRecurring.Text, "Single");
    EXPECT_FALSE(e.Text1.Enabled);
    EXPECT_EQ(e.Text1.Text, "1");
    EXPECT_FALSE(e.chkFullScreen.Visible);
    // One list entry per whole hour, from "00:00" to "23:00".
    ASSERT_EQ(e.TimeCombo.List.size(), 24u);
    EXPECT_EQ(e.TimeCombo.List[9], "09:00");
    EXPECT_EQ(e.TimeEndCombo.List[23], "23:00");
    // Centred on the 1280 x 1024 screen: 640 x 528 pixels.
    EXPECT_EQ(e.Left, 320);
    EXPECT_EQ(e.Top, 248);

    const AppointmentRecord& w = Working();
    EXPECT_EQ(w.EventDate, "5/03/2024");
    EXPECT_EQ(w.StartTime, "00:00");
    // The working end is 23:59 here, while a saved all-day record holds 23:59:59.
    EXPECT_EQ(w.EndTime, "23:59");
    EXPECT_EQ(w.AllDay, 1);
    EXPECT_EQ(w.VideoReminder, 1);
    EXPECT_EQ(w.ClipEnd, 7);
    // With no clip to show, the player is given space.jpg from the program folder.
    EXPECT_EQ(player.FileName(), (program.ProgramFolder / "space.jpg").string());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(OpenEditor, ADayWithARecordShowsItAndSaysWhetherItRecurs) {
    t.desktop.Files.insert("/clips/a.mpg");
    // Two records are stored. The first is 7 March, outside any series (SeriesNumber 0), with a
    // clip from 2.4 to 9.6 s. The second is a copy for 8 March in series 3 with no video. The fake
    // player reports a duration of 20 s.
    AppointmentRecord r{.ClipStart = 2.4f,
                        .ClipEnd = 9.6f,
                        .LoopVideo = 1,
                        .StartTime = "09:00",
                        .EndTime = "10:30",
                        .AllDay = 0,
                        .VideoReminder = 0,
                        .MemoReminder = 1,
                        .EventDate = "7/03/2024",
                        .Cancelled = 1,
                        .SeriesNumber = 0};
    Store(r, "Dentist <b>not bold</b>", "/clips/a.mpg");
    r.EventDate = "8/03/2024";
    r.SeriesNumber = 3;
    Store(r, "Series");
    player.DurationValue = 20;

    EditorForm& e = OpenDay(7);
    // The caption adds a run of spaces and then "Single Event" or "Recurring Event", taken from
    // the stored SeriesNumber, while the recurrence combo always starts at "Single".
    EXPECT_EQ(e.Caption, "Thursday, March 07, 2024                    Single Event");
    EXPECT_EQ(e.HeadingTxt.Text, "Dentist <b>not bold</b>");
    EXPECT_EQ(e.TimeCombo.Text, "09:00");
    EXPECT_EQ(e.TimeEndCombo.Text, "10:30");
    EXPECT_TRUE(e.TimeCombo.Enabled);
    EXPECT_EQ(e.AllDayChk.Value, 0);
    EXPECT_EQ(e.VidRemChk.Value, 0);
    EXPECT_EQ(e.MemoRemchk.Value, 1);
    EXPECT_EQ(e.chkCancelled.Value, 1);
    EXPECT_EQ(e.chkLoop.Value, 1);
    EXPECT_EQ(player.FileName(), "/clips/a.mpg");
    EXPECT_EQ(e.PositionSlider.Max, 20);
    // The slider works in whole seconds: 2.4 gives 2, and the selection length 9.6 − 2.4 = 7.2
    // gives 7, while the player itself is placed at the exact 2.4.
    EXPECT_EQ(e.PositionSlider.Value, 2);
    EXPECT_EQ(e.PositionSlider.SelStart, 2);
    EXPECT_EQ(e.PositionSlider.SelLength, 7);  // 7.2 rounded
    EXPECT_FLOAT_EQ(player.Position, 2.4f);
    EXPECT_EQ(e.CmbRecurring.Text, "Single");  // whatever series it belongs to
    EXPECT_TRUE(Messages().empty());

    // Closing removes the form, so the next OpenDay builds a fresh one from the 8 March record.
    OnEditorClose(program);
    EXPECT_EQ(FindEditor(program.forms), nullptr);
    EditorForm& next = OpenDay(8);
    EXPECT_EQ(next.Caption, "Friday, March 08, 2024                    Recurring Event");
    EXPECT_EQ(next.CmbRecurring.Text, "Single");
    // A record without a video file shows an empty player and is no failure.
    EXPECT_EQ(player.FileName(), "");
    EXPECT_TRUE(Messages().empty());
}

// A clip running from 0 to the full 12.3 s duration: the slider maximum rounds to 12, and covering
// the whole file counts as no selection, so SelLength stays 0.
TEST_F(OpenEditor, AWholeFileClipShowsNoSelection) {
    t.desktop.Files.insert("/clips/a.mpg");
    player.DurationValue = 12.3;
    Store({.ClipStart = 0, .ClipEnd = 12.3f, .AllDay = 1, .EventDate = "9/03/2024"}, "",
          "/clips/a.mpg");
    EditorForm& e = OpenDay(9);
    EXPECT_EQ(e.PositionSlider.Max, 12);
    EXPECT_EQ(e.PositionSlider.SelLength, 0);
}

// However the clip fails (gone though the player took its name, refused by the player as missing,
// or refused as unplayable), the user is told and the player emptied, while the record is shown
// whole in either layout, so that a Save keeps it.
TEST_F(OpenEditor, AFailingClipIsReportedAndTheRecordIsStillShownAndSavedWhole) {
    const std::string clip = "/clips/gone.mpg";
    // The clip path is stored scrambled with the path key, as the editor writes it.
    const std::string gone = EncodeText(program.Keys.PathKey, clip);
    const AppointmentRecord day{.VideoFile = gone,
                                .ClipStart = 2,
                                .ClipEnd = 5,
                                .StartTime = "09:00",
                                .EndTime = "10:00",
                                .AllDay = 0,
                                .VideoReminder = 0,
                                .MemoReminder = 1,
                                .EventDate = "7/03/2024",
                                .Cancelled = 1,
                                .Heading = EncodeText(program.Keys.TextKey, "Kept heading"),
                                .Body = EncodeText(program.Keys.TextKey, "Kept body")};
    // As a save of the main video layout leaves it.
    AppointmentRecord main{.VideoFile = gone,
                           .StartTime = "00:00",
                           .EndTime = "23:59:59",
                           .AllDay = 1,
                           .VideoReminder = 1};
    main.EventDate = kMainVideoDate;
    main.Body = EncodeText(program.Keys.TextKey, "buy milk");
    // A file that is there but cannot be played is told as such, with the player's reason.
    struct Row {
        const char* what;
        bool playerRefusesMissing;
        bool unplayable;
        std::string message;
    };
    // Pointing player.Existing at the desktop files makes the fake player refuse any name not
    // among them. Setting Unplayable makes LoadingPlayer throw PlayerError, whose text follows the
    // unplayable message after a newline.
    for (const Row& row :
         {Row{"gone, the player took the name", false, false, kVideoMissingMessage},
          Row{"missing, refused by the player", true, false, kVideoMissingMessage},
          Row{"there, refused as unplayable", false, true,
              std::string(kVideoUnplayableMessage) + "\ncannot play " + clip}}) {
        for (const bool mainLayout : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (mainLayout ? ", main video" : ", day"));
            // Each pass rebuilds the store as the day record, the main record and an empty record
            // after them, with a count of 2, so all six passes start from the same data.
            program.Store.Appointments.resize(0);
            program.Store.Appointments.push_back(day);
            program.Store.Appointments.push_back(main);
            program.Store.Appointments.push_back(AppointmentRecord{});
            program.Settings.AppointmentCount = 2;
            player.Existing = row.playerRefusesMissing ? &t.desktop.Files : nullptr;
            player.Unplayable = row.unplayable ? clip : "";
            // Only the unplayable row puts the clip among the desktop files.
            t.desktop.Files =
                row.unplayable ? std::set<std::string>{clip} : std::set<std::string>{};
            Messages().clear();

            if (mainLayout)
                OpenMainVideoEditor(program, 2);
            else
                OpenDay(7);
            EditorForm& e = Editor();
            EXPECT_EQ(Messages(), std::vector<std::string>{row.message});
            // In every row the player ends with no file name, and the form is still shown.
            EXPECT_EQ(player.FileName(), "");
            EXPECT_TRUE(e.Visible);
            if (mainLayout) {
                EXPECT_EQ(e.BodyTxt.Text, "buy milk");
                EXPECT_EQ(e.AllDayChk.Value, 1);
            } else {
                EXPECT_EQ(e.HeadingTxt.Text, "Kept heading");
                EXPECT_EQ(e.BodyTxt.Text, "Kept body");
                EXPECT_EQ(e.chkCancelled.Value, 1);
                EXPECT_EQ(e.MemoRemchk.Value, 1);
                EXPECT_EQ(e.VidRemChk.Value, 0);
                EXPECT_EQ(e.AllDayChk.Value, 0);
                EXPECT_EQ(e.TimeCombo.Text, "09:00");
                EXPECT_EQ(e.TimeEndCombo.Text, "10:00");
                EXPECT_EQ(e.PositionSlider.SelStart, 2);
            }

            OnEditorSave(program);
            EXPECT_EQ(FindEditor(program.forms), nullptr);
            const AppointmentList& records = program.Store.Appointments;
            ASSERT_EQ(records.size(), 3u);
            // Both layouts end with the day record at 0 and the main record at 1, each equal to
            // what it was before, including the failing clip's scrambled path. Each conditional
            // pair reaches that same result from the other side.
            EXPECT_EQ(records.Get(mainLayout ? 1 : 0), mainLayout ? main : day);
            EXPECT_EQ(records.Get(mainLayout ? 0 : 1), mainLayout ? day : main);
        }
    }
}

// LoadMainVideo, called while no editor is loaded, creates one hidden and makes the main video
// record the working one.
TEST_F(OpenEditor, TouchedFromOutsideTheEditorIsCreatedHidden) {
    Store({.EventDate = kMainVideoDate}, "", "");
    ASSERT_EQ(FindEditor(program.forms), nullptr);
    LoadMainVideo(program);
    EditorForm* e = FindEditor(program.forms);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->Visible);
    EXPECT_EQ(Working().EventDate, kMainVideoDate);

    // The next opening makes a new editor, shown.
    EditorForm& opened = OpenDay(3);
    EXPECT_TRUE(opened.Visible);
    // Only two forms are loaded, so opening the day did not add a second editor beside the hidden
    // one.
    EXPECT_EQ(program.forms.LoadedNames(), (std::vector<std::string>{"LargeForm", "VideoForm"}));
}

TEST_F(OpenEditor, RightClickOnThePlayerOpensTheMainVideoLayout) {
    // Store scrambles only the heading and the video, so the multi-line body is scrambled here and
    // written into record 0 separately.
    Store({.AllDay = 1, .EventDate = kMainVideoDate, .Body = ""}, "", "");
    {
        AppointmentRecord r = program.Store.Appointments.Get(0);
        r.Body = EncodeText(program.Keys.TextKey, "buy milk\nfix bike");
        program.Store.Appointments.Set(0, r);
    }
    // An argument of 1 opens nothing, while 2 opens the main video layout.
    OpenMainVideoEditor(program, 1);
    EXPECT_EQ(FindEditor(program.forms), nullptr);

    OpenMainVideoEditor(program, 2);
    EditorForm& e = Editor();
    EXPECT_TRUE(e.Visible);
    EXPECT_TRUE(e.Modal);
    EXPECT_EQ(e.Caption, "Main Video Controls and ToDo List");
    // The main layout selects "00/00/00", the date the main video record is stored under, and
    // shows its body as the to-do list.
    EXPECT_EQ(program.Editor.SelectedDate, "00/00/00");
    EXPECT_EQ(e.BodyTxt.Text, "buy milk\nfix bike");
    EXPECT_EQ(e.Label9.Caption, "ToDo List");
    EXPECT_EQ(e.DeleteButton.Caption, "Delete");
    for (const Control* hidden :
         {static_cast<const Control*>(&e.HeadingTxt), static_cast<const Control*>(&e.TimeCombo),
          static_cast<const Control*>(&e.CmbRecurring), static_cast<const Control*>(&e.Text1),
          static_cast<const Control*>(&e.DeleteAllBut),
          static_cast<const Control*>(&e.chkCancelled), static_cast<const Control*>(&e.AllDayChk),
          static_cast<const Control*>(&e.Shape3)})
        EXPECT_FALSE(hidden->Visible);
    EXPECT_TRUE(e.chkFullScreen.Visible);
    EXPECT_TRUE(e.shptodolist.Visible);
    // Layout values are checked as pixels times 15: the form is 9600 / 15 = 640 pixels wide and
    // 3800 / 15 ≈ 253.3 high.
    EXPECT_DOUBLE_EQ(e.BodyTxt.Left * 15, 4920);
    EXPECT_DOUBLE_EQ(e.BodyTxt.Top * 15, 420);
    EXPECT_DOUBLE_EQ(e.BodyTxt.Width * 15, 4280);
    EXPECT_DOUBLE_EQ(e.BodyTxt.Height * 15, 2175);
    EXPECT_DOUBLE_EQ(e.Width * 15, 9600);
    EXPECT_DOUBLE_EQ(e.Height * 15, 3800);
    // Shrunk, and centred again on the screen.
    const ScreenSize screen = t.desktop.ScreenSizeValue;
    // Centring is checked through the form's middle: with the 640-pixel width on a 1280-pixel
    // screen, Left is (1280 − 640) / 2 = 320.
    EXPECT_DOUBLE_EQ(e.Left + e.Width / 2, screen.Width / 2.0);
    EXPECT_DOUBLE_EQ(e.Top + e.Height / 2, screen.Height / 2.0);
    EXPECT_DOUBLE_EQ(e.Closebutton.Left * 15, 7920);
    EXPECT_DOUBLE_EQ(e.cmdSave.Top * 15, 2820);
}

// A playing full-screen clip blocks the main layout. Once playback stops, the call without an
// argument opens it.
TEST_F(OpenEditor, NoMainVideoEditorWhileAFullScreenClipPlays) {
    Working().FullScreen = 1;
    program.Player.PlayerPlaying = true;
    OpenMainVideoEditor(program, 2);
    EXPECT_EQ(FindEditor(program.forms), nullptr);
    program.Player.PlayerPlaying = false;
    OpenMainVideoEditor(program);
    EXPECT_NE(FindEditor(program.forms), nullptr);
}

TEST_F(OpenEditor, Text1AnswersEveryChangeThatLeavesNoNumber) {
    EditorForm& e = OpenDay(5);
    // Eight edits, with empty texts and letters among them, raise exactly two messages in all. The
    // last text stays as typed.
    for (const char* text : {"1", "12", "", "1", "1a", "1ab", "", "99"}) {
        e.Text1.Text = text;
        OnText1Change(program);
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Please Enter a Number Between 1 and 99",
                                                    "Please Enter a Number Between 1 and 99"}));
    EXPECT_EQ(e.Text1.Text, "99");
}

TEST_F(OpenEditor, RecurrenceKindEnablesTheNumberOfTimes) {
    EditorForm& e = OpenDay(5);
    e.CmbRecurring.ListIndex = 2;
    e.CmbRecurring.Text = "Weekly";
    // Any kind but "Single" enables the number of times, and switching back to "Single" disables
    // it.
    OnRecurringClick(program);
    EXPECT_TRUE(e.Text1.Enabled);
    e.CmbRecurring.Text = "Single";
    OnRecurringClick(program);
    EXPECT_FALSE(e.Text1.Enabled);
}

TEST_F(OpenEditor, CheckBoxesWriteTheirFieldsAndSettingFromCodeClicksOnlyOnChange) {
    EditorForm& e = OpenDay(5);
    e.AllDayChk.Value = 0;
    // Unticking all-day writes 0 and enables both time combos. Ticking it again writes 1 but does
    // not disable them.
    OnEditorCheckBox(program, &EditorForm::AllDayChk);
    EXPECT_EQ(Working().AllDay, 0);
    EXPECT_TRUE(e.TimeCombo.Enabled);
    EXPECT_TRUE(e.TimeEndCombo.Enabled);
    e.AllDayChk.Value = 1;
    OnEditorCheckBox(program, &EditorForm::AllDayChk);
    EXPECT_EQ(Working().AllDay, 1);
    EXPECT_TRUE(e.TimeCombo.Enabled);  // ticking does not disable them

    e.MemoRemchk.Value = 1;
    OnEditorCheckBox(program, &EditorForm::MemoRemchk);
    e.chkCancelled.Value = 1;
    OnEditorCheckBox(program, &EditorForm::chkCancelled);
    e.chkFullScreen.Value = 1;
    OnEditorCheckBox(program, &EditorForm::chkFullScreen);
    EXPECT_EQ(Working().MemoReminder, 1);
    EXPECT_EQ(Working().Cancelled, 1);
    EXPECT_EQ(Working().FullScreen, 1);

    // From code: the aspect box places the player when it changes, not when it stays.
    SetCheckBox(EditView(), e.VidAspectChk, 1);
    EXPECT_EQ(Working().VideoAspect, 1);
    EXPECT_TRUE(player.AspectRatio());
    Working().VideoAspect = 0;
    SetCheckBox(EditView(), e.VidAspectChk, 1);
    EXPECT_EQ(Working().VideoAspect, 0);
}

}  // namespace
}  // namespace brindle::test
