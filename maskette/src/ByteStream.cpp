/*
 * Reads and writes the stored property set's fields in little-endian order. ByteSink appends each
 * value to a QByteArray byte by byte, and PatchU32 overwrites four bytes that were already
 * written. ByteSource reads forward from a position and stops at a limit that the caller can move
 * with Limit(). Every read goes through Take, so a field that would cross the limit raises
 * BadPropertySet with the offset where the field began.
 */
#include "ByteStream.h"

#include <cstring>

namespace masklib {

// The offset is the reader's position before the failed field, so the message points at the
// field's first byte.
Error BadSet(const QString& what, qsizetype offset) {
    return Error(ErrorCode::BadPropertySet,
                 QStringLiteral("Damaged property set: %1 (at byte %2).").arg(what).arg(offset));
}

// Low byte first: 0x1234 is written as 0x34, 0x12.
void ByteSink::U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
}

// Written as two halves, low half first, so 0x11223344 becomes 44 33 22 11.
void ByteSink::U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    U16(static_cast<std::uint16_t>(v >> 16));
}

// Writes the float's raw bit pattern, copied with memcpy, so F32 on reading gives back exactly the
// same float.
void ByteSink::F32(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

// Writes only the UTF-16 code units, with no length and no terminator, so the reader must already
// know the count; a character outside the BMP is written as two units.
void ByteSink::Utf16(const QString& text) {
    for (const QChar c : text) {
        U16(c.unicode());
    }
}

// Changes bytes in place, low byte first; out must already hold at least at + 4 bytes.
void PatchU32(QByteArray& out, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// A negative count fails as well as one that runs past the limit; on failure pos_ does not move.
const char* ByteSource::Take(qsizetype count, const char* what) {
    if (count < 0 || count > Left()) {
        throw BadSet(QStringLiteral("%1 runs past the end of its entry").arg(what), pos_);
    }
    const char* p = data_.constData() + pos_;
    pos_ += count;
    return p;
}

std::uint8_t ByteSource::U8(const char* what) {
    return static_cast<std::uint8_t>(*Take(1, what));
}

std::uint16_t ByteSource::U16(const char* what) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(Take(2, what));
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ByteSource::U32(const char* what) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(Take(4, what));
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float ByteSource::F32(const char* what) {
    const std::uint32_t bits = U32(what);
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QString ByteSource::Utf16(qsizetype characters, const char* what) {
    // Checked before multiplying, so characters * 2 cannot overflow; with 5 bytes left, 3
    // characters give 3 > 2, and Take(Left() + 1) always throws the usual message.
    if (characters > Left() / 2) {
        Take(Left() + 1, what);  // raises
    }
    const char* p = Take(characters * 2, what);
    QString s;
    s.reserve(characters);
    for (qsizetype i = 0; i < characters; ++i) {
        const auto lo = static_cast<std::uint8_t>(p[2 * i]);
        const auto hi = static_cast<std::uint8_t>(p[2 * i + 1]);
        s.append(QChar(static_cast<char16_t>(lo | (hi << 8))));
    }
    return s;
}

// The bytes are copied into a new array, so the result does not depend on the source's buffer.
QByteArray ByteSource::Raw(qsizetype count, const char* what) {
    const char* p = Take(count, what);
    return QByteArray(p, count);
}

}  // namespace masklib
