#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace brindle {

// Raised by any player member that fails; callers decide what follows.
class PlayerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The video player of a calendar window: the members the program uses and the notifications it
// handles. Positions (Duration, GetPos, SetPos, the position notification) are in seconds.
class MoviePlayer {
  public:
    struct Notifications {
        std::function<void()> EndOfStream;
        std::function<void()> Click;
        // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
        std::function<void(int button, int shift, double x, double y)> MouseDown;
        std::function<void(double position, const std::string& text)> PositionChange;
    };

    virtual ~MoviePlayer() = default;

    // Setting the file name loads that file; reading gives the name last set. A file that does
    // not exist or cannot be played raises PlayerError: the name is still the one read back, and
    // nothing is loaded (Duration 0, Play starts nothing). An empty name unloads and never fails.
    virtual void SetFileName(const std::string& path) = 0;
    virtual std::string FileName() const = 0;
    // Length of the loaded media; 0 or less when nothing playable is loaded.
    virtual double Duration() const = 0;
    virtual void SetPlaybackRate(int rate) = 0;
    virtual void SetSoundVolume(int volume) = 0;
    virtual void SetAspectRatio(bool keep) = 0;
    virtual bool AspectRatio() const = 0;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void SetPos(double seconds) = 0;
    virtual double GetPos() const = 0;

    // Placement in the calendar window, in pixels.
    virtual void ResizeControl(int width, int height) = 0;
    virtual void SetLeft(double left) = 0;
    virtual void SetTop(double top) = 0;
    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // The platform's keyboard-focus request on the control.
    virtual void SetFocus() = 0;

    Notifications On;
};

}  // namespace brindle
