// The control's lifecycle with its host: first placement, loading and saving its settings.

#include <algorithm>
#include <cmath>
#include <optional>

#include "Limits.h"
#include "MasketteState.h"

namespace masklib {

namespace {

// The stored form of a property's value.
Value Stored(std::int16_t v) {
    return v;
}
Value Stored(std::int32_t v) {
    return v;
}
Value Stored(Colour v) {
    return static_cast<std::int32_t>(v);
}
Value Stored(float v) {
    return v;
}
Value Stored(bool v) {
    return Boolean{v};
}
Value Stored(const QString& v) {
    return v;
}
Value Stored(const Picture& p) {
    if (p.IsNothing()) {
        return Value(std::in_place_type<Object>);
    }
    return Value(std::in_place_type<Object>, std::in_place_type<Picture>, p);
}
Value Stored(const Font& f) {
    return Object{f};
}

// A stored value taken as a property's type; raises Error(TypeMismatch or Overflow).
template <class T>
T Taken(const Value& v);
template <>
std::int16_t Taken(const Value& v) {
    return ToInt16(v);
}
template <>
std::int32_t Taken(const Value& v) {
    return ToInt32(v);
}
template <>
Colour Taken(const Value& v) {
    return static_cast<Colour>(ToInt32(v));
}
template <>
float Taken(const Value& v) {
    return ToFloat(v);
}
template <>
bool Taken(const Value& v) {
    return ToBool(v);
}
template <>
QString Taken(const Value& v) {
    return ToString(v);
}
template <>
Picture Taken(const Value& v) {
    return ToPicture(v);
}
template <>
Font Taken(const Value& v) {
    return ToFont(v);
}

}  // namespace

// One stored property: its name, its stored type (that of its default), its default, its place
// in the stored order (the table's order) and in the reading order, how it is read from the
// control and how a stored value is applied.
//
// The default is what a set without the entry stands for on reading, and what is not written.
// The one Font-typed property defaults to the host's ambient font.
struct Maskette::State::Property {
    const char* name = "";
    int readStep = 0;  // ReadProperties applies the entries in this order
    Value writeDefault;
    Value readDefault;
    bool ambientFont = false;
    std::function<Value(const State&)> get;
    std::function<void(State&, const Value&)> read;
    std::function<void(State&)> init;  // kept properties: store the default, no announcement

    Value WriteDefault(const State& s) const {
        return ambientFont ? Stored(s.ambientFont) : writeDefault;
    }
    Value ReadDefault(const State& s) const {
        return ambientFont ? Stored(s.ambientFont) : readDefault;
    }
    // Where reading assumes another default than writing leaves out.
    Property ReadAssuming(const Value& v) && {
        readDefault = v;
        return std::move(*this);
    }

    // A property the control keeps in `field`; `apply` stores a read value (directly, or through
    // the setter where the setter's extra work is wanted).
    template <class T>
    static Property Kept(const char* name, int step, T def, T State::*field,
                         void (*apply)(State&, T)) {
        Property p;
        p.name = name;
        p.readStep = step;
        p.writeDefault = Stored(def);
        p.readDefault = p.writeDefault;
        p.ambientFont = std::is_same_v<T, masklib::Font>;
        p.get = [field](const State& s) { return Stored(s.*field); };
        p.read = [apply](State& s, const Value& v) { apply(s, Taken<T>(v)); };
        p.init = [field, def](State& s) { s.*field = def; };
        return p;
    }

    // A property the surface keeps.
    template <class T>
    static Property Forwarded(const char* name, int step, T def, T (*get)(const State&),
                              void (*apply)(State&, T)) {
        Property p;
        p.name = name;
        p.readStep = step;
        p.writeDefault = Stored(def);
        p.readDefault = p.writeDefault;
        p.ambientFont = std::is_same_v<T, masklib::Font>;
        p.get = [get](const State& s) { return Stored(get(s)); };
        p.read = [apply](State& s, const Value& v) { apply(s, Taken<T>(v)); };
        return p;
    }
};

const std::vector<Maskette::State::Property>& Maskette::State::Properties() {
    using P = Property;
    using S = State;
    using I16 = std::int16_t;
    using I32 = std::int32_t;
    static const std::vector<Property> kTable = [] {
        std::vector<Property> t;
        // In the stored order. The reading order (the numbers) differs: Stretch comes before
        // Picture, whose setter shapes the control for it; Transparent right after Picture; and
        // BorderWidth last, whose setter reshapes with the border's colour and style read.
        t.push_back(P::Kept<Colour>("MaskColor", 2, 0, &S::maskColor,
                                    [](S& s, Colour v) { s.control.SetMaskColor(v); }));
        // Nothing when read or left out; a new control has the empty picture (InitProperties).
        t.push_back(
            P::Kept<masklib::Picture>("Picture", 3, masklib::Picture(), &S::picture,
                                      [](S& s, masklib::Picture v) { s.control.SetPicture(v); }));
        t.push_back(
            P::Kept<bool>("Stretch", 1, false, &S::stretch, [](S& s, bool v) { s.stretch = v; }));
        t.push_back(P::Forwarded<bool>(
            "Enabled", 5, true, [](const S& s) { return s.surface.Enabled(); },
            [](S& s, bool v) { s.surface.SetEnabled(v); }));
        t.push_back(P::Forwarded<masklib::Font>(
            "Font", 6, masklib::Font(), [](const S& s) { return s.surface.Font(); },
            [](S& s, masklib::Font v) { s.surface.SetFont(v); }));
        t.push_back(P::Forwarded<masklib::Picture>(
            "MouseIcon", 7, masklib::Picture(), [](const S& s) { return s.surface.MouseIcon(); },
            [](S& s, masklib::Picture v) { s.control.SetMouseIcon(v); }));
        t.push_back(P::Forwarded<I16>(
            "MousePointer", 8, 0, [](const S& s) { return s.surface.MousePointer(); },
            [](S& s, I16 v) { s.surface.SetMousePointer(v); }));
        t.push_back(P::Kept<QString>("ToolTipText", 9, QString(), &S::toolTipText,
                                     [](S& s, QString v) { s.toolTipText = v; }));
        t.push_back(P::Kept<bool>("Transparent", 4, false, &S::transparent,
                                  [](S& s, bool v) { s.control.SetTransparent(v); }));
        t.push_back(P::Forwarded<I16>(
            "Appearance", 10, 1, [](const S& s) { return s.surface.Appearance(); },
            [](S& s, I16 v) { s.surface.SetAppearance(v); }));
        t.push_back(P::Forwarded<float>(
            "CurrentX", 11, 0, [](const S& s) { return s.surface.CurrentX(); },
            [](S& s, float v) { s.surface.SetCurrentX(v); }));
        t.push_back(P::Forwarded<float>(
            "CurrentY", 12, 0, [](const S& s) { return s.surface.CurrentY(); },
            [](S& s, float v) { s.surface.SetCurrentY(v); }));
        t.push_back(P::Forwarded<float>(
            "ScaleTop", 13, 0, [](const S& s) { return s.surface.ScaleTop(); },
            [](S& s, float v) { s.surface.SetScaleTop(v); }));
        t.push_back(P::Forwarded<float>(
            "ScaleWidth", 14, 1815, [](const S& s) { return s.surface.ScaleWidth(); },
            [](S& s, float v) { s.surface.SetScaleWidth(v); }));
        t.push_back(P::Forwarded<I16>(
            "ScaleMode", 15, kTwips, [](const S& s) { return s.surface.ScaleMode(); },
            [](S& s, I16 v) { s.surface.SetScaleMode(v); }));
        t.push_back(P::Forwarded<float>(
            "ScaleHeight", 16, 1695, [](const S& s) { return s.surface.ScaleHeight(); },
            [](S& s, float v) { s.surface.SetScaleHeight(v); }));
        t.push_back(P::Forwarded<float>(
            "ScaleLeft", 17, 0, [](const S& s) { return s.surface.ScaleLeft(); },
            [](S& s, float v) { s.surface.SetScaleLeft(v); }));
        t.push_back(P::Forwarded<Colour>(
            "ForeColor", 18, kButtonTextColour, [](const S& s) { return s.surface.ForeColor(); },
            [](S& s, Colour v) { s.surface.SetForeColor(v); }));
        t.push_back(P::Forwarded<bool>(
            "FontBold", 19, false, [](const S& s) { return s.surface.Font().Bold(); },
            [](S& s, bool v) { s.surface.SetFontBold(v); }));
        t.push_back(P::Forwarded<bool>(
            "FontItalic", 20, false, [](const S& s) { return s.surface.Font().Italic; },
            [](S& s, bool v) { s.surface.SetFontItalic(v); }));
        // FontName and FontSize repeat the masklib::Font object's name and size as plain entries.
        // The format writes them for every font (no font has an empty name or a size of 0, the
        // defaults they are compared with), so a reader that does not know font objects still
        // finds them; a set without them is read as the classic system font, MS Sans Serif at
        // 8 points.
        t.push_back(P::Forwarded<QString>(
                        "FontName", 21, QString(), [](const S& s) { return s.surface.Font().Name; },
                        [](S& s, QString v) { s.surface.SetFontName(v); })
                        .ReadAssuming(QStringLiteral("MS Sans Serif")));
        t.push_back(P::Forwarded<float>(
                        "FontSize", 22, 0.0f, [](const S& s) { return s.surface.Font().Size; },
                        [](S& s, float v) { s.surface.SetFontSize(v); })
                        .ReadAssuming(8.0f));
        t.push_back(P::Forwarded<bool>(
            "FontStrikethru", 23, false, [](const S& s) { return s.surface.Font().Strikethru; },
            [](S& s, bool v) { s.surface.SetFontStrikethru(v); }));
        t.push_back(P::Forwarded<I16>(
            "DrawMode", 24, 13, [](const S& s) { return s.surface.DrawMode(); },
            [](S& s, I16 v) { s.surface.SetDrawMode(v); }));
        t.push_back(P::Forwarded<I16>(
            "DrawStyle", 25, 0, [](const S& s) { return s.surface.DrawStyle(); },
            [](S& s, I16 v) { s.surface.SetDrawStyle(v); }));
        t.push_back(P::Forwarded<I16>(
            "DrawWidth", 26, 1, [](const S& s) { return s.surface.DrawWidth(); },
            [](S& s, I16 v) { s.surface.SetDrawWidth(v); }));
        t.push_back(P::Forwarded<Colour>(
            "FillColor", 27, 0, [](const S& s) { return s.surface.FillColor(); },
            [](S& s, Colour v) { s.surface.SetFillColor(v); }));
        t.push_back(P::Forwarded<I16>(
            "FillStyle", 28, 1, [](const S& s) { return s.surface.FillStyle(); },
            [](S& s, I16 v) { s.surface.SetFillStyle(v); }));
        t.push_back(P::Kept<I16>("BorderWidth", 31, 1, &S::borderWidth,
                                 [](S& s, I16 v) { s.control.SetBorderWidth(v); }));
        t.push_back(P::Kept<Colour>("BorderColor", 29, 255, &S::borderColor,
                                    [](S& s, Colour v) { s.borderColor = v; }));
        t.push_back(P::Kept<I32>("BorderStyle", 30, 0, &S::borderStyle,
                                 [](S& s, I32 v) { s.borderStyle = v; }));
        return t;
    }();
    return kTable;
}

void Maskette::State::InitKeptProperties() {
    for (const Property& p : Properties()) {
        if (p.init) {
            p.init(*this);
        }
    }
}

void Maskette::InitProperties() {
    d_->InitKeptProperties();
    d_->picture = masklib::Picture::Empty();
    d_->surface.SetFont(d_->ambientFont);
}

void Maskette::ReadProperties(const PropertySet& set) {
    static const std::vector<const State::Property*> kReadOrder = [] {
        std::vector<const State::Property*> order;
        for (const State::Property& p : State::Properties()) {
            order.push_back(&p);
        }
        std::sort(order.begin(), order.end(),
                  [](const auto* a, const auto* b) { return a->readStep < b->readStep; });
        return order;
    }();
    for (const State::Property* p : kReadOrder) {
        const QString name = QString::fromLatin1(p->name);
        try {
            p->read(*d_, set.Read(name, p->ReadDefault(*d_)));
        } catch (const Error& e) {
            throw Error(e.Code(), QStringLiteral("Property \"%1\": %2").arg(name, e.what()));
        }
    }
}

void Maskette::WriteProperties(PropertySet& set) const {
    for (const State::Property& p : State::Properties()) {
        set.Write(QString::fromLatin1(p.name), p.get(*d_), p.WriteDefault(*d_));
    }
}

void LoadControl(Maskette& control, const PropertySet& set) {
    Surface& s = control.GetSurface();
    const auto refuse = [](const QString& what) {
        return Error(ErrorCode::BadPropertySet,
                     QStringLiteral("Damaged property set: %1").arg(what));
    };
    // The size the set asks for, in pixels, checked before the control takes it.
    const auto pixels = [&](const char* name, int current) -> std::int64_t {
        const Value* v = set.Find(QString::fromLatin1(name));
        if (!v) {
            return current;
        }
        const std::int32_t hiMetric = ToInt32(*v);
        const std::int64_t px = std::llround(hiMetric * 96.0 / 2540.0);
        if (hiMetric < 0 || px > kMaxSide) {
            throw refuse(QStringLiteral("entry \"%1\" gives an extent of %2 HiMetric (%3 pixels); "
                                        "a control may have %4")
                             .arg(QString::fromLatin1(name))
                             .arg(hiMetric)
                             .arg(px)
                             .arg(BoundsText()));
        }
        return px;
    };
    const std::int64_t width = pixels("_extentx", s.PixelWidth());
    const std::int64_t height = pixels("_extenty", s.PixelHeight());
    if (!WithinBounds(width, height)) {
        throw refuse(QStringLiteral("entries \"_extentx\" and \"_extenty\" give %1 x %2 pixels; "
                                    "a control may have %3")
                         .arg(width)
                         .arg(height)
                         .arg(BoundsText()));
    }
    control.HostResize(static_cast<int>(width), static_cast<int>(height));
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
