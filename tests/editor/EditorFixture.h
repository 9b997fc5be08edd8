#pragma once

#include <deque>
#include <optional>
#include <string>

#include "editor/Editor.h"
#include "editor/EditorForm.h"
#include "editor/FileDialog.h"
#include "events/EditorEvents.h"
#include "fakes/CalendarFixture.h"
#include "fakes/FakePlayer.h"

namespace brindle::test {

// A player that can refuse to load a file, as a real one does with a file it cannot play.
class LoadingPlayer : public FakePlayer {
  public:
    void SetFileName(const std::string& path) override {
        FakePlayer::SetFileName(path);
        if (!path.empty() && path == Unplayable)
            throw PlayerError("cannot play " + path);
    }
    std::string Unplayable;
};

// A file dialog that answers with the paths it is given, front first; cancels when out of them.
class FakeFileDialog : public FileDialog {
  public:
    std::optional<std::string> ShowOpen(const std::vector<Filter>& filters,
                                        const std::string& current) override {
        Shown.push_back(filters);
        Current.push_back(current);
        if (Answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> Answers;
    std::vector<std::vector<Filter>> Shown;
    std::vector<std::string> Current;
};

// The large calendar window showing March 2024, with a fake player and file dialog; the editor is
// opened through the program's own handlers.
struct EditorFixture : CalendarFixture {
    LoadingPlayer player;
    FakeFileDialog dialog;

    void SetUp() override {
        t.clock.Set(2024, 3, 1);
        Open("L");
        Window().MoviePlayer = &player;
        program.Month.ShownMonth = 3;
        program.Month.ShownYear = 2024;
    }

    // The loaded editor (fails the test when there is none).
    EditorForm& Editor() {
        EditorForm* e = FindEditor(program.forms);
        EXPECT_NE(e, nullptr);
        if (!e)
            throw std::logic_error("no editor");
        return *e;
    }
    EditorForm& OpenDay(int day) {
        OnDaySelectDblClick(program, day - 1);
        Editor().CommonDiaVideo = &dialog;
        return Editor();
    }
    EditorView EditView() {
        return {Editor(),       program.Store,   program.Keys,         program.CalendarWindow,
                program.Player, program.desktop, program.ProgramFolder};
    }
    AppointmentRecord& Working() { return program.Store.WorkingAppointment; }
    // Stores `r` as the record of its date, with its texts scrambled as the editor does.
    void Store(AppointmentRecord r, const std::string& heading = "",
               const std::string& video = "") {
        r.Heading = EncodeText(program.Keys.TextKey, heading);
        r.VideoFile = EncodeText(program.Keys.PathKey, video);
        program.Store.WorkingAppointment = r;
        StoreWorkingAppointment(program.Store, program.Settings);
    }
    std::vector<std::string>& Messages() { return t.desktop.Messages; }
};

}  // namespace brindle::test
