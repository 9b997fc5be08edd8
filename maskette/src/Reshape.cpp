// Reshape: natural size or stretched, with or without a border, one colour see-through.

#include "MasketteState.h"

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
    if (d_->reshapeBusy) {
        return;
    }
    BusyGuard busy(d_->reshapeBusy);
    if (d_->picture.IsNothing() || d_->picture.Handle() == 0) {
        return;
    }
    Surface& s = d_->surface;
    Canvas& canvas = d_->tmpPic;

    // Natural size: the picture's HiMetric size in twips. The size change raises Resize, which
    // finds the control busy.
    if (!d_->stretch) {
        s.SetWidth(ScaleX(static_cast<float>(d_->picture.WidthHiMetric()), kHiMetric, kTwips));
        s.SetHeight(ScaleY(static_cast<float>(d_->picture.HeightHiMetric()), kHiMetric, kTwips));
    }

    const bool framed = d_->borderStyle != 0;
    if (d_->stretch || framed) {
        canvas.SetWidth(s.Width());
        canvas.SetHeight(s.Height());
        canvas.PaintPicture(d_->picture, 0, 0, canvas.Width(), canvas.Height());
    }

    if (d_->stretch) {
        const std::int16_t mode = s.ScaleMode();
        s.SetScaleMode(kTwips);
        s.SetMaskPicture(masklib::Picture());
        s.SetPicture(masklib::Picture());
        s.DoEvents();
        s.SetScaleMode(mode);
    }

    if (d_->borderStyle != 0) {
        canvas.Line(0, 0, 0, canvas.Height(), d_->borderColor);
        canvas.Line(0, 0, canvas.Width(), 0, d_->borderColor);
        canvas.Line(canvas.Width() - 15, canvas.Height() - 15, 0, canvas.Height() - 15,
                    d_->borderColor);
        canvas.Line(canvas.Width() - 15, canvas.Height() - 15, canvas.Width() - 15, 0,
                    d_->borderColor);
    }

    if (d_->stretch || d_->borderStyle != 0) {
        s.SetMaskPicture(canvas.Image());
        s.SetPicture(canvas.Image());
        canvas.ClearPicture();
    }
}

}  // namespace masklib
