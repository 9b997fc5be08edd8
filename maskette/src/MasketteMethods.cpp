// The control's drawing methods, unit conversions and the events it passes to its host.

#include "masklib/Maskette.h"

namespace masklib {

void Maskette::RefreshMask() {
    surface_.SetMaskPicture(surface_.Image());
}

std::int32_t Maskette::Point(float x, float y) const {
    return surface_.Point(x, y);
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
    surface_.Circle(x, y, radius, color, startPos, endPos, aspect);
    RefreshMask();
}

void Maskette::Cls() {
    surface_.Cls();
    surface_.SetMaskPicture(surface_.GetPicture());
    Reshape();
}

void Maskette::PointSet(float x, float y, Colour color) {
    surface_.PSet(x, y, color);
    RefreshMask();
}

float Maskette::ScaleX(float width, std::optional<std::int16_t> fromScale,
                       std::optional<std::int16_t> toScale) const {
    return surface_.ScaleX(width, fromScale, toScale);
}

float Maskette::ScaleY(float height, std::optional<std::int16_t> fromScale,
                       std::optional<std::int16_t> toScale) const {
    return surface_.ScaleY(height, fromScale, toScale);
}

void Maskette::DrawText(const QString& text) {
    surface_.Print(text);
    RefreshMask();
}

void Maskette::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::optional<Colour> color, std::optional<bool> box,
                        std::optional<bool> fill) {
    LineShape shape = LineShape::Line;
    if (color && box) {
        shape = fill ? LineShape::FilledBox : LineShape::Box;
    }
    surface_.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                  static_cast<float>(y2), color, shape);
    RefreshMask();
}

void Maskette::Click() {
    if (Events.Click) {
        Events.Click();
    }
}

void Maskette::DblClick() {
    if (Events.DblClick) {
        Events.DblClick();
    }
}

void Maskette::KeyDown(std::int16_t& keyCode, std::int16_t& shift) {
    if (Events.KeyDown) {
        Events.KeyDown(keyCode, shift);
    }
}

void Maskette::KeyPress(std::int16_t& keyAscii) {
    if (Events.KeyPress) {
        Events.KeyPress(keyAscii);
    }
}

void Maskette::KeyUp(std::int16_t& keyCode, std::int16_t& shift) {
    if (Events.KeyUp) {
        Events.KeyUp(keyCode, shift);
    }
}

void Maskette::MouseDown(std::int16_t& button, std::int16_t& shift, float& x, float& y) {
    if (Events.MouseDown) {
        Events.MouseDown(button, shift, x, y);
    }
}

void Maskette::MouseMove(std::int16_t& button, std::int16_t& shift, float& x, float& y) {
    if (Events.MouseMove) {
        Events.MouseMove(button, shift, x, y);
    }
}

void Maskette::MouseUp(std::int16_t& button, std::int16_t& shift, float& x, float& y) {
    if (Events.MouseUp) {
        Events.MouseUp(button, shift, x, y);
    }
}

}  // namespace masklib
