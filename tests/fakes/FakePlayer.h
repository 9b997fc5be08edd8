/*
 * Stands in for the movie player. Calls that drive playback are logged as text in Calls, in the
 * order made, while size, place and aspect are only stored for reading back. A test sets
 * DurationValue and Position by hand, and with Existing it can make chosen file names count as
 * missing.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/MoviePlayer.h"

namespace brindle::test {

// A player that remembers what was asked of it; position and duration are set by the test.
class FakePlayer : public MoviePlayer {
  public:
    void SetFileName(const std::string& path) override {
        Calls.push_back("FileName=" + path);
        fileName_ = path;
        // A name counts as missing only when Existing is set, the name is not empty and the set
        // lacks it; with Existing null every name is accepted.
        missing_ = Existing && !path.empty() && Existing->count(path) == 0;
        // The call is logged and the name kept before the throw, so FileName() still gives the
        // refused name.
        if (missing_)
            throw PlayerError("Video file not found: " + path);
    }
    std::string FileName() const override { return fileName_; }
    // Zero while the last name given was missing, whatever DurationValue holds.
    double Duration() const override { return missing_ ? 0 : DurationValue; }
    void SetPlaybackRate(int rate) override {
        Calls.push_back("PlaybackRate=" + std::to_string(rate));
    }
    void SetSoundVolume(int volume) override {
        Calls.push_back("SoundVolume=" + std::to_string(volume));
    }
    void SetAspectRatio(bool keep) override { aspect_ = keep; }
    bool AspectRatio() const override { return aspect_; }
    void Play() override { Calls.push_back("Play"); }
    void Pause() override { Calls.push_back("Pause"); }
    void Stop() override { Calls.push_back("Stop"); }
    void SetPos(double seconds) override {
        Calls.push_back("SetPos");
        Position = seconds;
    }
    double GetPos() const override { return Position; }
    void ResizeControl(int width, int height) override {
        width_ = width;
        height_ = height;
    }
    void SetLeft(double left) override { left_ = left; }
    void SetTop(double top) override { top_ = top; }
    double Left() const override { return left_; }
    double Top() const override { return top_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetFocus() override { Calls.push_back("SetFocus"); }

    std::vector<std::string> Calls;
    // When set, a name not in it is a missing file, refused as the real player refuses one.
    const std::set<std::string>* Existing = nullptr;
    double DurationValue = 0;
    double Position = 0;

  private:
    std::string fileName_;
    bool missing_ = false;
    bool aspect_ = false;
    double left_ = 0, top_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace brindle::test
