#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/MoviePlayer.h"
#include "qt/player/VideoStream.h"

namespace brindle::qt {

// The player's area on the calendar window. In an opaque window on an X server: a native X window
// the media stack draws into, which Qt never paints; with no picture loaded the X server keeps it
// black. Elsewhere (a Wayland desktop, a see-through window) Qt draws the frames the media stack
// hands over, on black.
class VideoArea final : public QWidget {
    Q_OBJECT

  public:
    explicit VideoArea(QWidget* parent);

    Qt::AspectRatioMode aspectRatioMode() const { return aspect_; }
    void setAspectRatioMode(Qt::AspectRatioMode mode) { aspect_ = mode; }
    QPaintEngine* paintEngine() const override;

    // Whether the media stack draws into the area's X window itself.
    bool DrawnByMediaStack() const { return native_; }
    // The frame to show (a null image: none); any thread.
    void SetFrame(QImage frame);

    // Called when the area needs drawing again (uncovered).
    std::function<void()> OnExpose;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Qt::AspectRatioMode aspect_ = Qt::KeepAspectRatio;
    bool native_ = false;
    std::mutex frameLock_;
    QImage frame_;
};

// The video player of a calendar window: a GStreamer playbin drawing into a VideoArea that sits
// inside the window. Positions are seconds from the first frame of the file.
//
// The media stack lives in a library of its own (libbrindle-video.so beside the program) that is
// loaded the first time a file is loaded, so a start without a clip never maps it.
//
// Loading is synchronous for the caller: SetFileName returns once the file is loaded and its
// first frame shown (or found unplayable, or after kLoadTimeoutMs), so Duration, SetPos and Play
// may follow at once. While it waits it runs a local event loop that leaves user input queued
// but does run timers and posted events; a timer that loads another file meanwhile simply
// supersedes this load. The player's own notifications are held back during the wait.
//
// A loaded file shows the frame at its position while it does not play: the first frame after
// loading, the frame at the clip point after Stop and SetPos.
//
// Notifications are called from Qt's event handling; an exception escaping one is caught and
// logged, never passed back into Qt.
class QtMoviePlayer final : public QObject, public MoviePlayer {
    Q_OBJECT

  public:
    static constexpr int kLoadTimeoutMs = 3000;

    // The video area becomes a child of `window` (its owner for placement); the player object
    // itself belongs to the caller and must not outlive `window`'s event loop.
    explicit QtMoviePlayer(QWidget* window);
    ~QtMoviePlayer() override;

    // Loads the file. An empty name unloads. Throws PlayerError when the file is missing (found
    // without loading the media stack) or cannot be played; Duration is then 0.
    void SetFileName(const std::string& path) override;
    std::string FileName() const override { return fileName_; }
    double Duration() const override;
    // 1 is normal speed; the rate must be positive.
    void SetPlaybackRate(int rate) override;
    // 0 (silent) to 100 (full). Sound is opened for the files loaded after a volume above 0.
    void SetSoundVolume(int volume) override;
    void SetAspectRatio(bool keep) override;
    bool AspectRatio() const override;

    void Play() override;
    void Pause() override;
    // Halts playback and shows the first frame.
    void Stop() override;
    void SetPos(double seconds) override;
    double GetPos() const override;

    void ResizeControl(int width, int height) override;
    void SetLeft(double left) override;
    void SetTop(double top) override;
    double Left() const override { return left_; }
    double Top() const override { return top_; }
    int Width() const override;
    int Height() const override;
    void SetFocus() override;

    // The video area, for layout and tests.
    VideoArea* VideoWidget() const { return video_; }
    // Whether the media stack's library has been loaded into this process.
    static bool MediaStackLoaded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool HasMedia() const;
    void Unload();
    void WaitForLoad();
    void ApplyPendingSeek();
    void SeekTo(double seconds);
    std::int64_t ToStreamNs(double seconds) const;
    void Place();
    void TakeEvents();
    void NoticePosition();
    template <typename F>
    void Notify(const char* what, F&& call);

    QPointer<VideoArea> video_;
    std::unique_ptr<VideoStream> stream_;
    std::string fileName_;
    double left_ = 0.0;
    double top_ = 0.0;
    int rate_ = 1;
    int volume_ = 0;
    // Where the file's first frame lies on the media stack's time line, in seconds.
    double startOffset_ = 0.0;
    // A program stream's length from its own time stamps (MpegStreamEnd), which the media stack
    // reports short; 0 for other files.
    double stampedLength_ = 0.0;
    std::optional<double> pendingSeek_;
    // The target of a seek the media stack has not finished, in seconds.
    std::optional<double> seeking_;
    QElapsedTimer sinceSeek_;
    bool loaded_ = false;
    bool failed_ = false;
    bool playing_ = false;
    bool ended_ = false;
    bool waiting_ = false;
    unsigned loadGeneration_ = 0;
    bool leftPressed_ = false;
    QTimer positionTimer_;
    std::optional<double> lastNotice_;
    std::string lastError_;
};

}  // namespace brindle::qt
