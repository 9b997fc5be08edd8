/*
 * Reads and writes single property values in their stored binary form, on top of the ByteSource
 * and ByteSink streams. ReadValue picks the layout by the entry's stored type code and WriteValue
 * by the value's TypeOf, so both sides share one layout per type. Numbers are fixed-width, text is
 * a 32-bit count of UTF-16 units followed by the units, and Booleans are a 16-bit word. Objects
 * are a class id followed by a class-specific stream. Pictures and fonts are decoded; objects of
 * other classes keep their bytes untouched so they can be written back unchanged.
 */
#include <cmath>

#include "ValueStream.h"

namespace masklib {

namespace {

constexpr std::uint32_t kPictureMagic = 0x0000746C;

const QUuid kPictureClass(0x0BE35204, 0x8F91, 0x11CE, 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8,
                          0x51);
const QUuid kFontClass(0x0BE35203, 0x8F91, 0x11CE, 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);

constexpr std::uint8_t kItalic = 0x02;
constexpr std::uint8_t kUnderline = 0x04;
constexpr std::uint8_t kStrikethru = 0x08;

// Writes QUuid's fields in its own order: data1 as 32 bits, data2 and data3 as 16 bits, then the
// eight data4 bytes. ReadClassId reads them back in the same order.
void WriteClassId(ByteSink& out, const QUuid& id) {
    out.U32(id.data1);
    out.U16(id.data2);
    out.U16(id.data3);
    for (const unsigned char b : id.data4) {
        out.U8(b);
    }
}

QUuid ReadClassId(ByteSource& in) {
    const std::uint32_t d1 = in.U32("the object's class id");
    const std::uint16_t d2 = in.U16("the object's class id");
    const std::uint16_t d3 = in.U16("the object's class id");
    std::uint8_t d4[8];
    for (auto& b : d4) {
        b = in.U8("the object's class id");
    }
    return QUuid(d1, d2, d3, d4[0], d4[1], d4[2], d4[3], d4[4], d4[5], d4[6], d4[7]);
}

// Layout: version byte 1, charset, style flags, weight, size in ten-thousandths of a point, then
// the name after a one-byte length.
void WriteFont(ByteSink& out, const Font& font) {
    // Capped at 255 bytes so its length fits the one-byte count written below.
    const QByteArray name = font.Name.toLatin1().left(255);
    out.U8(1);
    out.U16(static_cast<std::uint16_t>(font.Charset));
    out.U8(static_cast<std::uint8_t>((font.Italic ? kItalic : 0) |
                                     (font.Underline ? kUnderline : 0) |
                                     (font.Strikethru ? kStrikethru : 0)));
    out.U16(static_cast<std::uint16_t>(font.Weight));
    // A size of 12.5 points is stored, rounded, as 125000.
    out.U32(static_cast<std::uint32_t>(std::lround(static_cast<double>(font.Size) * 10000.0)));
    out.U8(static_cast<std::uint8_t>(name.size()));
    out.Raw(name);
}

Font ReadFont(ByteSource& in) {
    const qsizetype at = in.Position();
    // The position before the version byte is kept so the error points at it.
    if (in.U8("the font stream") != 1) {
        throw BadSet(QStringLiteral("the font stream has an unknown version"), at);
    }
    Font f;
    f.Charset = static_cast<std::int16_t>(in.U16("the font stream"));
    const std::uint8_t flags = in.U8("the font stream");
    f.Italic = (flags & kItalic) != 0;
    f.Underline = (flags & kUnderline) != 0;
    f.Strikethru = (flags & kStrikethru) != 0;
    f.Weight = static_cast<std::int16_t>(in.U16("the font stream"));
    // Inverts WriteFont's scaling: 125000 reads back as 12.5.
    f.Size = static_cast<float>(in.U32("the font stream") / 10000.0);
    const std::uint8_t length = in.U8("the font stream");
    f.Name = QString::fromLatin1(in.Raw(length, "the font's name"));
    return f;
}

// Layout after the class id: a fixed marker word, a 32-bit length, then that many bytes of picture
// file.
Picture ReadPicture(ByteSource& in, const QString& name) {
    const qsizetype at = in.Position();
    if (in.U32("the picture stream") != kPictureMagic) {
        throw BadSet(QStringLiteral("the picture stream does not start with 0x0000746C"), at);
    }
    const std::uint32_t length = in.U32("the picture stream");
    // Checked before reading, so the error points at the length field, four bytes after the
    // marker, instead of failing inside Raw.
    if (length > static_cast<std::uint64_t>(in.Left())) {
        throw BadSet(
            QStringLiteral("the picture's %1 bytes run past the end of its entry").arg(length),
            at + 4);
    }
    const QByteArray file = in.Raw(static_cast<qsizetype>(length), "the picture");
    // Decoding errors are rethrown as set errors that name the entry and point at the first byte
    // of the file data.
    try {
        return Picture::FromFile(file);
    } catch (const Error& e) {
        throw BadSet(QStringLiteral("entry \"%1\": %2").arg(name, QString::fromStdString(e.what())),
                     at + 8);
    }
}

Object ReadObject(ByteSource& in, const QString& name) {
    const QUuid id = ReadClassId(in);
    // A null class id marks an object that holds nothing.
    if (id.isNull()) {
        return std::monostate{};
    }
    if (id == kPictureClass) {
        return ReadPicture(in, name);
    }
    if (id == kFontClass) {
        return ReadFont(in);
    }
    // Any other class keeps every byte left in the source as its opaque stream.
    return UnknownObject{id, in.Raw(in.Left(), "the object")};
}

void WriteObject(ByteSink& out, const Object& object) {
    // A picture that IsNothing falls through to the null class id. It reads back as nothing, which
    // ToPicture turns into an empty Picture again.
    if (const Picture* p = std::get_if<Picture>(&object); p && !p->IsNothing()) {
        const QByteArray file = p->File();
        WriteClassId(out, kPictureClass);
        out.U32(kPictureMagic);
        out.U32(static_cast<std::uint32_t>(file.size()));
        out.Raw(file);
    } else if (const Font* f = std::get_if<Font>(&object)) {
        WriteClassId(out, kFontClass);
        WriteFont(out, *f);
    } else if (const UnknownObject* u = std::get_if<UnknownObject>(&object)) {
        WriteClassId(out, u->ClassId);
        out.Raw(u->Stream);
    } else {
        WriteClassId(out, QUuid());
    }
}

}  // namespace

Value ReadValue(ByteSource& in, std::uint16_t type, const QString& name) {
    switch (static_cast<ValueType>(type)) {
        case ValueType::Int16:
            return static_cast<std::int16_t>(in.U16());
        case ValueType::Int32:
            return static_cast<std::int32_t>(in.U32());
        case ValueType::Float:
            return in.F32();
        case ValueType::String: {
            // The count is in UTF-16 units, matching what WriteValue writes from QString::size.
            const std::uint32_t count = in.U32("a text's length");
            return in.Utf16(static_cast<qsizetype>(count), "a text");
        }
        case ValueType::Boolean:
            // Any non-zero word reads as true; WriteValue writes true as 0xFFFF.
            return Boolean{in.U16() != 0};
        case ValueType::Object:
            return ReadObject(in, name);
    }
    // Reached only when the stored type code matches no ValueType case.
    throw BadSet(QStringLiteral("entry \"%1\" has the unknown value type %2").arg(name).arg(type),
                 in.Position());
}

void WriteValue(ByteSink& out, const Value& value) {
    switch (TypeOf(value)) {
        case ValueType::Int16:
            out.U16(static_cast<std::uint16_t>(std::get<std::int16_t>(value)));
            break;
        case ValueType::Int32:
            out.U32(static_cast<std::uint32_t>(std::get<std::int32_t>(value)));
            break;
        case ValueType::Float:
            out.F32(std::get<float>(value));
            break;
        case ValueType::String: {
            const QString& s = std::get<QString>(value);
            out.U32(static_cast<std::uint32_t>(s.size()));
            out.Utf16(s);
            break;
        }
        case ValueType::Boolean:
            out.U16(std::get<Boolean>(value).Value ? 0xFFFF : 0);
            break;
        case ValueType::Object:
            WriteObject(out, std::get<Object>(value));
            break;
    }
}

}  // namespace masklib
