#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace brindle::qt {

// One video file playing into an X window, or handing its frames to the program to draw where
// there is no X server: the media stack behind the player. It lives in a
// library of its own that the player loads when it first needs it, so a program that never shows
// a clip never loads (or even maps) the media libraries.
//
// Everything here is called from the user-interface thread, except `Wake`, which the media
// stack calls from its own threads whenever an event is waiting; the owner then calls `Next`
// from its own thread to take the events.
class VideoStream {
  public:
    enum class Event {
        Nothing,  // nothing waiting
        Ready,    // the first load, or a seek, has finished and its frame is shown
        Failed,   // the file cannot be played; `text` says why
        Ended,    // playback reached the end
    };
    struct Options {
        std::string path;
        // The X window to draw into; 0: the frames go to `frame` instead, as 32-bit pixels
        // (blue, green, red, unused) of the area's size, from the media stack's threads. The
        // pixels stay as they are until `release(handle)` is called, from any thread.
        unsigned long window = 0;
        void (*frame)(void* context, const unsigned char* pixels, int width, int height, int stride,
                      void (*release)(void* handle), void* handle) = nullptr;
        int width = 0;
        int height = 0;
        bool keepAspect = true;
        bool sound = false;
        void (*wake)(void* context) = nullptr;
        void* context = nullptr;
    };

    virtual ~VideoStream() = default;

    // The next waiting event; `text` is set for Failed.
    virtual Event Next(std::string& text) = 0;
    // Paused shows the frame at the position; Playing runs from it.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Moves to `ns` nanoseconds (an accurate, flushing seek) at `rate` times normal speed. An end
    // reported before the seek and not yet taken is dropped: it belongs to the old position.
    virtual void Seek(std::int64_t ns, double rate) = 0;
    // Nanoseconds; -1 when the media stack does not know.
    virtual std::int64_t Position() const = 0;
    virtual std::int64_t Length() const = 0;
    // The size of the picture in the window, and whether its shape is kept (black borders then).
    virtual void SetArea(int width, int height, bool keepAspect) = 0;
    // 0 to 1.
    virtual void SetVolume(double volume) = 0;
    // Draws the last frame again (after the window was uncovered).
    virtual void Redraw() = 0;
};

// The library's one entry point, looked up by this name. Returns null and sets `error` when the
// media stack cannot start or cannot build a player.
using OpenVideoStreamFn = VideoStream* (*)(const VideoStream::Options& options, std::string& error);
inline constexpr const char* kOpenVideoStreamSymbol = "brindle_open_video_stream";

}  // namespace brindle::qt
