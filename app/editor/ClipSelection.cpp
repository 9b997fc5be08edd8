/*
 * Handles the editor's clip controls, each of which edits the working appointment's clip fields
 * and the position slider through an EditorView. LoadVideoFile puts a file into the player and
 * makes the whole file the clip, the start and end buttons narrow it, ClearClipPoints widens it
 * back to the whole file, and SeekToSlider moves the player. The slider's selection is kept in
 * whole numbers made from the clip's float points.
 */
#include "editor/ClipSelection.h"

#include <exception>

#include "editor/EditorTexts.h"

namespace brindle {

const std::vector<FileDialog::Filter>& VideoFileFilters() {
    static const std::vector<FileDialog::Filter> filters = {
        {"All Files", "*"}, {"mpg", "*.mpg"}, {"mpeg", "*.mpeg"},
        {"wmv", "*.wmv"},   {"avi", "*.avi"},
    };
    return filters;
}

void LoadVideoFile(const EditorView& view) {
    EditorForm& e = view.Editor;
    AppointmentRecord& w = view.Working();
    if (!e.CommonDiaVideo)
        return;
    const std::optional<std::string> chosen =
        e.CommonDiaVideo->ShowOpen(VideoFileFilters(), DecodeText(view.Keys.PathKey, w.VideoFile));
    if (!chosen)
        return;
    try {
        MoviePlayer& player = view.Player();
        player.SetFileName(*chosen);
        // The record is changed only after the player has taken the file and given its duration,
        // so a throw up to here leaves the clip and path as they were.
        const double duration = player.Duration();
        w.ClipStart = 0;
        w.ClipEnd = static_cast<float>(duration);
        w.VideoFile = EncodeText(view.Keys.PathKey, *chosen);
        e.PositionSlider.Min = 0;
        if (duration > 0) {
            player.SetPlaybackRate(1);
            player.SetSoundVolume(0);
            player.SetAspectRatio(true);
            // SetCheckBox runs the click handler only when the box changes, so the field is also
            // set directly for a box that already held the value.
            SetCheckBox(view, e.VidAspectChk, 1);
            w.VideoAspect = 1;
            SetCheckBox(view, e.chkLoop, 0);
            w.LoopVideo = 0;
            e.PositionSlider.Max = WholeNumber(duration);
            e.PositionSlider.SelStart = 0;
            e.PositionSlider.SelLength = 0;
            e.PositionSlider.Value = 0;
        }
    } catch (const std::exception&) {
        view.desktop.ShowMessage(kLoadVideoFailedMessage);
    }
}

void SetClipStart(const EditorView& view) {
    AppointmentRecord& w = view.Working();
    w.ClipStart = static_cast<float>(view.Player().GetPos());
    view.Editor.PositionSlider.SelStart = WholeNumber(w.ClipStart);
    // The length comes from the stored end point, which SetClipStart does not change.
    view.Editor.PositionSlider.SelLength = WholeNumber(w.ClipEnd - w.ClipStart);
}

void SetClipEnd(const EditorView& view) {
    AppointmentRecord& w = view.Working();
    try {
        // Compared as stored: the start point was kept as a float of an earlier position.
        const auto at = static_cast<float>(view.Player().GetPos());
        // A position at or before the start is ignored without a message.
        if (at > w.ClipStart) {
            w.ClipEnd = at;
            view.Editor.PositionSlider.SelLength = WholeNumber(w.ClipEnd - w.ClipStart);
        }
    } catch (const std::exception&) {
        view.desktop.ShowMessage(kSetEndPointFailedMessage);
    }
}

void ClearClipPoints(const EditorView& view) {
    AppointmentRecord& w = view.Working();
    MoviePlayer& player = view.Player();
    w.ClipStart = 0;
    w.ClipEnd = static_cast<float>(player.Duration());
    RangeSliderControl& slider = view.Editor.PositionSlider;
    slider.SelLength = 0;
    slider.SelStart = 0;
    slider.Value = 0;
    // The player is sent back to 0 so that it matches the reset slider.
    player.SetPos(0);
}

void SeekToSlider(const EditorView& view) {
    view.Player().SetPos(view.Editor.PositionSlider.Value);
}

}  // namespace brindle
