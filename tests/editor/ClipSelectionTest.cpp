/*
 * Tests the editor's clip commands against a fake player and a fake file dialog. The cases cover
 * loading a file, cancelling, a file the player rejects, marking start and end points on the
 * position slider, and the loop and aspect boxes. OpenDay opens the editor on a day, and Working()
 * returns the record being edited. The dialog returns its queued Answers in order and logs the
 * filters and starting path each time it opens, while the player logs its calls.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/ClipSelection.h"
#include "store/Scrambling.h"

namespace brindle::test {
namespace {

using ClipSelection = EditorFixture;

TEST_F(ClipSelection, LoadingAFileMakesItTheWholeClip) {
    EditorForm& e = OpenDay(5);
    // Ticking loop before the load shows that loading resets LoopVideo and its box to 0.
    e.chkLoop.Value = 1;
    OnEditorCheckBox(program, &EditorForm::chkLoop);
    player.DurationValue = 120;
    dialog.Answers.push_back("/clips/long clip.avi");
    OnLoadVideo(program);

    ASSERT_EQ(dialog.Shown.size(), 1u);
    EXPECT_EQ(dialog.Shown[0], (std::vector<FileDialog::Filter>{{"All Files", "*"},
                                                                {"mpg", "*.mpg"},
                                                                {"mpeg", "*.mpeg"},
                                                                {"wmv", "*.wmv"},
                                                                {"avi", "*.avi"}}));
    EXPECT_EQ(player.FileName(), "/clips/long clip.avi");
    // The path is stored encoded with PathKey, so it is decoded before comparing.
    EXPECT_EQ(DecodeText(program.Keys.PathKey, Working().VideoFile), "/clips/long clip.avi");
    EXPECT_EQ(Working().ClipStart, 0);
    EXPECT_EQ(Working().ClipEnd, 120);
    // A load with a length turns the aspect option on in the record, the box and the player.
    EXPECT_EQ(Working().VideoAspect, 1);
    EXPECT_EQ(e.VidAspectChk.Value, 1);
    EXPECT_TRUE(player.AspectRatio());
    EXPECT_EQ(Working().LoopVideo, 0);
    EXPECT_EQ(e.chkLoop.Value, 0);
    EXPECT_EQ(e.PositionSlider.Min, 0);
    EXPECT_EQ(e.PositionSlider.Max, 120);
    EXPECT_EQ(e.PositionSlider.Value, 0);
    EXPECT_EQ(e.PositionSlider.SelLength, 0);
    EXPECT_TRUE(Messages().empty());
    // The clip is not started.
    EXPECT_EQ(std::count(player.Calls.begin(), player.Calls.end(), "Play"), 0);
}

TEST_F(ClipSelection, ACancelledDialogChangesNothing) {
    EditorForm& e = OpenDay(5);
    player.DurationValue = 30;
    dialog.Answers.push_back("/clips/a.mpg");
    OnLoadVideo(program);
    const AppointmentRecord before = Working();
    const RangeSliderControl slider = e.PositionSlider;
    const std::size_t calls = player.Calls.size();

    // nullopt stands for the user cancelling the dialog.
    dialog.Answers.push_back(std::nullopt);
    OnLoadVideo(program);
    // The second look starts where the first clip lies.
    EXPECT_EQ(dialog.Current, (std::vector<std::string>{"", "/clips/a.mpg"}));
    EXPECT_EQ(Working(), before);
    EXPECT_EQ(e.PositionSlider.Max, slider.Max);
    EXPECT_EQ(player.FileName(), "/clips/a.mpg");
    EXPECT_EQ(player.Calls.size(), calls);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ClipSelection, AFileThePlayerCannotLoadIsReported) {
    EditorForm& e = OpenDay(5);
    // The player fails on this path, so the editor shows that single message and stays visible.
    player.Unplayable = "/clips/broken.wmv";
    dialog.Answers.push_back("/clips/broken.wmv");
    OnLoadVideo(program);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error occured loading Video."});
    EXPECT_TRUE(e.Visible);
}

TEST_F(ClipSelection, AFileWithoutLengthIsRecordedButTouchesNothingElse) {
    EditorForm& e = OpenDay(5);
    // With a length of 0 the path is still stored, but the aspect box and ClipEnd stay 0.
    player.DurationValue = 0;
    dialog.Answers.push_back("/clips/picture.jpg");
    OnLoadVideo(program);
    EXPECT_EQ(DecodeText(program.Keys.PathKey, Working().VideoFile), "/clips/picture.jpg");
    EXPECT_EQ(e.VidAspectChk.Value, 0);
    EXPECT_EQ(Working().ClipEnd, 0);
}

TEST_F(ClipSelection, StartAndEndPointsMarkTheSliderRange) {
    EditorForm& e = OpenDay(5);
    player.DurationValue = 120;
    dialog.Answers.push_back("/clips/a.mpg");
    OnLoadVideo(program);

    // A start of 10.4 gives slider start 10 and a selection running to the end at 120, so the
    // length is 110.
    player.Position = 10.4;
    OnStartPoint(program);
    EXPECT_FLOAT_EQ(Working().ClipStart, 10.4f);
    EXPECT_EQ(e.PositionSlider.SelStart, 10);
    EXPECT_EQ(e.PositionSlider.SelLength, 110);

    player.Position = 42.5;
    // The selection length follows ClipEnd minus ClipStart in whole units.
    OnEndPoint(program);
    EXPECT_FLOAT_EQ(Working().ClipEnd, 42.5f);
    EXPECT_EQ(e.PositionSlider.SelLength, 32);  // 32.1

    // At or before the start, the end point stays.
    for (double at : {10.4, 3.0}) {
        player.Position = at;
        OnEndPoint(program);
        EXPECT_FLOAT_EQ(Working().ClipEnd, 42.5f);
        EXPECT_EQ(e.PositionSlider.SelLength, 32);
    }
    // A start after the end leaves a negative range.
    player.Position = 60;
    // 60 becomes SelStart directly while the end stays 42.5, so the length comes out as -18.
    OnStartPoint(program);
    EXPECT_EQ(e.PositionSlider.SelStart, 60);
    EXPECT_EQ(e.PositionSlider.SelLength, -18);

    e.PositionSlider.Value = 77;
    // Scrolling the slider seeks the player to the slider's value.
    OnPositionSliderScroll(program);
    EXPECT_EQ(player.Position, 77);

    // Clearing restores the whole clip, 0 to the length of 120, and rewinds both the slider and
    // the player.
    OnClearPoints(program);
    EXPECT_EQ(Working().ClipStart, 0);
    EXPECT_EQ(Working().ClipEnd, 120);
    EXPECT_EQ(e.PositionSlider.SelStart, 0);
    EXPECT_EQ(e.PositionSlider.SelLength, 0);
    EXPECT_EQ(e.PositionSlider.Value, 0);
    EXPECT_EQ(player.Position, 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ClipSelection, LoopAndAspectBoxesWriteTheClipOptions) {
    EditorForm& e = OpenDay(5);
    e.chkLoop.Value = 1;
    // OnEditorCheckBox receives a member pointer naming the changed box and copies that box's
    // value into the record.
    OnEditorCheckBox(program, &EditorForm::chkLoop);
    EXPECT_EQ(Working().LoopVideo, 1);
    e.VidAspectChk.Value = 1;
    OnEditorCheckBox(program, &EditorForm::VidAspectChk);
    EXPECT_EQ(Working().VideoAspect, 1);
    EXPECT_TRUE(player.AspectRatio());
    e.VidAspectChk.Value = 0;
    OnEditorCheckBox(program, &EditorForm::VidAspectChk);
    // Unticking the aspect box turns the player's aspect option off again.
    EXPECT_FALSE(player.AspectRatio());
}

}  // namespace
}  // namespace brindle::test
