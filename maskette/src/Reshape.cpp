// Reshape: natural size or stretched, with or without a border, one colour see-through.

#include "Canvas.h"
#include "masklib/Maskette.h"

namespace masklib {

namespace {

// Clears the busy flag on every way out, errors included.
class BusyGuard {
  public:
    explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyGuard() { flag_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

  private:
    bool& flag_;
};

}  // namespace

void Maskette::Reshape() {
    if (reshapeBusy_) {
        return;
    }
    BusyGuard busy(reshapeBusy_);
    if (picture_.IsNothing() || picture_.Handle() == 0) {
        return;
    }
    Surface& s = surface_;
    Canvas& canvas = *tmpPic_;

    // Natural size: the picture's HiMetric size in twips. The size change raises Resize, which
    // finds the control busy.
    if (!stretch_) {
        s.SetWidth(ScaleX(static_cast<float>(picture_.WidthHiMetric()), kHiMetric, kTwips));
        s.SetHeight(ScaleY(static_cast<float>(picture_.HeightHiMetric()), kHiMetric, kTwips));
    }

    const bool framed = borderStyle_ != 0;
    if (stretch_ || framed) {
        canvas.SetWidth(s.Width());
        canvas.SetHeight(s.Height());
        canvas.PaintPicture(picture_, 0, 0, canvas.Width(), canvas.Height());
    }

    if (stretch_) {
        const std::int16_t mode = s.ScaleMode();
        s.SetScaleMode(kTwips);
        s.SetMaskPicture(masklib::Picture());
        s.SetPicture(masklib::Picture());
        s.DoEvents();
        s.SetScaleMode(mode);
    }

    if (borderStyle_ != 0) {
        canvas.Line(0, 0, 0, canvas.Height(), borderColor_);
        canvas.Line(0, 0, canvas.Width(), 0, borderColor_);
        canvas.Line(canvas.Width() - 15, canvas.Height() - 15, 0, canvas.Height() - 15,
                    borderColor_);
        canvas.Line(canvas.Width() - 15, canvas.Height() - 15, canvas.Width() - 15, 0,
                    borderColor_);
    }

    if (stretch_ || borderStyle_ != 0) {
        s.SetMaskPicture(canvas.Image());
        s.SetPicture(canvas.Image());
        canvas.ClearPicture();
    }
}

}  // namespace masklib
