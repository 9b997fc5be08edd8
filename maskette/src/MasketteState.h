#pragma once

// The control's state: its kept properties, its hidden canvas, and what it passes on from its
// surface to its host.

#include <memory>
#include <vector>

#include "Canvas.h"
#include "masklib/Maskette.h"

namespace masklib {

struct MASKLIB_INTERNAL Maskette::State : SurfaceEvents {
    State(Maskette& control, Surface& s);
    ~State() override;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Tells the host that `property`'s setter ran.
    void Notify(const char* property);
    // Makes the surface's MaskPicture a copy of its Image, so what was drawn joins the shape.
    void RefreshMask();

    void Resize() override { control.Reshape(); }
    void Click() override;
    void DblClick() override;
    void KeyDown(std::int16_t& keyCode, std::int16_t& shift) override;
    void KeyPress(std::int16_t& keyAscii) override;
    void KeyUp(std::int16_t& keyCode, std::int16_t& shift) override;
    void MouseDown(std::int16_t& button, std::int16_t& shift, float& x, float& y) override;
    void MouseMove(std::int16_t& button, std::int16_t& shift, float& x, float& y) override;
    void MouseUp(std::int16_t& button, std::int16_t& shift, float& x, float& y) override;

    // The stored properties, one row each (MasketteStore.cpp).
    struct Property;
    static const std::vector<Property>& Properties();

    // Gives the kept properties their defaults from the property table (MasketteStore), without
    // announcing them.
    void InitKeptProperties();

    Maskette& control;
    Surface& surface;
    Canvas tmpPic;
    masklib::Font ambientFont;
    // The kept properties; their first values come from the property table (MasketteStore).
    Colour maskColor = 0;
    masklib::Picture picture;
    bool stretch = false;
    bool transparent = false;
    QString toolTipText;
    std::int16_t borderWidth = 0;
    Colour borderColor = 0;
    std::int32_t borderStyle = 0;
    // Host placement and reshape guard.
    bool reshapeBusy = false;
    int left = 0;
    int top = 0;
    bool visible = true;
};

}  // namespace masklib
