// The media stack behind the player: a playbin that decodes the file and draws into the player's
// X window through ximagesink, scaled by the processor (no GL, so no software rasteriser where
// the display has no hardware GL). Without an X window (on a Wayland desktop) the scaled frames
// are handed to the program, which draws them inside its own window. Built as a library of its
// own, loaded on first need.

#include <gst/gst.h>
#include <gst/video/videooverlay.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "qt/player/VideoStream.h"

namespace brindle::qt {
namespace {

// playbin's flags (GstPlayFlags): video, audio, software volume.
constexpr unsigned kPlayVideo = 0x1;
constexpr unsigned kPlayAudio = 0x2;
constexpr unsigned kPlaySoftVolume = 0x10;

bool StartMediaStack(std::string& error) {
    static std::once_flag once;
    static bool started = false;
    static std::string failure;
    std::call_once(once, [] {
        GError* err = nullptr;
        started = gst_init_check(nullptr, nullptr, &err);
        if (!started) {
            failure = err ? err->message : "the media stack did not start";
        }
        if (err) {
            g_error_free(err);
        }
    });
    if (!started) {
        error = failure;
    }
    return started;
}

class GstVideoStream final : public VideoStream {
  public:
    explicit GstVideoStream(const Options& options)
        : wake_(options.wake), frame_(options.frame), context_(options.context) {}

    ~GstVideoStream() override {
        if (playbin_) {
            gst_element_set_state(playbin_, GST_STATE_NULL);
            GstBus* bus = gst_element_get_bus(playbin_);
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            gst_object_unref(bus);
            gst_object_unref(playbin_);
        }
        if (sink_) {
            gst_object_unref(sink_);
        }
        if (scale_) {
            gst_object_unref(scale_);
        }
        if (size_) {
            gst_object_unref(size_);
        }
    }

    bool Build(const Options& options, std::string& error) {
        playbin_ = gst_element_factory_make("playbin", nullptr);
        GError* err = nullptr;
        toWindow_ = options.window != 0;
        GstElement* output = gst_parse_bin_from_description(
            toWindow_ ? "videoscale name=scale ! capsfilter name=size ! ximagesink name=sink"
                      : "videoscale name=scale ! videoconvert ! capsfilter name=size ! "
                        "appsink name=sink max-buffers=1 drop=true emit-signals=true",
            TRUE, &err);
        if (err) {
            error = err->message;
            g_error_free(err);
        }
        if (!playbin_ || !output) {
            if (error.empty()) {
                error = toWindow_ ? "playbin or ximagesink is not installed"
                                  : "playbin or appsink is not installed";
            }
            if (output) {
                gst_object_unref(output);
            }
            return false;
        }
        gst_object_ref_sink(playbin_);
        sink_ = gst_bin_get_by_name(GST_BIN(output), "sink");
        scale_ = gst_bin_get_by_name(GST_BIN(output), "scale");
        size_ = gst_bin_get_by_name(GST_BIN(output), "size");
        if (toWindow_) {
            // The window belongs to the program, which takes its mouse and key events itself.
            g_object_set(sink_, "handle-events", FALSE, nullptr);
            gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink_), options.window);
        } else {
            g_signal_connect(sink_, "new-preroll", G_CALLBACK(&GstVideoStream::OnPreroll), this);
            g_signal_connect(sink_, "new-sample", G_CALLBACK(&GstVideoStream::OnSample), this);
        }
        SetArea(options.width, options.height, options.keepAspect);

        gchar* uri = gst_filename_to_uri(options.path.c_str(), &err);
        if (!uri) {
            error = err ? err->message : "not a file name";
            if (err) {
                g_error_free(err);
            }
            gst_object_unref(output);
            return false;
        }
        const unsigned flags = kPlayVideo | (options.sound ? kPlayAudio | kPlaySoftVolume : 0u);
        g_object_set(playbin_, "uri", uri, "video-sink", output, "flags", flags, nullptr);
        g_free(uri);

        GstBus* bus = gst_element_get_bus(playbin_);
        gst_bus_set_sync_handler(bus, &GstVideoStream::OnMessage, this, nullptr);
        gst_object_unref(bus);
        // Paused: the first frame is decoded and shown; Ready (or Failed) tells when.
        if (gst_element_set_state(playbin_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
            Push(Event::Failed, "the player could not start");
        }
        return true;
    }

    Event Next(std::string& text) override {
        std::lock_guard lock(mutex_);
        if (events_.empty()) {
            return Event::Nothing;
        }
        auto [event, message] = std::move(events_.front());
        events_.pop_front();
        text = std::move(message);
        return event;
    }

    void Play() override { gst_element_set_state(playbin_, GST_STATE_PLAYING); }
    void Pause() override { gst_element_set_state(playbin_, GST_STATE_PAUSED); }

    void Seek(std::int64_t ns, double rate) override {
        {
            std::lock_guard lock(mutex_);
            std::erase_if(events_, [](const auto& e) { return e.first == Event::Ended; });
        }
        const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
        gst_element_seek(playbin_, rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                         std::max<std::int64_t>(0, ns), GST_SEEK_TYPE_NONE, 0);
    }

    std::int64_t Position() const override {
        gint64 at = -1;
        return gst_element_query_position(playbin_, GST_FORMAT_TIME, &at) ? at : -1;
    }

    std::int64_t Length() const override {
        gint64 length = -1;
        return gst_element_query_duration(playbin_, GST_FORMAT_TIME, &length) ? length : -1;
    }

    void SetArea(int width, int height, bool keepAspect) override {
        // The picture is scaled to the window; with the shape kept, black bars fill the rest.
        GstCaps* caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, std::max(2, width),
                                            "height", G_TYPE_INT, std::max(2, height),
                                            "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
        if (!toWindow_) {
            gst_caps_set_simple(caps, "format", G_TYPE_STRING, "BGRx", nullptr);
        }
        g_object_set(scale_, "add-borders", keepAspect ? TRUE : FALSE, nullptr);
        g_object_set(size_, "caps", caps, nullptr);
        gst_caps_unref(caps);
        Redraw();
    }

    void SetVolume(double volume) override {
        g_object_set(playbin_, "volume", std::clamp(volume, 0.0, 1.0), "mute", volume <= 0.0,
                     nullptr);
    }

    void Redraw() override {
        // Frames handed to the program are drawn by it: it keeps the last one.
        if (toWindow_) {
            gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink_));
        }
    }

  private:
    static GstFlowReturn OnPreroll(GstElement* sink, gpointer data) {
        return static_cast<GstVideoStream*>(data)->Hand(sink, "pull-preroll");
    }
    static GstFlowReturn OnSample(GstElement* sink, gpointer data) {
        return static_cast<GstVideoStream*>(data)->Hand(sink, "pull-sample");
    }

    // A frame lent to the program: mapped until the program lets go of it.
    struct Lent {
        GstSample* sample = nullptr;
        GstVideoFrame frame{};
    };
    static void Release(void* handle) {
        auto* lent = static_cast<Lent*>(handle);
        gst_video_frame_unmap(&lent->frame);
        gst_sample_unref(lent->sample);
        delete lent;
    }

    // Lends the waiting frame to the program without copying it, on the media stack's thread.
    GstFlowReturn Hand(GstElement* sink, const char* pull) {
        GstSample* sample = nullptr;
        g_signal_emit_by_name(sink, pull, &sample);
        if (!sample) {
            return GST_FLOW_OK;
        }
        GstVideoInfo info;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        auto* lent = new Lent{sample};
        if (!frame_ || !buffer || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
            !gst_video_frame_map(&lent->frame, &info, buffer, GST_MAP_READ)) {
            gst_sample_unref(sample);
            delete lent;
            return GST_FLOW_OK;
        }
        frame_(context_,
               static_cast<const unsigned char*>(GST_VIDEO_FRAME_PLANE_DATA(&lent->frame, 0)),
               GST_VIDEO_FRAME_WIDTH(&lent->frame), GST_VIDEO_FRAME_HEIGHT(&lent->frame),
               GST_VIDEO_FRAME_PLANE_STRIDE(&lent->frame, 0), &GstVideoStream::Release, lent);
        return GST_FLOW_OK;
    }

    // Called on whichever thread posts: keeps the three events the player acts on and drops the
    // rest, so nothing piles up on the bus during a long playback.
    static GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer data) {
        auto* self = static_cast<GstVideoStream*>(data);
        switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_ASYNC_DONE:
                self->Push(Event::Ready, {});
                break;
            case GST_MESSAGE_EOS:
                self->Push(Event::Ended, {});
                break;
            case GST_MESSAGE_ERROR: {
                GError* err = nullptr;
                gst_message_parse_error(message, &err, nullptr);
                self->Push(Event::Failed, err ? err->message : "playback failed");
                if (err) {
                    g_error_free(err);
                }
                break;
            }
            default:
                break;
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    void Push(Event event, std::string text) {
        {
            std::lock_guard lock(mutex_);
            events_.emplace_back(event, std::move(text));
        }
        if (wake_) {
            wake_(context_);
        }
    }

    GstElement* playbin_ = nullptr;
    GstElement* sink_ = nullptr;
    GstElement* scale_ = nullptr;
    GstElement* size_ = nullptr;
    bool toWindow_ = true;
    void (*wake_)(void*) = nullptr;
    void (*frame_)(void*, const unsigned char*, int, int, int, void (*)(void*), void*) = nullptr;
    void* context_ = nullptr;
    std::mutex mutex_;
    std::deque<std::pair<Event, std::string>> events_;
};

}  // namespace
}  // namespace brindle::qt

extern "C" __attribute__((visibility("default"))) brindle::qt::VideoStream*
brindle_open_video_stream(const brindle::qt::VideoStream::Options& options, std::string& error) {
    if (!brindle::qt::StartMediaStack(error)) {
        return nullptr;
    }
    auto stream = std::make_unique<brindle::qt::GstVideoStream>(options);
    if (!stream->Build(options, error)) {
        return nullptr;
    }
    return stream.release();
}
