#include "qt/player/QtMoviePlayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <exception>

#include "qt/MouseCodes.h"
#include "qt/player/StreamStart.h"

namespace brindle::qt {
namespace {

constexpr qint64 kPositionNoticeMs = 250;

std::string PositionText(double seconds) {
    const int minutes = static_cast<int>(seconds / 60.0);
    return QString::asprintf("%d:%05.2f", minutes, seconds - 60.0 * minutes).toStdString();
}

}  // namespace

template <typename F>
void QtMoviePlayer::Notify(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        qWarning("Player %s handler failed: %s", what, e.what());
    } catch (...) {
        qWarning("Player %s handler failed", what);
    }
}

QtMoviePlayer::QtMoviePlayer(QWidget* window)
    : player_(new QMediaPlayer(this)), video_(new QVideoWidget(window)) {
    // No sound output until a volume above 0 is asked for: the program keeps its clips silent,
    // and opening the sound device costs start-up time (and fails on machines without one).
    player_->setVideoOutput(video_.data());
    // The player's control name on its window.
    video_->setObjectName(QStringLiteral("MoviePlayer"));
    video_->setAccessibleName(QStringLiteral("Video player"));
    video_->setFocusPolicy(Qt::StrongFocus);
    video_->installEventFilter(this);
    WatchVideoWindows();
    video_->show();
    sincePositionNotice_.start();

    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &QtMoviePlayer::OnStatus);
    connect(player_, &QMediaPlayer::positionChanged, this, &QtMoviePlayer::OnPosition);
    connect(player_, &QMediaPlayer::errorOccurred, this, &QtMoviePlayer::OnError);
}

QtMoviePlayer::~QtMoviePlayer() {
    player_->stop();
    player_->setVideoOutput(nullptr);
    delete video_.data();
}

bool QtMoviePlayer::HasMedia() const {
    const auto status = player_->mediaStatus();
    return status != QMediaPlayer::NoMedia && status != QMediaPlayer::InvalidMedia &&
           !player_->source().isEmpty();
}

bool QtMoviePlayer::IsLoading() const {
    return player_->mediaStatus() == QMediaPlayer::LoadingMedia;
}

void QtMoviePlayer::SetFileName(const std::string& path) {
    ++loadGeneration_;
    fileName_ = path;
    pendingSeek_.reset();
    lastError_.clear();
    startOffset_ = 0.0;
    if (path.empty()) {
        player_->setSource(QUrl());
        return;
    }
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        player_->setSource(QUrl());
        throw PlayerError("Video file not found: " + path);
    }
    startOffset_ = MpegStreamStart(path);
    player_->setSource(QUrl::fromLocalFile(file));
    const unsigned generation = loadGeneration_;
    WaitForLoad();
    if (generation != loadGeneration_) {
        return;  // superseded by a load made while this one waited
    }
    if (HasMedia() && !IsLoading()) {
        ApplyPendingSeek();
    }
    if (player_->mediaStatus() == QMediaPlayer::InvalidMedia) {
        throw PlayerError("Video file cannot be played: " + path + " (" + lastError_.toStdString() +
                          ")");
    }
}

void QtMoviePlayer::WaitForLoad() {
    if (!IsLoading()) {
        return;
    }
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    const unsigned generation = loadGeneration_;
    auto check = [this, &loop, generation] {
        if (generation != loadGeneration_ || !IsLoading()) {
            loop.quit();
        }
    };
    connect(player_, &QMediaPlayer::mediaStatusChanged, &loop, check);
    connect(player_, &QMediaPlayer::sourceChanged, &loop, check);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(kLoadTimeoutMs);
    const bool outerWaiting = waiting_;
    waiting_ = true;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiting_ = outerWaiting;
}

double QtMoviePlayer::Duration() const {
    if (!HasMedia()) {
        return 0.0;
    }
    return std::max(0.0, static_cast<double>(player_->duration()) / 1000.0 - startOffset_);
}

void QtMoviePlayer::SetPlaybackRate(int rate) {
    if (rate <= 0) {
        throw PlayerError("Playback rate must be positive");
    }
    player_->setPlaybackRate(rate);
}

void QtMoviePlayer::SetSoundVolume(int volume) {
    const int clamped = std::clamp(volume, 0, 100);
    if (!audio_) {
        if (clamped == 0)
            return;
        audio_ = new QAudioOutput(this);
        player_->setAudioOutput(audio_);
    }
    audio_->setVolume(static_cast<float>(clamped) / 100.0f);
    audio_->setMuted(clamped == 0);
}

void QtMoviePlayer::SetAspectRatio(bool keep) {
    video_->setAspectRatioMode(keep ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
}

bool QtMoviePlayer::AspectRatio() const {
    return video_->aspectRatioMode() == Qt::KeepAspectRatio;
}

void QtMoviePlayer::Play() {
    // The backend "plays" even a source it failed to load; nothing to start then.
    if (HasMedia()) {
        player_->play();
    }
}

void QtMoviePlayer::Pause() {
    if (HasMedia()) {
        player_->pause();
    }
}

void QtMoviePlayer::Stop() {
    player_->stop();
}

qint64 QtMoviePlayer::ToPlayerMs(double seconds) const {
    // The start of the file, rather than the first time stamp, shows the most of an MPEG stream.
    if (!(seconds > 0.0)) {
        return 0;
    }
    const qint64 ms = std::llround((seconds + startOffset_) * 1000.0);
    const qint64 end = player_->duration();
    return end > 0 ? std::min(ms, end) : ms;
}

void QtMoviePlayer::SetPos(double seconds) {
    if (IsLoading() || !HasMedia()) {
        // The backend ignores seeks before the media is loaded; applied once it is.
        pendingSeek_ = seconds;
        return;
    }
    pendingSeek_.reset();
    player_->setPosition(ToPlayerMs(seconds));
}

void QtMoviePlayer::ApplyPendingSeek() {
    if (pendingSeek_) {
        const double seconds = *pendingSeek_;
        pendingSeek_.reset();
        player_->setPosition(ToPlayerMs(seconds));
    }
}

double QtMoviePlayer::GetPos() const {
    if (pendingSeek_) {
        return std::max(0.0, *pendingSeek_);
    }
    if (!HasMedia()) {
        return 0.0;
    }
    const double seconds = static_cast<double>(player_->position()) / 1000.0 - startOffset_;
    return std::clamp(seconds, 0.0, Duration());
}

void QtMoviePlayer::ResizeControl(int width, int height) {
    video_->resize(std::max(0, width), std::max(0, height));
}

void QtMoviePlayer::SetLeft(double left) {
    left_ = left;
    Place();
}

void QtMoviePlayer::SetTop(double top) {
    top_ = top;
    Place();
}

void QtMoviePlayer::Place() {
    video_->move(static_cast<int>(std::lround(left_)), static_cast<int>(std::lround(top_)));
}

int QtMoviePlayer::Width() const {
    return video_->width();
}

int QtMoviePlayer::Height() const {
    return video_->height();
}

void QtMoviePlayer::SetFocus() {
    video_->setFocus(Qt::OtherFocusReason);
}

void QtMoviePlayer::WatchVideoWindows() {
    // The picture may be drawn by child widgets of the video area; their clicks count too.
    for (QWidget* child : video_->findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

bool QtMoviePlayer::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::ChildAdded) {
        WatchVideoWindows();
        return false;
    }
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!press && type != QEvent::MouseButtonRelease) {
        return QObject::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = video_->mapFromGlobal(mouse->globalPosition());
    if (press) {
        leftPressed_ = mouse->button() == Qt::LeftButton;
        const int button = ButtonCode(mouse->button());
        const int shift = ShiftCode(mouse->modifiers());
        Notify("mouse button", [&] {
            if (On.MouseDown) {
                On.MouseDown(button, shift, at.x(), at.y());
            }
        });
    } else if (mouse->button() == Qt::LeftButton && leftPressed_) {
        leftPressed_ = false;
        if (video_ && video_->rect().contains(at.toPoint())) {
            Notify("click", [&] {
                if (On.Click) {
                    On.Click();
                }
            });
        }
    }
    return true;
}

void QtMoviePlayer::OnStatus(QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::LoadedMedia && !player_->source().isEmpty()) {
        // A start time the backend does not use (it begins the time line at 0) is no offset.
        if (startOffset_ * 1000.0 >= static_cast<double>(player_->duration())) {
            startOffset_ = 0.0;
        }
        // The backend drops a seek made from inside its own status report; seek just after.
        QMetaObject::invokeMethod(this, &QtMoviePlayer::ApplyPendingSeek, Qt::QueuedConnection);
    }
    if (status == QMediaPlayer::EndOfMedia && !waiting_) {
        Notify("end of playback", [&] {
            if (On.EndOfStream) {
                On.EndOfStream();
            }
        });
    }
}

void QtMoviePlayer::OnPosition(qint64) {
    if (waiting_ || player_->playbackState() != QMediaPlayer::PlayingState ||
        sincePositionNotice_.elapsed() < kPositionNoticeMs) {
        return;
    }
    sincePositionNotice_.restart();
    const double seconds = GetPos();
    Notify("position", [&] {
        if (On.PositionChange) {
            On.PositionChange(seconds, PositionText(seconds));
        }
    });
}

void QtMoviePlayer::OnError(QMediaPlayer::Error error, const QString& text) {
    if (error != QMediaPlayer::NoError) {
        lastError_ = text;
    }
}

}  // namespace brindle::qt
