/*
 * Converts property values held in a Value variant to plain C++ and Qt types, compares them, and
 * describes them for messages. Every numeric conversion first goes through Number, which maps
 * integers, floats, Booleans (as -1 and 0) and numeric or True/False text onto a double. The
 * callers then round and range-check that double. They throw Mismatch when there is no number and
 * Overflowing when it does not fit. Objects never count as numbers, so only ToPicture, ToFont,
 * ValuesEqual and Describe look inside them.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "masklib/PropertySet.h"

namespace masklib {

namespace {

// Merges several lambdas into one callable, so std::visit calls the lambda whose parameter matches
// the alternative held.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// Deduction guide so Overload{...} can be built from lambdas without naming their types.
template <class... F>
Overload(F...) -> Overload<F...>;

// A TypeMismatch error naming the value, as Describe writes it, and the wanted type, e.g. Type
// mismatch: "abc" cannot be taken as a 16-bit integer.
Error Mismatch(const Value& v, const char* target) {
    return Error(ErrorCode::TypeMismatch, QStringLiteral("Type mismatch: %1 cannot be taken as %2")
                                              .arg(Describe(v), QString::fromLatin1(target)));
}

// An Overflow error for a value that is a number but falls outside the target's range.
Error Overflowing(const Value& v, const char* target) {
    return Error(ErrorCode::Overflow,
                 QStringLiteral("Overflow: %1 does not fit %2").arg(Describe(v), target));
}

// The value as a number, if it is one (Booleans are -1 and 0).
std::optional<double> Number(const Value& v) {
    return std::visit(
        Overload{
            [](std::int16_t x) -> std::optional<double> { return x; },
            [](std::int32_t x) -> std::optional<double> { return x; },
            [](float x) -> std::optional<double> { return x; },
            [](const Boolean& b) -> std::optional<double> { return b.Value ? -1 : 0; },
            [](const QString& s) -> std::optional<double> {
                // Surrounding white space is ignored, so " true " gives -1 and " 12 " gives 12.
                const QString t = s.trimmed();
                if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
                    return -1;
                }
                if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
                    return 0;
                }
                bool ok = false;
                const double d = t.toDouble(&ok);
                return ok ? std::optional<double>(d) : std::nullopt;
            },
            [](const Object&) -> std::optional<double> { return std::nullopt; },
        },
        v);
}

template <class Int>
Int ToInteger(const Value& v, const char* target) {
    const std::optional<double> n = Number(v);
    if (!n) {
        throw Mismatch(v, target);
    }
    const double r = std::nearbyint(*n);  // round half to even
    // Written as a negated range test so a NaN, which fails both comparisons, is also an overflow.
    // For example, 32767.5 rounds to 32768 and overflows a 16-bit integer, while 2.5 rounds to 2.
    if (!(r >= std::numeric_limits<Int>::min() && r <= std::numeric_limits<Int>::max())) {
        throw Overflowing(v, target);
    }
    return static_cast<Int>(r);
}

// Null unless the value holds an Object.
const Object* AsObject(const Value& v) {
    return std::get_if<Object>(&v);
}

}  // namespace

// Follows the order of the Value alternatives: 16-bit, 32-bit, float, text, Boolean, then object.
// If that order changes, this switch must change with it.
ValueType TypeOf(const Value& value) {
    switch (value.index()) {
        case 0:
            return ValueType::Int16;
        case 1:
            return ValueType::Int32;
        case 2:
            return ValueType::Float;
        case 3:
            return ValueType::String;
        case 4:
            return ValueType::Boolean;
        default:
            return ValueType::Object;
    }
}

std::int16_t ToInt16(const Value& value) {
    return ToInteger<std::int16_t>(value, "a 16-bit integer");
}

std::int32_t ToInt32(const Value& value) {
    return ToInteger<std::int32_t>(value, "a 32-bit integer");
}

// Unlike the integer conversions, this keeps fractions and does no rounding.
float ToFloat(const Value& value) {
    const std::optional<double> n = Number(value);
    if (!n) {
        throw Mismatch(value, "a number");
    }
    // NaN and magnitudes beyond the largest float, infinities included, are overflows, e.g. the
    // text "1e39". Smaller values are narrowed to float precision.
    if (std::isnan(*n) || std::fabs(*n) > std::numeric_limits<float>::max()) {
        throw Overflowing(value, "a 32-bit float");
    }
    return static_cast<float>(*n);
}

// Any non-zero number is true, so 2, -1, 0.5 and the text "True" all give true.
bool ToBool(const Value& value) {
    const std::optional<double> n = Number(value);
    if (!n) {
        throw Mismatch(value, "a Boolean");
    }
    return *n != 0;
}

// Text comes back as it is. Numbers go through QString::number, and Booleans become "True" or
// "False", which Number reads back. Objects cannot become text and throw.
QString ToString(const Value& value) {
    return std::visit(Overload{
                          [](std::int16_t x) { return QString::number(x); },
                          [](std::int32_t x) { return QString::number(x); },
                          [](float x) { return QString::number(static_cast<double>(x)); },
                          [](const Boolean& b) {
                              return b.Value ? QStringLiteral("True") : QStringLiteral("False");
                          },
                          [](const QString& s) { return s; },
                          [&](const Object&) -> QString { throw Mismatch(value, "a text"); },
                      },
                      value);
}

// Accepts an object holding nothing, which becomes an empty Picture, or a Picture. A Font or any
// non-object throws.
Picture ToPicture(const Value& value) {
    if (const Object* o = AsObject(value)) {
        if (std::holds_alternative<std::monostate>(*o)) {
            return Picture();
        }
        if (const Picture* p = std::get_if<Picture>(o)) {
            return *p;
        }
    }
    throw Mismatch(value, "a picture");
}

// Only a Font passes; an object holding nothing throws here, unlike in ToPicture.
Font ToFont(const Value& value) {
    if (const Object* o = AsObject(value)) {
        if (const Font* f = std::get_if<Font>(o)) {
            return *f;
        }
    }
    throw Mismatch(value, "a font");
}

// Objects equal only objects of the same kind. Two nothings are equal, fonts compare with Font's
// ==, pictures with SameAs, and unknown objects by class id and raw stream bytes.
bool ValuesEqual(const Value& a, const Value& b) {
    const Object* oa = AsObject(a);
    const Object* ob = AsObject(b);
    if (oa || ob) {
        if (!oa || !ob || oa->index() != ob->index()) {
            return false;
        }
        if (std::holds_alternative<std::monostate>(*oa)) {
            return true;
        }
        if (const Font* f = std::get_if<Font>(oa)) {
            return *f == std::get<Font>(*ob);
        }
        if (const Picture* p = std::get_if<Picture>(oa)) {
            return p->SameAs(std::get<Picture>(*ob));
        }
        const auto& ua = std::get<UnknownObject>(*oa);
        const auto& ub = std::get<UnknownObject>(*ob);
        return ua.ClassId == ub.ClassId && ua.Stream == ub.Stream;
    }
    // Text compares exactly and case-sensitively and never equals a number, so "1" differs from
    // the 16-bit 1.
    const auto* sa = std::get_if<QString>(&a);
    const auto* sb = std::get_if<QString>(&b);
    if (sa && sb) {
        return *sa == *sb;
    }
    if (sa || sb) {
        return false;
    }
    // Both values are now integers, floats or Booleans, so Number always yields a value here. The
    // comparison crosses types: the 16-bit 1 equals the 32-bit 1, and a true Boolean equals -1.
    return *Number(a) == *Number(b);
}

QString Describe(const Value& value) {
    static const char* const kKinds[] = {"nothing", "empty", "bitmap", "icon", "cursor"};
    return std::visit(
        Overload{
            [](std::int16_t x) { return QStringLiteral("%1 (16-bit)").arg(x); },
            [](std::int32_t x) {
                // Also shows the bits in hex, so -1 reads "-1 (32-bit, 0xffffffff)".
                return QStringLiteral("%1 (32-bit, 0x%2)")
                    .arg(x)
                    .arg(static_cast<std::uint32_t>(x), 8, 16, QLatin1Char('0'));
            },
            [](float x) { return QStringLiteral("%1 (float)").arg(static_cast<double>(x)); },
            [](const Boolean& b) { return QStringLiteral("%1 (Boolean)").arg(b.Value ? -1 : 0); },
            [](const QString& s) { return QStringLiteral("\"%1\"").arg(s); },
            [](const Object& o) {
                // Gives the picture's kind, the pixel size of its decoded image and the byte size
                // of its stored file.
                if (const Picture* p = std::get_if<Picture>(&o)) {
                    return QStringLiteral("picture: %1 %2 x %3, %4 bytes")
                        .arg(QString::fromLatin1(kKinds[static_cast<int>(p->GetKind())]))
                        .arg(p->Image().width())
                        .arg(p->Image().height())
                        .arg(p->File().size());
                }
                if (const Font* f = std::get_if<Font>(&o)) {
                    return QStringLiteral("font: \"%1\" %2 points, weight %3%4%5%6")
                        .arg(f->Name)
                        .arg(static_cast<double>(f->Size))
                        .arg(f->Weight)
                        .arg(f->Italic ? QStringLiteral(", italic") : QString())
                        .arg(f->Underline ? QStringLiteral(", underline") : QString())
                        .arg(f->Strikethru ? QStringLiteral(", strikethrough") : QString());
                }
                // Gives the class id upper-cased with braces, and the size of the object's opaque
                // stream.
                if (const UnknownObject* u = std::get_if<UnknownObject>(&o)) {
                    return QStringLiteral("object of class %1, %2 bytes")
                        .arg(u->ClassId.toString(QUuid::WithBraces).toUpper())
                        .arg(u->Stream.size());
                }
                // Reached only for an object holding nothing.
                return QStringLiteral("nothing");
            },
        },
        value);
}

}  // namespace masklib
