#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brindle {

using Bytes = std::vector<std::uint8_t>;
// A run of bytes held elsewhere.
using ByteSpan = std::span<const std::uint8_t>;

// Reads little-endian fields from a byte buffer. A field that lies wholly or partly beyond the
// end reads as 0 or as empty text; reading never fails and never reads past the end.
class ByteReader {
  public:
    explicit ByteReader(const Bytes& data, std::size_t offset = 0)
        : ByteReader(data.data(), data.size(), offset) {}
    ByteReader(const std::uint8_t* data, std::size_t size, std::size_t offset = 0)
        : data_(data), size_(size), pos_(offset) {}

    std::int16_t ReadInt16();
    std::int32_t ReadInt32();
    float ReadFloat();
    // A 2-byte unsigned length, then that many bytes, one character each.
    std::string ReadText();

    std::size_t Position() const { return pos_; }
    // Past the end: a field was cut short, so Position() is size + 1.
    bool Overran() const { return pos_ > size_; }

  private:
    bool Take(std::size_t n, const std::uint8_t** out);
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_;
};

// Appends little-endian fields to a byte buffer.
class ByteWriter {
  public:
    explicit ByteWriter(Bytes& out) : out_(out) {}
    void WriteInt16(std::int16_t v);
    void WriteInt32(std::int32_t v);
    void WriteFloat(float v);
    // Texts longer than 65,535 bytes cannot be stored; they raise std::length_error.
    void WriteText(const std::string& text);

  private:
    Bytes& out_;
};

}  // namespace brindle
