/*
 * Keeps the appointment editor's controls, its working record and the player in step. Each check
 * box click goes through EditorCheckBoxClicked, which copies the box's value into the matching
 * field of the working record; SetCheckBox runs it only when the value changes. ResetEditor fills
 * the defaults of a new appointment. OpenEditorForDay and OpenMainVideoRecord look up a stored
 * record, and ShowAppointmentInEditor copies a record into the controls and the player, telling
 * the user when the clip cannot be played.
 */
#include "editor/Editor.h"

#include <exception>

#include "editor/EditorTexts.h"
#include "playback/PlayerControl.h"
#include "store/DateText.h"

namespace brindle {

MoviePlayer& EditorView::Player() const {
    // Without a window or a player this throws rather than returning a null reference.
    if (!Window || !Window->MoviePlayer)
        throw PlayerError("The calendar window has no player.");
    return *Window->MoviePlayer;
}

namespace {

void PlacePlayerFor(const EditorView& view) {
    // With no window the placing is skipped; with a window but no player, Player() throws.
    if (view.Window)
        PlacePlayer(view.Flags, PlayerWindowOf(*view.Window), view.Player(), view.Working());
}

}  // namespace

void EditorCheckBoxClicked(const EditorView& view, CheckBoxControl& box) {
    EditorForm& e = view.Editor;
    AppointmentRecord& w = view.Working();
    const auto value = static_cast<std::int16_t>(box.Value);
    if (&box == &e.AllDayChk) {
        w.AllDay = value;
        // Unchecking enables the time boxes; checking does not disable them, which ResetEditor and
        // ShowAppointmentInEditor do themselves.
        if (value == 0)
            e.TimeCombo.Enabled = e.TimeEndCombo.Enabled = true;
    } else if (&box == &e.VidRemChk) {
        w.VideoReminder = value;
    } else if (&box == &e.MemoRemchk) {
        w.MemoReminder = value;
    } else if (&box == &e.chkCancelled) {
        w.Cancelled = value;
    } else if (&box == &e.chkLoop) {
        w.LoopVideo = value;
    } else if (&box == &e.chkFullScreen) {
        w.FullScreen = value;
    } else if (&box == &e.VidAspectChk) {
        w.VideoAspect = value;
        PlacePlayerFor(view);
    }
}

void SetCheckBox(const EditorView& view, CheckBoxControl& box, int value) {
    // An unchanged box does not reach the handler, which is why callers also assign the record's
    // field themselves.
    if (box.Value == value)
        return;
    box.Value = value;
    EditorCheckBoxClicked(view, box);
}

void ResetEditor(const EditorView& view) {
    EditorForm& e = view.Editor;
    AppointmentRecord& w = view.Working();
    e.chkFullScreen.Visible = false;
    MoviePlayer& player = view.Player();
    try {
        player.SetFileName((view.ProgramFolder / kNewAppointmentPicture).string());
    } catch (const PlayerError&) {
        // Without its picture the player stays empty; the new appointment is not affected.
    }
    w.VideoFile.clear();
    e.PositionSlider.SelStart = 0;
    w.ClipStart = 0;
    player.SetPos(0);
    e.PositionSlider.SelLength = 0;
    e.PositionSlider.Value = 0;
    // Each SetCheckBox is followed by a direct assignment, so the field is set even when the box
    // already held the value.
    SetCheckBox(view, e.VidAspectChk, 0);
    w.VideoAspect = 0;
    SetCheckBox(view, e.chkFullScreen, 0);
    w.FullScreen = 0;
    SetCheckBox(view, e.chkLoop, 0);
    w.LoopVideo = 0;
    e.TimeCombo.Text = "00:00";
    e.TimeCombo.Enabled = false;
    w.StartTime = "00:00";
    e.TimeEndCombo.Text = "00:00";
    e.TimeEndCombo.Enabled = false;
    // All-day: the box shows 00:00 but the record spans 00:00 to 23:59.
    w.EndTime = "23:59";
    SetCheckBox(view, e.AllDayChk, 1);
    w.AllDay = 1;
    SetCheckBox(view, e.VidRemChk, 1);
    w.VideoReminder = 1;
    SetCheckBox(view, e.MemoRemchk, 0);
    w.MemoReminder = 0;
    w.Cancelled = 0;
    e.HeadingTxt.Text.clear();
    e.BodyTxt.Text.clear();
    w.Heading.clear();
    w.Body.clear();
    w.SeriesNumber = 0;
}

void OpenEditorForDay(const EditorView& view, EditorState& state, const MonthState& month,
                      int dayIndex) {
    // dayIndex counts from 0, so cell 4 is day 5 of the shown month.
    state.SelectedDate = MakeDateText(dayIndex + 1, month.ShownMonth, month.ShownYear);
    view.Editor.Caption = EditorDateCaption(state.SelectedDate);
    view.Working().EventDate = state.SelectedDate;
    state.EditorOpenedDate = state.SelectedDate;
    // On a hit, the stored record at FoundIndex replaces the working one; on a miss, the working
    // record keeps only its new date.
    if (FindAppointmentForDate(view.Store)) {
        view.Working() =
            view.Store.Appointments.Get(static_cast<std::size_t>(view.Store.FoundIndex));
        view.Editor.Caption +=
            view.Working().SeriesNumber != 0 ? kRecurringEventSuffix : kSingleEventSuffix;
        ShowAppointmentInEditor(view);
    }
}

void ShowAppointmentInEditor(const EditorView& view) {
    EditorForm& e = view.Editor;
    const AppointmentRecord& w = view.Working();
    MoviePlayer* player = view.Window ? view.Window->MoviePlayer : nullptr;
    // The record's own values always reach the controls, so that a Save keeps them. A failing
    // player (the clip moved or deleted, a file it cannot play, no player at all) only ends the
    // player's own steps; the user is told once the record is shown.
    bool failed = player == nullptr;
    // Why the player refused the clip, for a clip that is there.
    std::string refusal;
    // After the first failure every later player step is skipped, so refusal keeps the first error
    // only.
    const auto playerStep = [&](auto&& step) {
        if (failed)
            return;
        try {
            step(*player);
        } catch (const std::exception& e) {
            failed = true;
            refusal = e.what();
        }
    };
    try {
        SetCheckBox(view, e.VidAspectChk, w.VideoAspect);
    } catch (const std::exception&) {
        failed = true;  // its click placed the player, and that failed
    }
    playerStep([&](MoviePlayer&) { PlacePlayerFor(view); });
    SetCheckBox(view, e.chkLoop, w.LoopVideo);
    playerStep([](MoviePlayer& p) {
        p.SetPlaybackRate(1);
        p.SetSoundVolume(0);
    });
    SetCheckBox(view, e.chkFullScreen, w.FullScreen);
    e.TimeCombo.Text = w.StartTime;
    e.TimeEndCombo.Text = w.EndTime;
    SetCheckBox(view, e.AllDayChk, w.AllDay);
    if (w.AllDay != 0) {
        // Only the controls show 00:00; the record's own times are left as they are for a later
        // switch back.
        e.TimeCombo.Text = e.TimeEndCombo.Text = "00:00";
        e.TimeCombo.Enabled = e.TimeEndCombo.Enabled = false;
    } else {
        e.TimeCombo.Enabled = e.TimeEndCombo.Enabled = true;
    }
    SetCheckBox(view, e.VidRemChk, w.VideoReminder);
    SetCheckBox(view, e.MemoRemchk, w.MemoReminder);
    const std::string path = DecodeText(view.Keys.PathKey, w.VideoFile);
    double duration = 0;
    playerStep([&](MoviePlayer& p) {
        p.SetFileName(path);
        duration = p.Duration();
    });
    // With no duration (the player failed or the file is empty) the slider's maximum and value
    // stay as they were.
    if (duration > 0) {
        e.PositionSlider.Max = WholeNumber(duration);
        e.PositionSlider.Value = WholeNumber(w.ClipStart);
    }
    e.PositionSlider.SelStart = WholeNumber(w.ClipStart);
    playerStep([&](MoviePlayer& p) { p.SetPos(w.ClipStart); });
    if (w.ClipEnd > w.ClipStart) {
        // A clip from 0 to the file's full duration is shown as no selection.
        const bool wholeFile = w.ClipStart == 0 && w.ClipEnd == static_cast<float>(duration);
        e.PositionSlider.SelLength = wholeFile ? 0 : WholeNumber(w.ClipEnd - w.ClipStart);
    }
    SetCheckBox(view, e.chkCancelled, w.Cancelled);
    e.HeadingTxt.Text = DecodeText(view.Keys.TextKey, w.Heading);
    e.BodyTxt.Text = DecodeText(view.Keys.TextKey, w.Body);
    playerStep([&](const MoviePlayer& p) {
        // A clip path the player took but that is not on disk counts as a failure.
        if (!path.empty() && !view.desktop.FileExists(p.FileName()))
            throw PlayerError("Video file not found: " + p.FileName());
    });
    if (!failed)
        return;
    if (player) {
        try {
            // The player is emptied so that no earlier clip stays in it.
            player->SetFileName("");
        } catch (const std::exception&) {
            // emptying cannot make it worse
        }
    }
    // A clip that is there is not "moved or missing": the user is told what the player said.
    if (player && !path.empty() && !refusal.empty() && view.desktop.FileExists(path))
        view.desktop.ShowMessage(std::string(kVideoUnplayableMessage) + "\n" + refusal);
    else
        view.desktop.ShowMessage(kVideoMissingMessage);
}

void LoadMainVideo(const EditorView& view) {
    const AppointmentList& records = view.Store.Appointments;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The first record carrying the main video date wins, and none found leaves the editor
        // unchanged.
        if (records.EventDate(i) == kMainVideoDate) {
            view.Working() = records.Get(i);
            ShowAppointmentInEditor(view);
            return;
        }
    }
}

void OpenMainVideoRecord(const EditorView& view, EditorState& state) {
    UseMainVideoLayout(view.Editor);
    state.SelectedDate = kMainVideoDate;
    view.Working().EventDate = state.SelectedDate;
    // ResetEditor does not touch EventDate, so the date set above survives the reset.
    ResetEditor(view);
    if (FindAppointmentForDate(view.Store)) {
        view.Working() =
            view.Store.Appointments.Get(static_cast<std::size_t>(view.Store.FoundIndex));
        ShowAppointmentInEditor(view);
    }
}

void Text1Changed(const EditorForm& editor, Desktop& desktop) {
    const std::string& text = editor.Text1.Text;
    // An empty box is accepted; any other text that is not a number gets a message and is kept.
    if (!text.empty() && !IsNumberText(text))
        desktop.ShowMessage(kNotANumberMessage);
}

}  // namespace brindle
