#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calendar/CalendarDesign.h"
#include "calendar/CalendarForm.h"
#include "editor/EditorForm.h"
#include "fakes/FakePlayer.h"
#include "platform/Forms.h"
#include "playback/PlayerControl.h"

namespace brindle::test {

// A FakePlayer whose members named in FailOn raise the player's error, as a broken file or
// device makes the real one do.
class FailingPlayer : public FakePlayer {
  public:
    std::set<std::string> FailOn;

    void Play() override {
        Check("Play");
        FakePlayer::Play();
    }
    void Pause() override {
        Check("Pause");
        FakePlayer::Pause();
    }
    void Stop() override {
        Check("Stop");
        FakePlayer::Stop();
    }
    void SetPos(double seconds) override {
        Check("SetPos");
        FakePlayer::SetPos(seconds);
    }
    double GetPos() const override {
        Check("GetPos");
        return FakePlayer::GetPos();
    }
    void ResizeControl(int width, int height) override {
        Check("ResizeControl");
        FakePlayer::ResizeControl(width, height);
    }
    void SetFocus() override {
        Check("SetFocus");
        FakePlayer::SetFocus();
    }
    // Fails to open a file; emptying the player always works.
    void SetFileName(const std::string& path) override {
        FakePlayer::SetFileName(path);
        if (!path.empty())
            Check("FileName");
    }

  private:
    void Check(const std::string& member) const {
        if (FailOn.count(member))
            throw PlayerError(member + " failed");
    }
};

// Remembers how the calendar window looked each time it was hidden or shown.
struct WindowWatch : FormsObserver {
    struct Seen {
        bool visible;
        bool shaped;
        WindowState state;
        double playerLeft, playerTop;
        int playerWidth, playerHeight;
    };
    const CalendarForm* window = nullptr;
    const MoviePlayer* player = nullptr;
    std::vector<Seen> seen;

    void FormLoaded(Form&) override {}
    void FormUnloaded(Form&) override {}
    void FormShown(Form& form) override {
        if (&form != window)
            return;
        seen.push_back({form.Visible, window->Formette1.Transparent, form.State, player->Left(),
                        player->Top(), player->Width(), player->Height()});
    }
};

// The large calendar window with a player at its home placement, loaded among the forms, idle
// with the whole clip 2 to 8 of a 10-second file.
struct PlayerFixture : ::testing::Test {
    static constexpr ScreenSize kScreen{1280, 1024};

    PlayerFixture() { PutWindow('L'); }

    void PutWindow(char size) {
        if (window)
            forms.Unload(window->Name);
        window = &forms.Load(std::make_unique<CalendarForm>(DesignFor(size)));
        window->Visible = true;
        const Rect& home = window->Design.Player;
        player.SetLeft(home.Left);
        player.SetTop(home.Top);
        player.ResizeControl(static_cast<int>(home.Width), static_cast<int>(home.Height));
        watch.window = window;
        watch.player = &player;
        forms.SetObserver(&watch);
    }
    ~PlayerFixture() override {
        forms.SetObserver(nullptr);
        forms.Collect();
    }

    // The view the program builds: the editor's box, and the editor form while one is loaded.
    PlayerView View() {
        PlayerView view{flags,   PlayerWindowOf(*window), player, clip, forms,
                        kScreen, &chkFullScreen};
        view.Editor = forms.Find(kEditorFormName);
        return view;
    }
    // The player's calls since the last Clear().
    std::vector<std::string> Calls() const { return player.Calls; }
    void Clear() { player.Calls.clear(); }

    Forms forms;
    CalendarForm* window = nullptr;
    FailingPlayer player = [] {
        FailingPlayer p;
        p.DurationValue = 10;
        return p;
    }();
    PlayerFlags flags;
    AppointmentRecord clip = [] {
        AppointmentRecord r;
        r.ClipStart = 2;
        r.ClipEnd = 8;
        return r;
    }();
    CheckBoxControl chkFullScreen;
    WindowWatch watch;
};

}  // namespace brindle::test
