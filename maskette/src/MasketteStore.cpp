// The control's lifecycle with its host: first placement, loading and saving its settings.

#include <cmath>

#include "Canvas.h"
#include "masklib/Maskette.h"

namespace masklib {

namespace {

Value I16(int v) {
    return static_cast<std::int16_t>(v);
}

Value I32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

Value F32(float v) {
    return v;
}

Value B(bool v) {
    return Boolean{v};
}

Value Nothing() {
    return Value(std::in_place_type<Object>);
}

Value Obj(const Picture& p) {
    if (p.IsNothing()) {
        return Nothing();
    }
    return Value(std::in_place_type<Object>, std::in_place_type<Picture>, p);
}

Value Obj(const Font& f) {
    return Object{f};
}

Colour C(const Value& v) {
    return static_cast<Colour>(ToInt32(v));
}

// Reads one entry and applies it; a failure names the entry.
template <class Apply>
void ReadEntry(const PropertySet& set, const char* name, const Value& fallback, Apply apply) {
    const QString n = QString::fromLatin1(name);
    try {
        apply(set.Read(n, fallback));
    } catch (const Error& e) {
        throw Error(e.Code(), QStringLiteral("Property \"%1\": %2").arg(n, e.what()));
    }
}

}  // namespace

void Maskette::InitProperties() {
    maskColor_ = 0;
    picture_ = masklib::Picture::Empty();
    stretch_ = false;
    surface_.SetFont(ambientFont_);
    toolTipText_.clear();
    borderStyle_ = 0;
    transparent_ = false;
    borderWidth_ = 1;
    borderColor_ = 255;
}

void Maskette::ReadProperties(const PropertySet& set) {
    Surface& s = surface_;
    ReadEntry(set, "Stretch", B(false), [&](const Value& v) { stretch_ = ToBool(v); });
    ReadEntry(set, "MaskColor", I32(0), [&](const Value& v) { SetMaskColor(C(v)); });
    ReadEntry(set, "Picture", Nothing(), [&](const Value& v) { SetPicture(ToPicture(v)); });
    ReadEntry(set, "Transparent", B(false), [&](const Value& v) { SetTransparent(ToBool(v)); });
    ReadEntry(set, "Enabled", B(true), [&](const Value& v) { s.SetEnabled(ToBool(v)); });
    ReadEntry(set, "Font", Obj(ambientFont_), [&](const Value& v) { s.SetFont(ToFont(v)); });
    ReadEntry(set, "MouseIcon", Nothing(), [&](const Value& v) { SetMouseIcon(ToPicture(v)); });
    ReadEntry(set, "MousePointer", I16(0), [&](const Value& v) { s.SetMousePointer(ToInt16(v)); });
    ReadEntry(set, "ToolTipText", QString(), [&](const Value& v) { toolTipText_ = ToString(v); });
    ReadEntry(set, "Appearance", I16(1), [&](const Value& v) { s.SetAppearance(ToInt16(v)); });
    ReadEntry(set, "CurrentX", F32(0), [&](const Value& v) { s.SetCurrentX(ToFloat(v)); });
    ReadEntry(set, "CurrentY", F32(0), [&](const Value& v) { s.SetCurrentY(ToFloat(v)); });
    ReadEntry(set, "ScaleTop", F32(0), [&](const Value& v) { s.SetScaleTop(ToFloat(v)); });
    ReadEntry(set, "ScaleWidth", F32(1815), [&](const Value& v) { s.SetScaleWidth(ToFloat(v)); });
    ReadEntry(set, "ScaleMode", I16(1), [&](const Value& v) { s.SetScaleMode(ToInt16(v)); });
    ReadEntry(set, "ScaleHeight", F32(1695), [&](const Value& v) { s.SetScaleHeight(ToFloat(v)); });
    ReadEntry(set, "ScaleLeft", F32(0), [&](const Value& v) { s.SetScaleLeft(ToFloat(v)); });
    ReadEntry(set, "ForeColor", I32(kButtonTextColour),
              [&](const Value& v) { s.SetForeColor(C(v)); });
    ReadEntry(set, "FontBold", B(false), [&](const Value& v) { s.SetFontBold(ToBool(v)); });
    ReadEntry(set, "FontItalic", B(false), [&](const Value& v) { s.SetFontItalic(ToBool(v)); });
    ReadEntry(set, "FontName", QStringLiteral("MS Sans Serif"),
              [&](const Value& v) { s.SetFontName(ToString(v)); });
    ReadEntry(set, "FontSize", F32(8), [&](const Value& v) { s.SetFontSize(ToFloat(v)); });
    ReadEntry(set, "FontStrikethru", B(false),
              [&](const Value& v) { s.SetFontStrikethru(ToBool(v)); });
    ReadEntry(set, "DrawMode", I16(13), [&](const Value& v) { s.SetDrawMode(ToInt16(v)); });
    ReadEntry(set, "DrawStyle", I16(0), [&](const Value& v) { s.SetDrawStyle(ToInt16(v)); });
    ReadEntry(set, "DrawWidth", I16(1), [&](const Value& v) { s.SetDrawWidth(ToInt16(v)); });
    ReadEntry(set, "FillColor", I32(0), [&](const Value& v) { s.SetFillColor(C(v)); });
    ReadEntry(set, "FillStyle", I16(1), [&](const Value& v) { s.SetFillStyle(ToInt16(v)); });
    ReadEntry(set, "BorderColor", I32(255), [&](const Value& v) { borderColor_ = C(v); });
    ReadEntry(set, "BorderStyle", I32(0), [&](const Value& v) { borderStyle_ = ToInt32(v); });
    ReadEntry(set, "BorderWidth", I16(1), [&](const Value& v) { SetBorderWidth(ToInt16(v)); });
}

void Maskette::WriteProperties(PropertySet& set) const {
    const Surface& s = surface_;
    const masklib::Font& f = s.GetFont();
    set.Write("MaskColor", I32(maskColor_), I32(0));
    set.Write("Picture", Obj(picture_), Nothing());
    set.Write("Stretch", B(stretch_), B(false));
    set.Write("Enabled", B(s.Enabled()), B(true));
    set.Write("Font", Obj(f), Obj(ambientFont_));
    set.Write("MouseIcon", Obj(s.MouseIcon()), Nothing());
    set.Write("MousePointer", I16(s.MousePointer()), I16(0));
    set.Write("ToolTipText", toolTipText_, QString());
    set.Write("Transparent", B(transparent_), B(false));
    set.Write("Appearance", I16(s.Appearance()), I16(1));
    set.Write("CurrentX", F32(s.CurrentX()), F32(0));
    set.Write("CurrentY", F32(s.CurrentY()), F32(0));
    set.Write("ScaleTop", F32(s.ScaleTop()), F32(0));
    set.Write("ScaleWidth", F32(s.ScaleWidth()), F32(1815));
    set.Write("ScaleMode", I16(s.ScaleMode()), I16(1));
    set.Write("ScaleHeight", F32(s.ScaleHeight()), F32(1695));
    set.Write("ScaleLeft", F32(s.ScaleLeft()), F32(0));
    set.Write("ForeColor", I32(s.ForeColor()), I32(kButtonTextColour));
    set.Write("FontBold", B(f.Bold()), B(false));
    set.Write("FontItalic", B(f.Italic), B(false));
    set.Write("FontName", f.Name, QString());
    set.Write("FontSize", F32(f.Size), F32(0));
    set.Write("FontStrikethru", B(f.Strikethru), B(false));
    set.Write("DrawMode", I16(s.DrawMode()), I16(13));
    set.Write("DrawStyle", I16(s.DrawStyle()), I16(0));
    set.Write("DrawWidth", I16(s.DrawWidth()), I16(1));
    set.Write("FillColor", I32(s.FillColor()), I32(0));
    set.Write("FillStyle", I16(s.FillStyle()), I16(1));
    set.Write("BorderWidth", I16(borderWidth_), I16(1));
    set.Write("BorderColor", I32(borderColor_), I32(255));
    set.Write("BorderStyle", I32(borderStyle_), I32(0));
}

void LoadControl(Maskette& control, const PropertySet& set) {
    Surface& s = control.GetSurface();
    const auto pixels = [&](const char* name, int current) {
        const Value* v = set.Find(QString::fromLatin1(name));
        if (!v) {
            return current;
        }
        const std::int32_t hiMetric = ToInt32(*v);
        if (hiMetric < 0 || hiMetric > 10'000'000) {
            throw Error(ErrorCode::InvalidPropertyValue,
                        QStringLiteral("Property \"%1\": an extent of %2 HiMetric")
                            .arg(QString::fromLatin1(name))
                            .arg(hiMetric));
        }
        return static_cast<int>(std::lround(hiMetric * 96.0 / 2540.0));
    };
    control.HostResize(pixels("_extentx", s.PixelWidth()), pixels("_extenty", s.PixelHeight()));
    control.ReadProperties(set);
}

void LoadControl(Maskette& control, const QByteArray& storedSet) {
    LoadControl(control, PropertySet::FromBytes(storedSet));
}

PropertySet SaveControl(const Maskette& control) {
    PropertySet set;
    const Surface& s = control.GetSurface();
    set.Add(QStringLiteral("_extentx"),
            static_cast<std::int32_t>(PixelsToHiMetric(s.PixelWidth())));
    set.Add(QStringLiteral("_extenty"),
            static_cast<std::int32_t>(PixelsToHiMetric(s.PixelHeight())));
    control.WriteProperties(set);
    return set;
}

}  // namespace masklib
