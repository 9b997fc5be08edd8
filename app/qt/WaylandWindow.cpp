#include "qt/WaylandWindow.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "xdg-activation-v1-client-protocol.h"

namespace brindle::qt {

namespace {

// How long a window just shown may take to reach the screen to be activated once more there.
constexpr int kMapWaitMs = 3000;

// The compositor's activation, bound on the toolkit's connection with an event queue of its own,
// so that waiting for a token never dispatches the toolkit's events.
class Activation {
  public:
    static Activation& Instance() {
        static Activation one;
        return one;
    }
    bool Available() const { return manager_ != nullptr; }

    // A token for the program; empty when the compositor gave none. It names no surface of the
    // program's: a compositor may hand out such a token only for the window that has the focus.
    QString AskToken() {
        if (!manager_)
            return {};
        xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(manager_);
        QString token;
        static const xdg_activation_token_v1_listener listener = {
            [](void* data, xdg_activation_token_v1*, const char* text) {
                *static_cast<QString*>(data) = QString::fromUtf8(text);
            }};
        xdg_activation_token_v1_add_listener(request, &listener, &token);
        const QString appId = QGuiApplication::desktopFileName();
        if (!appId.isEmpty())
            xdg_activation_token_v1_set_app_id(request, appId.toUtf8().constData());
        xdg_activation_token_v1_commit(request);
        for (int round = 0; round < 5 && token.isEmpty(); ++round) {
            if (wl_display_roundtrip_queue(display_, queue_) < 0)
                break;
        }
        xdg_activation_token_v1_destroy(request);
        return token;
    }

    void Activate(const QString& token, wl_surface* surface) {
        if (!manager_ || !surface || token.isEmpty())
            return;
        xdg_activation_v1_activate(manager_, token.toUtf8().constData(), surface);
        wl_display_flush(display_);
    }

  private:
    Activation() {
        QPlatformNativeInterface* native =
            qGuiApp ? QGuiApplication::platformNativeInterface() : nullptr;
        if (!native || !OnWayland())
            return;
        display_ = static_cast<wl_display*>(
            native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
        if (!display_)
            return;
        queue_ = wl_display_create_queue(display_);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        static const wl_registry_listener listener = {
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                auto* self = static_cast<Activation*>(data);
                if (!self->manager_ && qstrcmp(interface, xdg_activation_v1_interface.name) == 0)
                    self->manager_ = static_cast<xdg_activation_v1*>(
                        wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
            },
            [](void*, wl_registry*, uint32_t) {}};
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip_queue(display_, queue_);
        wl_registry_destroy(registry);
    }
    // Kept for the program's life: the connection goes with the toolkit at exit.
    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    xdg_activation_v1* manager_ = nullptr;
};

QString& KeptToken() {
    static QString token;
    return token;
}

wl_surface* SurfaceOf(QWindow* window) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_surface*>(
                        native->nativeResourceForWindow(QByteArrayLiteral("surface"), window))
                  : nullptr;
}

// Asks the compositor to activate the window now: with the token kept, else one of its own.
void ActivateNow(QWindow* window) {
    wl_surface* surface = SurfaceOf(window);
    if (!surface)
        return;
    QString token = std::exchange(KeptToken(), QString());
    if (token.isEmpty())
        token = Activation::Instance().AskToken();
    Activation::Instance().Activate(token, surface);
}

// A window just shown is not on the screen yet, and the compositor activates only a window it
// shows: asked again once the window is first exposed, for a while. (A window on a workspace the
// screen does not show is never exposed, but the compositor knows it and took the first request.)
class ActivateWhenExposed : public QObject {
  public:
    explicit ActivateWhenExposed(QWindow* window) : QObject(window) {
        window->installEventFilter(this);
        QTimer::singleShot(kMapWaitMs, this, &QObject::deleteLater);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed()) {
            ActivateNow(window);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool IsActivationToken(const QString& token) {
    if (token.isEmpty() || token.size() > 512)
        return false;
    for (const QChar c : token) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return false;
    }
    return true;
}

void KeepActivationToken(const QString& token) {
    if (IsActivationToken(token))
        KeptToken() = token;
}

QString AskActivationToken() {
    return OnWayland() ? Activation::Instance().AskToken() : QString();
}

bool ActivateOnWayland(QWidget* widget) {
    if (!widget || !widget->isVisible() || !OnWayland() || !Activation::Instance().Available())
        return false;
    QWindow* window = widget->windowHandle();
    if (!window)
        return false;
    ActivateNow(window);
    if (!window->isExposed() && !window->findChild<ActivateWhenExposed*>())
        new ActivateWhenExposed(window);
    return true;
}

}  // namespace brindle::qt
