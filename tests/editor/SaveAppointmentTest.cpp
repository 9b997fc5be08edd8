/*
 * Checks what OnEditorSave and OnEditorClose leave behind: the records in the store and in the
 * written file, the underscore markers under the month's days, the messages shown, and whether the
 * editor form stays open. The fixture's helpers set times and recurrence through the same handlers
 * that a user's clicks reach. Restart reads both files back into a cleared program, so a test sees
 * only what was written. Cases cover refused times, replacing a day, numbered series that outlast
 * a restart, the main video record, auto-return to the main clip, texts in many scripts and the
 * text size limit.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/SaveAppointment.h"
#include "events/Settings.h"
#include "store/AppointmentFile.h"
#include "store/Scrambling.h"

namespace brindle::test {
namespace {

struct SaveAppointment : EditorFixture {
    // Unticks all-day through its handler first, so that the save reads the two time texts.
    void Times(EditorForm& e, const std::string& start, const std::string& finish) {
        e.AllDayChk.Value = 0;
        OnEditorCheckBox(program, &EditorForm::AllDayChk);
        e.TimeCombo.Text = start;
        e.TimeEndCombo.Text = finish;
    }
    void Recurring(EditorForm& e, const std::string& kind, const std::string& times) {
        e.CmbRecurring.Text = kind;
        OnRecurringClick(program);
        e.Text1.Text = times;
    }
    // The program as after a restart: both files read again.
    void Restart() {
        // Store and settings are cleared before both files are read back, so only what was written
        // is seen.
        program.Store = AppointmentStore{};
        program.Settings = SettingsRecord{};
        std::string letter;
        ReadSettings(program, letter);
        LoadAppointments(program.Store, program.Settings, program.Data, program.desktop);
    }
    const AppointmentList& Records() { return program.Store.Appointments; }
    std::vector<std::string> Dates() {
        std::vector<std::string> dates;
        // Stops before the last entry, which is not a saved record: one save leaves the size at 2,
        // and Dates returns one date.
        for (std::size_t i = 0; i + 1 < Records().size(); ++i)
            dates.emplace_back(Records().EventDate(i));
        return dates;
    }
};

// An all-day save ignores the time combo and stores 00:00 to 23:59:59. Underscore is indexed by
// day − 1, so [4] is the marker for the 5th, and the file holds exactly the store's encoding.
TEST_F(SaveAppointment, AnAllDayAppointmentIsStoredMarkedAndWritten) {
    EditorForm& e = OpenDay(5);
    e.HeadingTxt.Text = "Dentist";
    e.BodyTxt.Text = "Bring the card";
    e.TimeCombo.Text = "10:00";  // not used for an all-day appointment
    OnEditorSave(program);

    EXPECT_EQ(FindEditor(program.forms), nullptr);
    EXPECT_TRUE(Window().Underscore[4].Visible);
    ASSERT_EQ(Records().size(), 2u);
    const AppointmentRecord r = Records().Get(0);
    EXPECT_EQ(r.EventDate, "5/03/2024");
    EXPECT_EQ(r.StartTime, "00:00");
    EXPECT_EQ(r.EndTime, "23:59:59");
    EXPECT_EQ(r.SeriesNumber, 0);
    EXPECT_EQ(r.Heading, EncodeText(program.Keys.TextKey, "Dentist"));
    EXPECT_EQ(r.Body, EncodeText(program.Keys.TextKey, "Bring the card"));
    EXPECT_EQ(t.folder.Read(kAppointmentFileName), Records().Encode());
    EXPECT_TRUE(Messages().empty());
}

// Times are kept as typed, not normalised: "9:00:30" keeps its single-digit hour.
TEST_F(SaveAppointment, TimesAreStoredAsTypedSecondsIncluded) {
    EditorForm& e = OpenDay(6);
    Times(e, "9:00:30", "09:00:45");
    OnEditorSave(program);
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records().Get(0).StartTime, "9:00:30");
    EXPECT_EQ(Records().Get(0).EndTime, "09:00:45");
    EXPECT_EQ(Records().Get(0).AllDay, 0);
}

// A start equal to or after the finish is refused, yet the editor closes: nothing is stored and no
// marker appears.
TEST_F(SaveAppointment, AStartNotBeforeTheFinishIsRefusedAndTheEditorCloses) {
    for (const auto& [start, finish] : {std::pair{"09:00", "09:00"}, std::pair{"10:00", "09:00"}}) {
        Messages().clear();
        EditorForm& e = OpenDay(5);
        Times(e, start, finish);
        OnEditorSave(program);
        EXPECT_EQ(Messages(), std::vector<std::string>{
                                  "Start Time of the event must be Before End Time\r\nPlease re "
                                  "enter Start and Stop Times or this event will not be saved"});
        EXPECT_EQ(FindEditor(program.forms), nullptr);
        EXPECT_EQ(Records().size(), 1u);
        EXPECT_FALSE(Window().Underscore[4].Visible);
        // Both files are written all the same.
        EXPECT_TRUE(t.folder.Exists(kAppointmentFileName));
        EXPECT_TRUE(t.folder.Exists(kSettingsFileName));
    }
}

// Unlike a wrong order, a text that reads as no time keeps the same form open. The appointment
// file is written even so.
TEST_F(SaveAppointment, ATextThatIsNoTimeKeepsTheEditorOpen) {
    EditorForm& e = OpenDay(5);
    Times(e, "9.xx", "10:00");
    OnEditorSave(program);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "Please Enter Correct Start and Finish Times or Event Entry will not be Saved."});
    EXPECT_TRUE(e.Visible);
    EXPECT_EQ(FindEditor(program.forms), &e);
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_TRUE(t.folder.Exists(kAppointmentFileName));
}

// Saving the 5th again replaces its record in place, so the dates keep their first order and the
// heading is the new one.
TEST_F(SaveAppointment, SavingADayAgainReplacesItsRecord) {
    OpenDay(5).HeadingTxt.Text = "first";
    OnEditorSave(program);
    OpenDay(6).HeadingTxt.Text = "other";
    OnEditorSave(program);
    EditorForm& e = OpenDay(5);
    EXPECT_EQ(e.HeadingTxt.Text, "first");
    e.HeadingTxt.Text = "second";
    OnEditorSave(program);
    ASSERT_EQ(Dates(), (std::vector<std::string>{"5/03/2024", "6/03/2024"}));
    EXPECT_EQ(DecodeText(program.Keys.TextKey, Records().Get(0).Heading), "second");
}

// Weekly steps 7 days from 5 March, giving 5, 12, 19 and 26, and all four take series number 1.
// After a restart, the daily pair from 1 March takes number 2 at indexes 4 and 5. Six records plus
// the last entry make 7.
TEST_F(SaveAppointment, AWeeklySeriesOfFourSharesOneNumberThatSurvivesARestart) {
    EditorForm& e = OpenDay(5);
    e.HeadingTxt.Text = "Choir";
    Recurring(e, "Weekly", "4");
    OnEditorSave(program);
    EXPECT_EQ(Dates(),
              (std::vector<std::string>{"5/03/2024", "12/03/2024", "19/03/2024", "26/03/2024"}));
    for (int day : {5, 12, 19, 26})
        EXPECT_TRUE(Window().Underscore[day - 1].Visible) << day;
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Records().Get(i).SeriesNumber, 1);

    // Another series gets the next number, after a restart too.
    Restart();
    EXPECT_EQ(program.Settings.LastSeriesNumber, 1);
    EditorForm& again = OpenDay(1);
    Recurring(again, "Daily", "2");
    OnEditorSave(program);
    EXPECT_EQ(Records().Get(4).SeriesNumber, 2);
    EXPECT_EQ(Records().Get(5).EventDate, "2/03/2024");
    Restart();
    EXPECT_EQ(program.Settings.LastSeriesNumber, 2);
    EXPECT_EQ(Records().size(), 7u);
}

// Daily 3 from the 5th stores 5, 6 and 7 March in series 1. Saving the 6th with its combo at
// "Single" sets its number to 0 and leaves the other two in the series.
TEST_F(SaveAppointment, AnOccurrenceSavedAsSingleLeavesItsSeries) {
    EditorForm& e = OpenDay(5);
    Recurring(e, "Daily", "3");
    OnEditorSave(program);
    OpenDay(6);  // shows "Single", whatever its series
    OnEditorSave(program);
    EXPECT_EQ(Records().Get(0).SeriesNumber, 1);
    EXPECT_EQ(Records().Get(1).SeriesNumber, 0);
    EXPECT_EQ(Records().Get(2).SeriesNumber, 1);
}

// A daily series of 5 from 30 December 9999 has room for only two days. Those two stay stored and
// written, the times message is shown and the editor stays open.
TEST_F(SaveAppointment, ASeriesPastTheCalendarKeepsWhatWasStoredAndSaysSo) {
    program.Month.ShownYear = 9999;
    program.Month.ShownMonth = 12;
    EditorForm& e = OpenDay(30);
    Recurring(e, "Daily", "5");
    OnEditorSave(program);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "Please Enter Correct Start and Finish Times or Event Entry will not be Saved."});
    EXPECT_EQ(Dates(), (std::vector<std::string>{"30/12/9999", "31/12/9999"}));
    // The editor stays open, and the month shows what was stored.
    EXPECT_TRUE(Editor().Visible);
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(Window().Underscore[day - 1].Visible, day >= 30) << day;
    // Written by the save that follows.
    Restart();
    EXPECT_EQ(Dates(), (std::vector<std::string>{"30/12/9999", "31/12/9999"}));
}

// The main layout stores its record as 00/00/00, all day with a video reminder, and no day of the
// month gets a marker.
TEST_F(SaveAppointment, TheMainVideoRecordIsStoredWithoutMarker) {
    OpenMainVideoEditor(program, 2);
    Editor().BodyTxt.Text = "todo";
    OnEditorSave(program);
    ASSERT_EQ(Dates(), std::vector<std::string>{"00/00/00"});
    for (const Control& marker : Window().Underscore)
        EXPECT_FALSE(marker.Visible);
    EXPECT_EQ(Records().Get(0).AllDay, 1);
    EXPECT_EQ(Records().Get(0).VideoReminder, 1);
}

// With AutoReturn 1, a save reloads the main clip and makes its record the working one, and a
// close reloads the clip too. With AutoReturn 0, a close does not reload it.
TEST_F(SaveAppointment, WithAutoReturnTheMainVideoComesBackAfterSaveAndClose) {
    t.desktop.Files.insert("/clips/main.mpg");
    Store({.AllDay = 1, .EventDate = kMainVideoDate}, "", "/clips/main.mpg");
    program.Settings.AutoReturn = 1;
    OpenDay(5);
    EXPECT_NE(player.FileName(), "/clips/main.mpg");
    OnEditorSave(program);
    EXPECT_EQ(player.FileName(), "/clips/main.mpg");
    EXPECT_EQ(Working().EventDate, kMainVideoDate);

    OpenDay(7);
    OnEditorClose(program);
    EXPECT_EQ(player.FileName(), "/clips/main.mpg");

    program.Settings.AutoReturn = 0;
    OpenDay(8);
    OnEditorClose(program);
    EXPECT_NE(player.FileName(), "/clips/main.mpg");
}

// A refused save leaves the editor as the user left it; the main video comes back only once the
// editor has closed.
TEST_F(SaveAppointment, WithAutoReturnARefusedSaveKeepsTheEditorAsTheUserLeftIt) {
    t.desktop.Files.insert("/clips/main.mpg");
    Store({.AllDay = 1, .EventDate = kMainVideoDate}, "", "/clips/main.mpg");
    const AppointmentRecord main = Records().Get(0);
    program.Settings.AutoReturn = 1;
    EditorForm& e = OpenDay(5);
    e.HeadingTxt.Text = "Dentist";
    e.BodyTxt.Text = "Bring the card";
    // An unreadable time makes the save refuse. The form keeps every typed value, the working
    // record stays on the 5th and the main clip is not loaded.
    Times(e, "9.xx", "10:00");
    OnEditorSave(program);

    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "Please Enter Correct Start and Finish Times or Event Entry will not be Saved."});
    ASSERT_EQ(FindEditor(program.forms), &e);
    EXPECT_EQ(e.HeadingTxt.Text, "Dentist");
    EXPECT_EQ(e.BodyTxt.Text, "Bring the card");
    EXPECT_EQ(e.TimeCombo.Text, "9.xx");
    EXPECT_EQ(e.AllDayChk.Value, 0);
    EXPECT_EQ(Working().EventDate, "5/03/2024");
    EXPECT_NE(player.FileName(), "/clips/main.mpg");

    // Once the time is readable the save succeeds. The main record stays first and unchanged, the
    // new one follows with no video file, and a restart reads both back.
    e.TimeCombo.Text = "09:00";
    OnEditorSave(program);
    const EditorForm* after = FindEditor(program.forms);  // touched hidden by the return
    EXPECT_TRUE(after == nullptr || !after->Visible);
    EXPECT_EQ(player.FileName(), "/clips/main.mpg");
    ASSERT_EQ(Dates(), (std::vector<std::string>{kMainVideoDate, "5/03/2024"}));
    EXPECT_EQ(Records().Get(0), main);
    const AppointmentRecord r = Records().Get(1);
    EXPECT_EQ(DecodeText(program.Keys.TextKey, r.Heading), "Dentist");
    EXPECT_EQ(DecodeText(program.Keys.TextKey, r.Body), "Bring the card");
    EXPECT_EQ(r.StartTime, "09:00");
    EXPECT_EQ(r.EndTime, "10:00");
    EXPECT_EQ(r.VideoFile, "");
    Restart();
    EXPECT_EQ(Dates(), (std::vector<std::string>{kMainVideoDate, "5/03/2024"}));
}

TEST_F(SaveAppointment, TextsOfAnyScriptSurviveSaveRestartAndReopen) {
    std::string longText;
    // Builds 10000 letters cycling a to z, for the rows that need a long text.
    for (int i = 0; i < 10000; ++i)
        longText += static_cast<char>('a' + i % 26);
    const std::string texts[][2] = {
        {"Café déjà vu – naïve", "Ελληνικά κείμενα\r\nδεύτερη γραμμή"},
        {"会议 会議 회의", "第一行\n第二行\n\n🎉 emoji 👍🏽 family 👨‍👩‍👧"},
        {"<b>not bold</b> &amp;", longText},
        {longText, "tabs\tand\nlines\n"},
    };
    int day = 1;
    for (const auto& [heading, body] : texts) {
        EditorForm& e = OpenDay(day++);
        e.HeadingTxt.Text = heading;
        e.BodyTxt.Text = body;
        OnEditorSave(program);
    }
    ASSERT_TRUE(Messages().empty());
    Restart();
    day = 1;
    for (const auto& [heading, body] : texts) {
        EditorForm& e = OpenDay(day++);
        EXPECT_EQ(e.HeadingTxt.Text, heading);
        EXPECT_EQ(e.BodyTxt.Text, body);
        // Stored as the scrambled UTF-8 bytes: two hex digits per byte.
        EXPECT_EQ(Working().Heading, EncodeText(program.Keys.TextKey, heading));
        // A plain ASCII text of 10000 letters is 10000 bytes and so 20000 hex digits, while "é"
        // alone is two UTF-8 bytes and so four digits.
        EXPECT_EQ(Working().Body.size(), 2 * body.size());
        OnEditorClose(program);
    }
}

TEST_F(SaveAppointment, ATextTooLongForTheFileIsRefusedWithItsOwnMessage) {
    EditorForm& e = OpenDay(5);
    // One byte over kMaxStoredTextBytes is refused with a message naming 32767 bytes, and the form
    // stays open. One byte fewer is stored, so the limit itself is allowed.
    e.BodyTxt.Text = std::string(kMaxStoredTextBytes + 1, 'x');
    OnEditorSave(program);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("32767 bytes"), std::string::npos);
    EXPECT_TRUE(e.Visible);
    EXPECT_EQ(Records().size(), 1u);
    e.BodyTxt.Text.pop_back();
    OnEditorSave(program);
    EXPECT_EQ(Records().size(), 2u);
}

// Closing after edits neither adds a record nor creates the appointment file.
TEST_F(SaveAppointment, ClosingStoresNothing) {
    EditorForm& e = OpenDay(5);
    e.HeadingTxt.Text = "never";
    OnEditorClose(program);
    EXPECT_EQ(FindEditor(program.forms), nullptr);
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_FALSE(t.folder.Exists(kAppointmentFileName));
}

}  // namespace
}  // namespace brindle::test
