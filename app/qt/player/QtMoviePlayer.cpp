#include "qt/player/QtMoviePlayer.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "masklib/QtCodes.h"
#include "qt/player/StreamStart.h"

// After Qt: Xlib defines macros that clash with Qt's names.
#include <X11/Xlib.h>

namespace brindle::qt {
namespace {

constexpr int kPositionNoticeMs = 250;
constexpr int kSeekGraceMs = 1000;
constexpr const char* kMediaLibrary = "libbrindle-video.so";

std::string PositionText(double seconds) {
    const int minutes = static_cast<int>(seconds / 60.0);
    return QString::asprintf("%d:%05.2f", minutes, seconds - 60.0 * minutes).toStdString();
}

Display* XDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

struct MediaStack {
    OpenVideoStreamFn open = nullptr;
    std::string failure;
};

// Loads the media stack's library once: beside the program first (the program folder, also when
// installed), then where the build put it (for the tests, which run from elsewhere).
const MediaStack& LoadMediaStack() {
    static const MediaStack stack = [] {
        MediaStack s;
        std::vector<std::string> candidates;
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            candidates.push_back((exe.parent_path() / kMediaLibrary).string());
        }
#ifdef BRINDLE_VIDEO_LIBRARY
        candidates.emplace_back(BRINDLE_VIDEO_LIBRARY);
#endif
        for (const std::string& path : candidates) {
            if (!std::filesystem::exists(path, ec)) {
                continue;
            }
            void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!library) {
                s.failure = dlerror();
                continue;
            }
            s.open = reinterpret_cast<OpenVideoStreamFn>(dlsym(library, kOpenVideoStreamSymbol));
            if (s.open) {
                return s;
            }
            s.failure = path + " has no player";
        }
        if (s.failure.empty()) {
            s.failure = std::string(kMediaLibrary) + " is missing";
        }
        return s;
    }();
    return stack;
}

bool& MediaStackWasLoaded() {
    static bool loaded = false;
    return loaded;
}

}  // namespace

VideoArea::VideoArea(QWidget* parent)
    : QWidget(parent),
      // A window of a different depth inside a see-through window would show through where the
      // desktop composes it: the media stack draws into an X window of its own only in an opaque
      // one.
      native_(XDisplay() != nullptr &&
              !parent->window()->testAttribute(Qt::WA_TranslucentBackground)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!native_) {
        return;
    }
    // Only this area gets an X window of its own; the other controls of the calendar window stay
    // drawn by Qt into the window itself.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    Display* display = XDisplay();
    // The X server fills whatever the media stack has not drawn (nothing loaded, borders).
    XSetWindowBackground(display, winId(), BlackPixel(display, DefaultScreen(display)));
}

QPaintEngine* VideoArea::paintEngine() const {
    return native_ ? nullptr : QWidget::paintEngine();
}

void VideoArea::SetFrame(QImage frame) {
    {
        std::lock_guard lock(frameLock_);
        frame_ = std::move(frame);
    }
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void VideoArea::paintEvent(QPaintEvent*) {
    if (native_) {
        if (OnExpose) {
            OnExpose();
        }
        return;
    }
    QImage frame;
    {
        std::lock_guard lock(frameLock_);
        frame = frame_;
    }
    QPainter p(this);
    // The frame has the area's size (borders included) once the media stack has taken it.
    if (frame.size() != size()) {
        p.fillRect(rect(), Qt::black);
    }
    if (!frame.isNull()) {
        p.drawImage(0, 0, frame);
    }
}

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

QtMoviePlayer::QtMoviePlayer(QWidget* window) : video_(new VideoArea(window)) {
    // The player's control name on its window.
    video_->setObjectName(QStringLiteral("MoviePlayer"));
    video_->setFocusPolicy(Qt::StrongFocus);
    video_->installEventFilter(this);
    video_->OnExpose = [this] {
        if (stream_) {
            stream_->Redraw();
        } else if (Display* display = XDisplay()) {
            XClearWindow(display, video_->winId());
        }
    };
    video_->show();
    positionTimer_.setInterval(kPositionNoticeMs);
    connect(&positionTimer_, &QTimer::timeout, this, &QtMoviePlayer::NoticePosition);
}

QtMoviePlayer::~QtMoviePlayer() {
    stream_.reset();
    delete video_.data();
}

bool QtMoviePlayer::MediaStackLoaded() {
    return MediaStackWasLoaded();
}

bool QtMoviePlayer::HasMedia() const {
    return stream_ && loaded_ && !failed_;
}

void QtMoviePlayer::Unload() {
    stream_.reset();
    loaded_ = failed_ = playing_ = ended_ = false;
    seeking_.reset();
    positionTimer_.stop();
    if (video_) {
        video_->SetFrame(QImage());
    }
}

void QtMoviePlayer::SetFileName(const std::string& path) {
    ++loadGeneration_;
    Unload();
    fileName_ = path;
    pendingSeek_.reset();
    lastError_.clear();
    startOffset_ = 0.0;
    stampedLength_ = 0.0;
    if (path.empty()) {
        return;
    }
    // A missing file is told without loading the media stack.
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        throw PlayerError("Video file not found: " + path);
    }
    const MediaStack& stack = LoadMediaStack();
    if (!stack.open) {
        throw PlayerError("Video cannot be shown: " + stack.failure);
    }
    MediaStackWasLoaded() = true;
    startOffset_ = MpegStreamStart(path);
    if (const double end = MpegStreamEnd(path); end > startOffset_) {
        stampedLength_ = end - startOffset_;
    }

    VideoStream::Options options;
    options.path = path;
    if (video_->DrawnByMediaStack()) {
        options.window = static_cast<unsigned long>(video_->winId());
    } else {
        options.frame = [](void* context, const unsigned char* pixels, int width, int height,
                           int stride, void (*release)(void*), void* handle) {
            // On the media stack's thread: the picture is the media stack's pixels themselves,
            // handed back when the last copy of the picture goes.
            auto* self = static_cast<QtMoviePlayer*>(context);
            self->video_->SetFrame(
                QImage(pixels, width, height, stride, QImage::Format_RGB32, release, handle));
        };
    }
    options.width = video_->width();
    options.height = video_->height();
    options.keepAspect = AspectRatio();
    options.sound = volume_ > 0;
    options.context = this;
    options.wake = [](void* context) {
        // From the media stack's threads: take the events on the user-interface thread.
        QMetaObject::invokeMethod(static_cast<QtMoviePlayer*>(context), &QtMoviePlayer::TakeEvents,
                                  Qt::QueuedConnection);
    };
    std::string error;
    stream_.reset(stack.open(options, error));
    if (!stream_) {
        throw PlayerError("Video file cannot be played: " + path + " (" + error + ")");
    }
    const unsigned generation = loadGeneration_;
    WaitForLoad();
    if (generation != loadGeneration_) {
        return;  // superseded by a load made while this one waited
    }
    if (failed_) {
        const std::string reason = lastError_;
        Unload();
        throw PlayerError("Video file cannot be played: " + path + " (" + reason + ")");
    }
    if (volume_ > 0) {
        stream_->SetVolume(volume_ / 100.0);
    }
    if (loaded_) {
        // A start time the media stack does not use (it begins the time line at 0) is no offset.
        const std::int64_t length = stream_->Length();
        if (length > 0 && startOffset_ * 1e9 >= static_cast<double>(length)) {
            startOffset_ = 0.0;
        }
        ApplyPendingSeek();
    }
}

void QtMoviePlayer::WaitForLoad() {
    QEventLoop loop;
    QTimer check;
    QElapsedTimer clock;
    clock.start();
    const unsigned generation = loadGeneration_;
    connect(&check, &QTimer::timeout, &loop, [&] {
        TakeEvents();
        if (generation != loadGeneration_ || loaded_ || failed_ ||
            clock.elapsed() >= kLoadTimeoutMs) {
            loop.quit();
        }
    });
    check.start(5);
    const bool outerWaiting = waiting_;
    waiting_ = true;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiting_ = outerWaiting;
}

void QtMoviePlayer::TakeEvents() {
    const unsigned generation = loadGeneration_;
    std::string text;
    while (stream_ && generation == loadGeneration_) {
        const VideoStream::Event event = stream_->Next(text);
        if (event == VideoStream::Event::Nothing) {
            return;
        }
        switch (event) {
            case VideoStream::Event::Ready:
                loaded_ = true;
                seeking_.reset();
                break;
            case VideoStream::Event::Failed:
                lastError_ = text;
                if (!loaded_) {
                    failed_ = true;
                } else {
                    qWarning("Video playback failed: %s", text.c_str());
                    playing_ = false;
                    positionTimer_.stop();
                }
                break;
            case VideoStream::Event::Ended:
                if (!playing_) {
                    break;
                }
                playing_ = false;
                ended_ = true;
                positionTimer_.stop();
                if (!waiting_) {
                    Notify("end of playback", [&] {
                        if (On.EndOfStream) {
                            On.EndOfStream();
                        }
                    });
                }
                break;
            case VideoStream::Event::Nothing:
                break;
        }
    }
}

double QtMoviePlayer::Duration() const {
    if (!HasMedia()) {
        return 0.0;
    }
    const std::int64_t length = stream_->Length();
    const double reported =
        length > 0 ? std::max(0.0, static_cast<double>(length) / 1e9 - startOffset_) : 0.0;
    return std::max(reported, stampedLength_);
}

void QtMoviePlayer::SetPlaybackRate(int rate) {
    if (rate <= 0) {
        throw PlayerError("Playback rate must be positive");
    }
    if (rate != rate_) {
        rate_ = rate;
        if (HasMedia()) {
            SeekTo(GetPos());
        }
    }
}

void QtMoviePlayer::SetSoundVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    if (stream_) {
        stream_->SetVolume(volume_ / 100.0);
    }
}

void QtMoviePlayer::SetAspectRatio(bool keep) {
    video_->setAspectRatioMode(keep ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
    if (stream_) {
        stream_->SetArea(video_->width(), video_->height(), keep);
    }
}

bool QtMoviePlayer::AspectRatio() const {
    return video_->aspectRatioMode() == Qt::KeepAspectRatio;
}

void QtMoviePlayer::Play() {
    // Nothing to start without a loaded file.
    if (!HasMedia()) {
        return;
    }
    if (ended_) {
        // Like a fresh start: from the beginning, unless a clip point follows.
        SeekTo(0.0);
    }
    ended_ = false;
    playing_ = true;
    lastNotice_.reset();
    stream_->Play();
    positionTimer_.start();
}

void QtMoviePlayer::Pause() {
    if (HasMedia()) {
        stream_->Pause();
        playing_ = false;
        positionTimer_.stop();
    }
}

void QtMoviePlayer::Stop() {
    if (!HasMedia()) {
        return;
    }
    playing_ = false;
    ended_ = false;
    positionTimer_.stop();
    stream_->Pause();
    SeekTo(0.0);
}

std::int64_t QtMoviePlayer::ToStreamNs(double seconds) const {
    // The start of the file, rather than the first time stamp, shows the most of an MPEG stream.
    if (!(seconds > 0.0)) {
        return 0;
    }
    const auto ns = static_cast<std::int64_t>(std::llround((seconds + startOffset_) * 1e9));
    const double length = Duration();
    return length > 0
               ? std::min(ns,
                          static_cast<std::int64_t>(std::llround((length + startOffset_) * 1e9)))
               : ns;
}

void QtMoviePlayer::SeekTo(double seconds) {
    seeking_ = std::max(0.0, seconds);
    sinceSeek_.start();
    ended_ = false;
    stream_->Seek(ToStreamNs(seconds), rate_);
}

void QtMoviePlayer::SetPos(double seconds) {
    if (!HasMedia()) {
        // Before the file is loaded (a timer during the load): applied once it is.
        pendingSeek_ = seconds;
        return;
    }
    pendingSeek_.reset();
    SeekTo(seconds);
}

void QtMoviePlayer::ApplyPendingSeek() {
    if (pendingSeek_ && HasMedia()) {
        const double seconds = *pendingSeek_;
        pendingSeek_.reset();
        SeekTo(seconds);
    }
}

double QtMoviePlayer::GetPos() const {
    if (pendingSeek_) {
        return std::max(0.0, *pendingSeek_);
    }
    if (!HasMedia()) {
        return 0.0;
    }
    // Until the media stack has finished a seek it may still report the old place.
    if (seeking_ && sinceSeek_.elapsed() < kSeekGraceMs) {
        return std::min(*seeking_, Duration());
    }
    const std::int64_t at = stream_->Position();
    if (at < 0) {
        return seeking_ ? std::min(*seeking_, Duration()) : 0.0;
    }
    return std::clamp(static_cast<double>(at) / 1e9 - startOffset_, 0.0, Duration());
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

void QtMoviePlayer::NoticePosition() {
    if (waiting_ || !playing_) {
        return;
    }
    const double seconds = GetPos();
    if (lastNotice_ && *lastNotice_ == seconds) {
        return;  // not moved since the last notice (still starting, or held up)
    }
    lastNotice_ = seconds;
    Notify("position", [&] {
        if (On.PositionChange) {
            On.PositionChange(seconds, PositionText(seconds));
        }
    });
}

bool QtMoviePlayer::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::Resize && stream_) {
        stream_->SetArea(video_->width(), video_->height(), AspectRatio());
        if (HasMedia() && !playing_ && !seeking_) {
            // A still picture is drawn again at the new size.
            SeekTo(GetPos());
        }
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
        const int button = masklib::ButtonCodeOf(mouse->button());
        const int shift = masklib::ShiftCodeOf(mouse->modifiers());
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

}  // namespace brindle::qt
