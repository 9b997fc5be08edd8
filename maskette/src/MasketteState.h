#pragma once

// The control's state: its kept properties, its hidden canvas, and what it passes on from its
// surface to its host.

#include <memory>
#include <vector>

#include "Canvas.h"
#include "Raise.h"
#include "masklib/Maskette.h"

namespace masklib {

struct MASKLIB_INTERNAL Maskette::State {
    State(Maskette& control, Surface& s);
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Tells the host that `property`'s setter ran.
    void Notify(const char* property);
    // Makes the surface's MaskPicture a copy of its Image, so what was drawn joins the shape.
    void RefreshMask();

    // The surface's Resize runs Reshape; its mouse and keyboard events go to the host's handlers
    // as they are when the event comes.
    void PassEventsOn();
    template <typename Signature>
    std::function<Signature> PassOn(std::function<Signature> ControlEvents::*event) {
        return [this, event](auto&... args) { Raise(control.Events.*event, args...); };
    }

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
