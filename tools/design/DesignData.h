#pragma once

// The Maskette instances of the calendar windows and their design-time settings.

#include <QImage>
#include <QString>
#include <vector>

#include "masklib/Maskette.h"

namespace brindle::design {

struct MasketteDesign {
    QString Form;      // "LargeForm", "MediumForm", "SmallForm"
    QString Instance;  // "TransPictureCtl1", "ImgDayIndicator", "ImgYearPos0".."ImgYearPos3"
    QImage Picture;
    masklib::Colour MaskColor = 0;
    bool Stretch = false;
    QSize StretchedSize;  // pixels, for a stretched instance
    std::int16_t MousePointer = 0;
    bool StoresCursorIcon = false;

    // e.g. "LargeForm.ImgYearPos0.ctl"
    QString FileName() const { return Form + QLatin1Char('.') + Instance + ".ctl"; }
};

// All eighteen instances, from the project's artwork.
std::vector<MasketteDesign> ShippedInstances();

// The stored set of one instance: a control is placed, given its settings and saved, as a form
// designer does.
QByteArray StoredSet(const MasketteDesign& design);

}  // namespace brindle::design
