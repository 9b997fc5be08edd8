#pragma once

#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QVideoWidget>
#include <optional>
#include <string>

#include "platform/MoviePlayer.h"
#include "qt/player/MediaBackend.h"

class QAudioOutput;
class QWidget;

namespace brindle::qt {

// The video player of a calendar window: a QMediaPlayer showing into a QVideoWidget that sits
// inside the window. Positions are seconds from the first frame of the file.
//
// Loading is synchronous for the caller: SetFileName returns once the file is loaded (or found
// unplayable, or after kLoadTimeoutMs), so Duration, SetPos and Play may follow at once. While
// it waits it runs a local event loop that leaves user input queued but does run timers and
// posted events; a timer that loads another file meanwhile simply supersedes this load. The
// player's own notifications are held back during the wait.
//
// Notifications are called from Qt's event handling; an exception escaping one is caught and
// logged, never passed back into Qt.
//
// PrepareMediaBackend() must have run before the first instance is made.
class QtMoviePlayer final : public QObject, public MoviePlayer {
    Q_OBJECT

  public:
    static constexpr int kLoadTimeoutMs = 3000;

    // The video area becomes a child of `window` (its owner for placement); the player object
    // itself belongs to the caller and must not outlive `window`'s event loop.
    explicit QtMoviePlayer(QWidget* window);
    ~QtMoviePlayer() override;

    // Loads the file. An empty name unloads. Throws PlayerError when the file is missing or
    // cannot be played; Duration is then 0.
    void SetFileName(const std::string& path) override;
    std::string FileName() const override { return fileName_; }
    double Duration() const override;
    // 1 is normal speed; the rate must be positive.
    void SetPlaybackRate(int rate) override;
    // 0 (silent) to 100 (full).
    void SetSoundVolume(int volume) override;
    void SetAspectRatio(bool keep) override;
    bool AspectRatio() const override;

    void Play() override;
    void Pause() override;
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
    QVideoWidget* VideoWidget() const { return video_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool HasMedia() const;
    bool IsLoading() const;
    void WaitForLoad();
    void ApplyPendingSeek();
    qint64 ToPlayerMs(double seconds) const;
    void Place();
    void WatchVideoWindows();
    void OnStatus(QMediaPlayer::MediaStatus status);
    void OnPosition(qint64 ms);
    void OnError(QMediaPlayer::Error error, const QString& text);
    template <typename F>
    void Notify(const char* what, F&& call);

    QMediaPlayer* player_;
    QAudioOutput* audio_ = nullptr;
    QPointer<QVideoWidget> video_;
    std::string fileName_;
    double left_ = 0.0;
    double top_ = 0.0;
    // Where the file's first frame lies on the backend's time line, in seconds.
    double startOffset_ = 0.0;
    std::optional<double> pendingSeek_;
    bool waiting_ = false;
    unsigned loadGeneration_ = 0;
    bool leftPressed_ = false;
    QElapsedTimer sincePositionNotice_;
    QString lastError_;
};

}  // namespace brindle::qt
