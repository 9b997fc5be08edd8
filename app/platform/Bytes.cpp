/*
 * Encodes and decodes the little-endian fields of the program's files. ByteReader moves a position
 * through a borrowed buffer, and Take is the one bounds check that every read passes through.
 * ByteWriter appends to the caller's vector in the same layout, so a field written is read back
 * unchanged.
 */
#include "platform/Bytes.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace brindle {

bool ByteReader::Take(std::size_t n, const std::uint8_t** out) {
    // The test is written as size_ - pos_ < n so that a huge n cannot overflow, and pos_ > size_
    // catches a reader that has already overrun. For example, size 5, pos 4 and n 2 give 1 < 2, so
    // the read fails and pos becomes 6.
    if (pos_ > size_ || size_ - pos_ < n) {
        pos_ = size_ + 1;  // everything after a cut field is beyond the end too
        return false;
    }
    *out = data_ + pos_;
    pos_ += n;
    return true;
}

std::int16_t ByteReader::ReadInt16() {
    const std::uint8_t* p = nullptr;
    if (!Take(2, &p))
        return 0;
    // The bytes are joined low byte first, then the 16-bit pattern is read as signed. For example,
    // 0xFE 0xFF gives 0xFFFE, which is -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

std::int32_t ByteReader::ReadInt32() {
    const std::uint8_t* p = nullptr;
    if (!Take(4, &p))
        return 0;
    const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                            (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

float ByteReader::ReadFloat() {
    const std::uint8_t* p = nullptr;
    if (!Take(4, &p))
        return 0.0f;
    const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                            (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    // The four bytes are the float's bit pattern, as WriteFloat stores it.
    return std::bit_cast<float>(v);
}

std::string ByteReader::ReadText() {
    const std::uint8_t* p = nullptr;
    if (!Take(2, &p))
        return {};
    // For example, length bytes 0x05 0x00 ask for 5 characters. If fewer remain, the result is
    // empty and the reader is left overrun.
    const std::size_t n = std::size_t(p[0]) | (std::size_t(p[1]) << 8);
    if (!Take(n, &p))
        return {};
    return std::string(reinterpret_cast<const char*>(p), n);
}

void ByteWriter::WriteInt16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    out_.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out_.push_back(static_cast<std::uint8_t>(u >> 8));
}

void ByteWriter::WriteInt32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out_.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
}

void ByteWriter::WriteFloat(float v) {
    WriteInt32(std::bit_cast<std::int32_t>(v));
}

void ByteWriter::WriteText(const std::string& text) {
    // The check comes before anything is appended, so a rejected text leaves the buffer unchanged.
    if (text.size() > 0xFFFF)
        throw std::length_error("text too long to store");
    const auto n = static_cast<std::uint16_t>(text.size());
    out_.push_back(static_cast<std::uint8_t>(n & 0xFF));
    out_.push_back(static_cast<std::uint8_t>(n >> 8));
    const std::size_t at = out_.size();
    out_.resize(at + text.size());
    if (!text.empty())
        std::memcpy(out_.data() + at, text.data(), text.size());
}

}  // namespace brindle
