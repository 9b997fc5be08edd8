#pragma once

namespace brindle::qt {

// Chooses the media backend of the process. Must run before the first QMediaPlayer is created
// (in practice: before QApplication), because Qt reads the choice once. The GStreamer backend
// is used because the FFmpeg one aborts on machines without a sound device.
void PrepareMediaBackend();

}  // namespace brindle::qt
