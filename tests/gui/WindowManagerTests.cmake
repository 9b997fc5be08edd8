# Read by ctest after the GUI tests are listed: the tests about windows, focus and stacking also
# carry the label wm, and scripts/test runs them a second time under a real window manager.
foreach(name IN ITEMS
    RunningProgram.FirstStartShowsTheLargeWindowCentredShapedAndInTheTray
    RunningProgram.StoredSizeLetterOpensThatWindow
    CalendarWindowInProcess.ShiftF10AndTheMenuKeyOpenTheOptionsMenu
    CalendarWindowInProcess.AMessageBoxOpensOverWindowsThatShowTheirModels
    EditorWindowInProcess.AModalDialogOverTheCalendarWindowWithEveryControlNamed
    InfoScreensOnScreen.MaximiseShowsBothScreensBesideTheCalendarWindow
    TrayAndAboutInProcess.ARightClickOnTheTrayIconOpensTheMenuAndAboutOpensTheAboutBox
    PreferencesInProgram.SmallAndEnterSwitchTheWindowAndTheSettingsFileHoldsS
    ReminderInProgram.ADueAppointmentRaisesTheWindowPlaysItsClipAndShowsItsMemo
    ReminderInProgram.AWaitingMemoLeavesTheKeyboardWithTheProgramTheUserChose
    Shaping.TransparentOffShowsTheWindowUncutAndOnCutsItAgain
    OneProgramPerFolder.ASecondStartLeavesTheFirstAloneAndAKilledOneDoesNotBlock
    UnderAWindowManager.AMoveWithAltDragHoldsForTheSession
    UnderAWindowManager.AWindowLargerThanTheScreenStartsInsideIt)
  set_tests_properties(${name} PROPERTIES LABELS "gui;wm")
endforeach()
