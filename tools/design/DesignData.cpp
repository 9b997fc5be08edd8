/*
 * Builds the design-time settings of the calendar windows' Maskette controls and turns one design
 * into the bytes a form designer would save. ShippedInstances gives each of three forms a
 * preferences picture, a day indicator and four year digits. StoredSet places a fresh control,
 * applies one design's settings and saves it.
 */
#include "DesignData.h"

#include <QWidget>
#include <memory>

#include "qt/artwork/Artwork.h"

namespace brindle::design {

namespace {

// Pointer value for the preferences and year instances; the indicator keeps the default 0.
constexpr std::int16_t kCustomPointer = 99;

masklib::Colour Stored(QRgb rgb) {
    return masklib::FromRgb(rgb);
}

// The digits the year pictures show at design time.
constexpr int kDesignYearDigits[4] = {2, 0, 2, 4};

}  // namespace

// Forms come out in table order, each as preferences, indicator, then year positions 0 to 3.
std::vector<MasketteDesign> ShippedInstances() {
    struct Window {
        const char* form;
        char size;
        bool stretchIndicator;
        QSize indicatorSize;
        bool indicatorCursor;
    };
    // Only the medium and small indicators are stretched, to these pixel sizes, and only the
    // medium one stores the cursor icon.
    const Window windows[] = {
        {"LargeForm", 'L', false, QSize(), false},
        {"MediumForm", 'M', true, QSize(24, 26), true},
        {"SmallForm", 'S', true, QSize(20, 19), false},
    };
    std::vector<MasketteDesign> out;
    for (const Window& w : windows) {
        const QString form = QString::fromLatin1(w.form);
        MasketteDesign pref;
        pref.Form = form;
        pref.Instance = QStringLiteral("TransPictureCtl1");
        pref.Picture = art::PreferencesPicture(w.size);
        pref.MaskColor = Stored(art::kPreferencesMaskColor);
        pref.MousePointer = kCustomPointer;
        pref.StoresCursorIcon = true;
        out.push_back(pref);

        MasketteDesign indicator;
        indicator.Form = form;
        indicator.Instance = QStringLiteral("ImgDayIndicator");
        indicator.Picture = art::DayIndicator();
        indicator.MaskColor = Stored(art::kIndicatorMaskColor);
        indicator.Stretch = w.stretchIndicator;
        indicator.StretchedSize = w.indicatorSize;
        indicator.StoresCursorIcon = w.indicatorCursor;
        out.push_back(indicator);

        for (int i = 0; i < 4; ++i) {
            const int digit = kDesignYearDigits[i];
            MasketteDesign year;
            year.Form = form;
            year.Instance = QStringLiteral("ImgYearPos%1").arg(i);
            year.Picture =
                art::ListPicture(w.size, art::PictureList::Year, digit == 0 ? 10 : digit);
            year.MaskColor = Stored(art::kYearMaskColor);
            year.MousePointer = kCustomPointer;
            year.StoresCursorIcon = true;
            out.push_back(year);
        }
    }
    return out;
}

QByteArray StoredSet(const MasketteDesign& d) {
    masklib::Maskette* control =
        masklib::CreateControl(QString::fromLatin1(masklib::kProgId), nullptr);
    // The widget is held here and released when the function returns.
    const std::unique_ptr<QWidget> widget(control->Widget());
    control->InitProperties();
    // Only stretched designs are resized.
    if (d.Stretch) {
        control->SetStretch(true);
        control->HostResize(d.StretchedSize.width(), d.StretchedSize.height());
    }
    control->SetMaskColor(d.MaskColor);
    control->SetPicture(d.Picture);
    control->SetTransparent(true);
    if (d.StoresCursorIcon) {
        const QImage cursor = art::SelectCursorPixmap().toImage();
        control->SetMouseIcon(masklib::Picture::FromCursor(cursor, art::SelectCursorHotSpot()));
    }
    control->SetMousePointer(d.MousePointer);
    // A user-defined scale measuring the control in twips.
    control->SetScaleWidth(control->GetSurface().Width());
    control->SetScaleHeight(control->GetSurface().Height());
    return masklib::SaveControl(*control).ToBytes();
}

}  // namespace brindle::design
