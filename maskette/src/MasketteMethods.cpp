// The control's drawing methods, unit conversions and the events it passes to its host.

#include "MasketteState.h"
#include "Raise.h"

namespace masklib {

void Maskette::State::RefreshMask() {
    surface.SetMaskPicture(surface.Image());
}

std::int32_t Maskette::Point(float x, float y) const {
    return d_->surface.Point(x, y);
}

void Maskette::DrawCircle(float x, float y, float radius, std::optional<Colour> color,
                          std::optional<float> startPos, std::optional<float> endPos,
                          std::optional<float> aspect) {
    // Each optional part is passed only when all parts before it are.
    if (!color) {
        // Example: a colour and an end position without a start position give a full circle in
        // that colour, because endPos and then aspect are dropped as well.
        startPos.reset();
    }
    if (!startPos) {
        endPos.reset();
    }
    if (!endPos) {
        aspect.reset();
    }
    d_->surface.DrawCircle(x, y, radius, color, startPos, endPos, aspect);
    // The mask is refreshed after each drawing call, so new marks join the control's shape at
    // once.
    d_->RefreshMask();
}

void Maskette::Cls() {
    d_->surface.Cls();
    // Clearing sets the mask from the surface's Picture instead of its Image, so drawn marks leave
    // the shape; Reshape then runs on the new mask.
    d_->surface.SetMaskPicture(d_->surface.Picture());
    Reshape();
}

void Maskette::PointSet(float x, float y, Colour color) {
    d_->surface.PointSet(x, y, color);
    d_->RefreshMask();
}

float Maskette::ScaleX(float width, std::optional<std::int16_t> fromScale,
                       std::optional<std::int16_t> toScale) const {
    return d_->surface.ScaleX(width, fromScale, toScale);
}

float Maskette::ScaleY(float height, std::optional<std::int16_t> fromScale,
                       std::optional<std::int16_t> toScale) const {
    return d_->surface.ScaleY(height, fromScale, toScale);
}

void Maskette::DrawText(const QString& text) {
    d_->surface.DrawText(text);
    d_->RefreshMask();
}

void Maskette::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::optional<Colour> color, std::optional<bool> box,
                        std::optional<bool> fill) {
    LineShape shape = LineShape::Line;
    // Box and fill count only when a colour is passed too; with no colour, the surface gets a
    // plain line whatever box and fill hold.
    if (color && box) {
        shape = fill ? LineShape::FilledBox : LineShape::Box;
    }
    // The surface takes float coordinates, so the integer ends are widened.
    d_->surface.DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                         static_cast<float>(y2), color, shape);
    d_->RefreshMask();
}

void Maskette::State::PassEventsOn() {
    // Resize stays inside the control and reshapes it; the other events listed here go on to the
    // host.
    surface.Events.Resize = [this] { control.Reshape(); };
    surface.Events.Click = PassOn(&ControlEvents::Click);
    surface.Events.DblClick = PassOn(&ControlEvents::DblClick);
    surface.Events.KeyDown = PassOn(&ControlEvents::KeyDown);
    surface.Events.KeyPress = PassOn(&ControlEvents::KeyPress);
    surface.Events.KeyUp = PassOn(&ControlEvents::KeyUp);
    surface.Events.MouseDown = PassOn(&ControlEvents::MouseDown);
    surface.Events.MouseMove = PassOn(&ControlEvents::MouseMove);
    surface.Events.MouseUp = PassOn(&ControlEvents::MouseUp);
}

}  // namespace masklib
