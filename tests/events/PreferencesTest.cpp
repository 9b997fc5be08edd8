/*
 * Checks the preferences dialog from opening to its three ways out. Each test starts the program
 * on a settings record written to VOD.amc, opens the dialog through the calendar's preferences
 * picture, drives its option buttons and check boxes through the event handlers, then leaves by
 * Cancel, Enter or Exit. The checks cover what the dialog shows on load, which settings change in
 * memory at once and which reach the file only on a save, and how Enter replaces the calendar
 * window when the size option differs from the stored one. Tests that loop over rows build a fresh
 * TestProgram per row and collect its forms before the next row.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "calendar/CalendarCommands.h"
#include "calendar/CalendarForm.h"
#include "events/Preferences.h"
#include "events/Settings.h"
#include "events/Startup.h"
#include "fakes/CalendarFixture.h"
#include "preferences/PreferencesForm.h"
#include "reminders/InfoScreens.h"
#include "store/AppointmentFile.h"
#include "store/DateText.h"
#include "store/SettingsFile.h"

namespace brindle {
namespace {

// Every test runs with the clock on 14 June 2025, so today's month is June and day 14 is the cell
// the indicator marks.
struct Preferences : test::CalendarFixture {
    void SetUp() override { t.clock.Set(2025, 6, 14); }

    // Starts the program on the stored settings and opens the preferences.
    PreferencesForm& StartAndOpen(const SettingsRecord& settings) {
        // The file is written before RunStartup, because start-up reads it to choose the window.
        t.folder.Write("VOD.amc", EncodeSettings(settings));
        RunStartup(program);
        return OpenPreferences();
    }
    // A missing dialog is reported as a failure; the dialog only opens when a calendar window
    // exists.
    PreferencesForm& OpenPreferences() {
        OnPreferencesPictureClick(program);
        PreferencesForm* prefs = FindPreferences(program.forms);
        EXPECT_NE(prefs, nullptr);
        return *prefs;
    }
    // Decodes what VOD.amc holds now into a default record, so any field the file lacks keeps the
    // record's default.
    SettingsRecord Stored() {
        SettingsRecord r;
        DecodeSettings(t.folder.Read("VOD.amc"), r);
        return r;
    }
    // Collects the fixture program's forms after each test, as the row loops do for their own
    // programs.
    void TearDown() override { program.forms.Collect(); }
};

TEST_F(Preferences, LoadShowsTheSettingsCentredOverTheWindowAndChangesNothing) {
    // sizeOption numbers the size buttons L, S, M as 0, 1, 2; snoozeOption numbers 10, 20, 30 and
    // 0 minutes as 0 to 3, so the 15-minute row sets no snooze button.
    struct Row {
        const char* letter;
        int snooze;
        int autoReturn;
        int sizeOption;
        int snoozeOption;  // -1: none
    };
    const Row rows[] = {
        {"L", 10, 0, 0, 0}, {"S", 20, 1, 1, 1},  {"M", 30, 1, 2, 2},
        {"L", 0, 0, 0, 3},  {"M", 15, 0, 2, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.letter << " " << row.snooze);
        test::TestProgram p;
        p.clock.Set(2025, 6, 14);
        // The record's fields run size letter, a count, last series number, auto-return flag and
        // snooze minutes; only the letter, flag and minutes are checked here.
        const SettingsRecord settings{row.letter, 0, 7, static_cast<std::int16_t>(row.autoReturn),
                                      static_cast<std::int16_t>(row.snooze)};
        p.folder.Write("VOD.amc", EncodeSettings(settings));
        RunStartup(p.program);
        // Snapshots of memory and file show that opening the dialog by itself changes and writes
        // nothing.
        const SettingsRecord before = p.program.Settings;
        const Bytes fileBefore = p.folder.Read("VOD.amc");
        // A memo window loaded beforehand must be closed by the opening.
        p.program.forms.Load(std::make_unique<Form>("frmMemo"));

        OnPreferencesPictureClick(p.program);
        PreferencesForm* prefs = FindPreferences(p.program.forms);
        ASSERT_NE(prefs, nullptr);
        EXPECT_TRUE(prefs->Visible);
        EXPECT_TRUE(prefs->Modal);
        EXPECT_FALSE(p.program.forms.IsLoaded("frmMemo"));
        EXPECT_EQ(prefs->LetterAtOpening, row.letter);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(prefs->OptScreenSize[i].Value, i == row.sizeOption) << i;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(prefs->OptSnooze[i].Value, i == row.snoozeOption) << i;
        EXPECT_EQ(prefs->chkGenVideo.Value, row.autoReturn);
        EXPECT_EQ(prefs->chkToDoScreen.Value, 0);
        EXPECT_EQ(prefs->chkMemoScreen.Value, 0);
        const Form& w = *p.program.CalendarWindow;
        // Centred on the calendar window: the window's Left plus half of the width the dialog
        // leaves over, and the same for Top and height.
        EXPECT_DOUBLE_EQ(prefs->Left, w.Left + (w.Width - prefs->Width) / 2);
        EXPECT_DOUBLE_EQ(prefs->Top, w.Top + (w.Height - prefs->Height) / 2);
        EXPECT_EQ(p.program.Settings, before);
        EXPECT_EQ(p.folder.Read("VOD.amc"), fileBefore);
        p.program.forms.Collect();
    }
}

TEST_F(Preferences, LoadTicksTheBoxesOfTheScreensThatShow) {
    struct Row {
        bool toDoShown, eventShown;
    };
    // Both screen boxes mirror which side screens are loaded and visible, and opening also sets
    // the program's two screen flags to match.
    for (const Row row : {Row{true, false}, Row{false, true}, Row{true, true}}) {
        test::TestProgram p;
        RunStartup(p.program);
        Form& toDo = p.program.forms.Load(std::make_unique<Form>(kToDoFormName));
        Form& events = p.program.forms.Load(std::make_unique<Form>(kEventFormName));
        toDo.Visible = row.toDoShown;  // a hidden screen counts as not shown
        events.Visible = row.eventShown;
        OnPreferencesPictureClick(p.program);
        PreferencesForm& prefs = *FindPreferences(p.program.forms);
        EXPECT_EQ(prefs.chkToDoScreen.Value, row.toDoShown ? 1 : 0);
        EXPECT_EQ(prefs.chkMemoScreen.Value, row.eventShown ? 1 : 0);
        EXPECT_EQ(p.program.ShowToDoScreen, row.toDoShown);
        EXPECT_EQ(p.program.ShowEventScreen, row.eventShown);
        p.program.forms.Collect();
    }
}

TEST_F(Preferences, ClicksTakeEffectInMemoryAndCancelKeepsThem) {
    PreferencesForm& prefs = StartAndOpen({"L", 0, 0, 0, 10});
    // minutes[i] is the snooze time of option i; the last click, option 1, leaves 20 minutes for
    // the checks after Cancel.
    const int minutes[] = {10, 20, 30, 0};
    for (int i : {3, 0, 2, 1}) {
        OnSnoozeOption(program, i);
        EXPECT_EQ(program.Settings.SnoozeMinutes, minutes[i]);
    }
    // The handlers read the box's value, so the test sets it first, as a real click would.
    prefs.chkGenVideo.Value = 1;
    OnAutoReturnClick(program);
    EXPECT_EQ(program.Settings.AutoReturn, 1);
    prefs.chkToDoScreen.Value = 1;
    OnToDoScreenClick(program);
    EXPECT_TRUE(program.ShowToDoScreen);
    prefs.chkMemoScreen.Value = 1;
    OnEventScreenClick(program);
    EXPECT_TRUE(program.ShowEventScreen);
    prefs.chkMemoScreen.Value = 0;
    OnEventScreenClick(program);
    EXPECT_FALSE(program.ShowEventScreen);

    // Set so the check after Cancel shows that Cancel restarts the reminder watch.
    program.Reminders.ReminderFired = true;
    OnPreferencesCancel(program);
    EXPECT_EQ(FindPreferences(program.forms), nullptr);
    EXPECT_FALSE(program.Reminders.ReminderFired);  // the watch starts afresh
    EXPECT_EQ(program.Settings.SnoozeMinutes, 20);
    EXPECT_EQ(program.Settings.AutoReturn, 1);
    EXPECT_EQ(Stored().SnoozeMinutes, 10);  // not written until the next save
    // The save writes the in-memory values that Cancel kept.
    SaveSettings(program);
    EXPECT_EQ(Stored().SnoozeMinutes, 20);
    EXPECT_EQ(Stored().AutoReturn, 1);

    // With the dialog gone its handlers do nothing.
    OnSnoozeOption(program, 0);
    EXPECT_EQ(program.Settings.SnoozeMinutes, 20);
}

TEST_F(Preferences, EnterWithoutAChangeSavesAndKeepsTheWindowAndFollowsTheScreenFlags) {
    // The stored size M matches the size button preselected on opening, so Enter must keep the
    // same window.
    PreferencesForm& prefs = StartAndOpen({"M", 0, 3, 0, 30});
    CalendarForm* window = program.CalendarWindow;
    OnSnoozeOption(program, 1);
    prefs.chkToDoScreen.Value = 1;
    OnToDoScreenClick(program);
    // Enter, like Cancel, must clear the fired reminder.
    program.Reminders.ReminderFired = true;

    OnPreferencesEnter(program);
    EXPECT_EQ(FindPreferences(program.forms), nullptr);
    EXPECT_EQ(program.CalendarWindow, window);
    // The ToDo screen opens beside the window; the event screen, whose flag is off, does not.
    EXPECT_EQ(program.forms.LoadedNames(), (std::vector<std::string>{"MediumForm", kToDoFormName}));
    ASSERT_NE(program.forms.Find(kToDoFormName), nullptr);
    EXPECT_TRUE(program.forms.Find(kToDoFormName)->Visible);
    // The save keeps the series number the dialog never touched and writes the snooze chosen
    // before Enter.
    const SettingsRecord stored = Stored();
    EXPECT_EQ(stored.SizeLetter, "M");
    EXPECT_EQ(stored.SnoozeMinutes, 20);
    EXPECT_EQ(stored.LastSeriesNumber, 3);
    EXPECT_FALSE(program.Reminders.ReminderFired);
}

TEST_F(Preferences, AnotherSizeReplacesTheWindowOnTodaysMonthWithTheStoreReloadedAndMarked) {
    // Appointments on 3 and 25 June 2025 and on 14 August; the settings count them.
    std::vector<AppointmentRecord> records(4);
    // The first record is dated kMainVideoDate and the August one lies outside June, so only days
    // 3 and 25 should be marked.
    records[0].EventDate = kMainVideoDate;
    records[1].EventDate = MakeDateText(3, 6, 2025);
    records[2].EventDate = MakeDateText(25, 6, 2025);
    records[2].StartTime = "09:00";
    records[3].EventDate = MakeDateText(14, 8, 2025);
    t.folder.Write("Details.amc", EncodeAppointmentFile(records));
    PreferencesForm& prefs = StartAndOpen({"L", 3, 0, 0, 10});
    const std::size_t loaded = program.Store.Appointments.size();
    ASSERT_GT(loaded, 2u);
    // A hidden memo window must still be closed by the switch.
    Form& memo = LoadOther("frmMemo");
    memo.Visible = false;
    // The user has stepped to August and the store in memory has drifted from the file.
    StepMonth(View(), Today(), 1);
    StepMonth(View(), Today(), 1);
    ASSERT_EQ(program.Month.ShownMonth, 8);
    // Cutting the store in memory lets the test show the switch reloads it from Details.amc, back
    // to the loaded size.
    program.Store.Appointments.resize(2);
    program.Reminders.ReminderFired = true;
    CalendarForm* large = program.CalendarWindow;

    // Small differs from the stored L, so Enter must replace the window.
    for (int i = 0; i < 3; ++i)
        prefs.OptScreenSize[i].Value = i == 1;  // "Small"
    OnPreferencesEnter(program);

    ASSERT_NE(program.CalendarWindow, nullptr);
    CalendarForm& small = Window();
    EXPECT_NE(&small, large);
    EXPECT_EQ(small.Name, "SmallForm");
    EXPECT_TRUE(small.Visible);
    EXPECT_TRUE(small.cSysTray1.InTray);
    EXPECT_TRUE(small.Timer1.Enabled);
    EXPECT_EQ(program.forms.LoadedNames(), std::vector<std::string>{"SmallForm"});
    EXPECT_EQ(program.Month.ShownMonth, 6);
    EXPECT_EQ(program.Month.ShownYear, 2025);
    EXPECT_EQ(small.ImgMonth.Picture, 6);
    // Index 13 is day 14, today.
    EXPECT_EQ(small.ImgDayIndicator.Left, small.DaySelect[13].Left);
    EXPECT_EQ(program.Store.Appointments.size(), loaded);
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(small.Underscore[day - 1].Visible, day == 3 || day == 25) << day;
    // 2 is the slot of records[2], 25 June at 09:00, the first record dated after 14 June.
    EXPECT_EQ(program.Next.NextAppointmentIndex, 2);
    EXPECT_FALSE(program.Reminders.ReminderFired);
    EXPECT_EQ(Stored().SizeLetter, "S");
    // The file's third byte holds the size letter.
    EXPECT_EQ(t.folder.Read("VOD.amc").at(2), 'S');
    // Only the size changed, so the snooze minutes stay as stored.
    EXPECT_EQ(Stored().SnoozeMinutes, 10);
    EXPECT_TRUE(t.desktop.Messages.empty());
}

TEST_F(Preferences, EverySizeSwitchLeavesExactlyTheNewWindow) {
    for (const auto& [from, option, name] :
         {std::tuple{"L", 2, "MediumForm"}, std::tuple{"M", 1, "SmallForm"},
          std::tuple{"S", 0, "LargeForm"}}) {
        // Each row starts on one size and picks another, covering the switches L to M, M to S and
        // S to L.
        test::TestProgram p;
        p.folder.Write("VOD.amc", EncodeSettings({from, 0, 0, 0, 0}));
        RunStartup(p.program);
        OnPreferencesPictureClick(p.program);
        PreferencesForm& prefs = *FindPreferences(p.program.forms);
        for (int i = 0; i < 3; ++i)
            prefs.OptScreenSize[i].Value = i == option;
        OnPreferencesEnter(p.program);
        // Only the new window stays loaded, and its first letter is written to the file.
        EXPECT_EQ(p.program.forms.LoadedNames(), std::vector<std::string>{name});
        ASSERT_NE(p.program.CalendarWindow, nullptr);
        EXPECT_EQ(p.program.CalendarWindow->Name, name);
        EXPECT_EQ(p.folder.Read("VOD.amc").at(2), name[0]);
        p.program.forms.Collect();
    }
}

TEST_F(Preferences, ExitProgramSavesAndLeavesNoWindow) {
    StartAndOpen({"S", 0, 0, 0, 0});
    LoadOther(kToDoFormName);
    OnSnoozeOption(program, 2);
    OnPreferencesExit(program);
    EXPECT_EQ(program.CalendarWindow, nullptr);
    EXPECT_TRUE(program.forms.LoadedNames().empty());
    EXPECT_EQ(Stored().SizeLetter, "S");
    EXPECT_EQ(Stored().SnoozeMinutes, 30);
}

TEST_F(Preferences, NothingWithoutACalendarWindow) {
    // Without a calendar window the picture click opens no dialog, and the three exits leave no
    // window behind.
    OnPreferencesPictureClick(program);
    EXPECT_EQ(FindPreferences(program.forms), nullptr);
    OnPreferencesEnter(program);
    OnPreferencesCancel(program);
    OnPreferencesExit(program);
    EXPECT_TRUE(program.forms.LoadedNames().empty());
}

}  // namespace
}  // namespace brindle
