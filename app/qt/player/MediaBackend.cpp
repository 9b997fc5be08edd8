/*
 * Sets QT_MEDIA_BACKEND so Qt Multimedia uses GStreamer.
 */
#include "qt/player/MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace brindle::qt {

void PrepareMediaBackend() {
    qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("gstreamer"));
}

}  // namespace brindle::qt
