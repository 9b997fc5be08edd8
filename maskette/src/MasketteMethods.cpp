// The control's drawing methods, unit conversions and the events it passes to its host.

#include "MasketteState.h"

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
        startPos.reset();
    }
    if (!startPos) {
        endPos.reset();
    }
    if (!endPos) {
        aspect.reset();
    }
    d_->surface.Circle(x, y, radius, color, startPos, endPos, aspect);
    d_->RefreshMask();
}

void Maskette::Cls() {
    d_->surface.Cls();
    d_->surface.SetMaskPicture(d_->surface.GetPicture());
    Reshape();
}

void Maskette::PointSet(float x, float y, Colour color) {
    d_->surface.PSet(x, y, color);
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
    d_->surface.Print(text);
    d_->RefreshMask();
}

void Maskette::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::optional<Colour> color, std::optional<bool> box,
                        std::optional<bool> fill) {
    LineShape shape = LineShape::Line;
    if (color && box) {
        shape = fill ? LineShape::FilledBox : LineShape::Box;
    }
    d_->surface.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                     static_cast<float>(y2), color, shape);
    d_->RefreshMask();
}

void Maskette::State::Click() {
    if (control.Events.Click) {
        control.Events.Click();
    }
}

void Maskette::State::DblClick() {
    if (control.Events.DblClick) {
        control.Events.DblClick();
    }
}

void Maskette::State::KeyDown(std::int16_t& keyCode, std::int16_t& shift) {
    if (control.Events.KeyDown) {
        control.Events.KeyDown(keyCode, shift);
    }
}

void Maskette::State::KeyPress(std::int16_t& keyAscii) {
    if (control.Events.KeyPress) {
        control.Events.KeyPress(keyAscii);
    }
}

void Maskette::State::KeyUp(std::int16_t& keyCode, std::int16_t& shift) {
    if (control.Events.KeyUp) {
        control.Events.KeyUp(keyCode, shift);
    }
}

void Maskette::State::MouseDown(std::int16_t& button, std::int16_t& shift, float& x, float& y) {
    if (control.Events.MouseDown) {
        control.Events.MouseDown(button, shift, x, y);
    }
}

void Maskette::State::MouseMove(std::int16_t& button, std::int16_t& shift, float& x, float& y) {
    if (control.Events.MouseMove) {
        control.Events.MouseMove(button, shift, x, y);
    }
}

void Maskette::State::MouseUp(std::int16_t& button, std::int16_t& shift, float& x, float& y) {
    if (control.Events.MouseUp) {
        control.Events.MouseUp(button, shift, x, y);
    }
}

}  // namespace masklib
