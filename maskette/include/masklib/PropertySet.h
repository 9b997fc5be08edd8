#pragma once

// Stored property sets: the named, typed values that keep a control's settings, and their
// binary form.
//
// Binary form (all integers little-endian):
//   header   u32 magic 0x0000B293, u32 total length of the set in bytes (header included)
//   entries  back to back:
//            u16 value type, u16 name length n (characters), u32 name hash, i32 link,
//            n UTF-16LE characters of the lower-case name, the value, zero padding to the link.
//            The link is the entry's length rounded up to a multiple of 4; the last entry's
//            link is minus the distance from the first entry to it (0 when it is the first).
//   values   type 2: i16; 3: i32; 4: f32; 8: u32 count + count UTF-16LE characters;
//            11: i16 -1/0; 13: 16-byte class id + the object's stream.
//   objects  picture {0BE35204-8F91-11CE-9DE3-00AA004BB851}: u32 0x0000746C, u32 length, the
//            picture file (BMP, icon or cursor); font {0BE35203-8F91-11CE-9DE3-00AA004BB851}:
//            u8 version 1, u16 charset, u8 flags (2 italic, 4 underline, 8 strikethrough),
//            u16 weight, u32 size in points x 10000, u8 name length, ANSI name;
//            nothing: a class id of zeros and no stream.
//   hash     FNV-1a (32-bit) over the bytes of the lower-case UTF-16LE name. Readers do not
//            check it.

#include <QUuid>
#include <variant>
#include <vector>

#include "masklib/Types.h"

namespace masklib {

// A Boolean as stored: -1 for true, 0 for false.
struct Boolean {
    bool Value = false;
    bool operator==(const Boolean&) const = default;
};

// An object of a class this library does not know: kept as its raw stream.
struct UnknownObject {
    QUuid ClassId;
    QByteArray Stream;
};

using Object = std::variant<std::monostate, Picture, Font, UnknownObject>;
using Value = std::variant<std::int16_t, std::int32_t, float, QString, Boolean, Object>;

enum class ValueType : std::uint16_t {
    Int16 = 2,
    Int32 = 3,
    Float = 4,
    String = 8,
    Boolean = 11,
    Object = 13,
};

MASKLIB_EXPORT ValueType TypeOf(const Value& value);

// Conversions on reading a value into a property of another type. They raise
// Error(TypeMismatch) for a value that is no number (or no object), Error(Overflow) for a number
// out of the target's range. Numbers round half to even, as the platform does.
MASKLIB_EXPORT std::int16_t ToInt16(const Value& value);
MASKLIB_EXPORT std::int32_t ToInt32(const Value& value);
MASKLIB_EXPORT float ToFloat(const Value& value);
MASKLIB_EXPORT bool ToBool(const Value& value);
MASKLIB_EXPORT QString ToString(const Value& value);
MASKLIB_EXPORT Picture ToPicture(const Value& value);  // nothing for an empty object
MASKLIB_EXPORT Font ToFont(const Value& value);

// Compared as values: numbers of any type (Booleans as -1/0) by their value, texts exactly,
// objects as nothing, equal fonts or the same picture files.
MASKLIB_EXPORT bool ValuesEqual(const Value& a, const Value& b);

// Text for a person: "-1 (Boolean)", "\"MS Sans Serif\"", "picture: bitmap 38 x 40, 4638 bytes".
MASKLIB_EXPORT QString Describe(const Value& value);

class MASKLIB_EXPORT PropertySet {
  public:
    struct Entry {
        QString Name;  // as written; stored in lower case
        Value Val;
    };

    // Raises Error(BadPropertySet) naming the fault and its byte offset for anything that does
    // not follow the layout: wrong magic, a length beyond the data, an entry or value running
    // past the set, a bad link, an unknown value type, a damaged picture or font stream.
    static PropertySet FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    // The first entry of that name, compared without case; nullptr when there is none.
    const Value* Find(const QString& name) const;
    // The stored value, or `fallback` when the set has no entry of that name.
    Value Read(const QString& name, const Value& fallback) const;
    // Appends an entry, unless `value` equals `fallback` (then nothing is stored).
    void Write(const QString& name, const Value& value, const Value& fallback);
    // Appends an entry always.
    void Add(const QString& name, const Value& value);

    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

}  // namespace masklib
