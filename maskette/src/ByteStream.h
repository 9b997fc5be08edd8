#pragma once

// Little-endian reading and writing of the stored property set's fields. Reading is bounded:
// a field that would run past the current limit raises Error(BadPropertySet).

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "masklib/Types.h"

namespace masklib {

// Error(BadPropertySet) with the fault and its byte offset in the set.
Error BadSet(const QString& what, qsizetype offset);

class ByteSink {
  public:
    explicit ByteSink(QByteArray& out) : out_(out) {}
    void U8(std::uint8_t v) { out_.append(static_cast<char>(v)); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void F32(float v);
    void Utf16(const QString& text);
    void Raw(const QByteArray& bytes) { out_.append(bytes); }

  private:
    QByteArray& out_;
};

void PatchU32(QByteArray& out, qsizetype at, std::uint32_t v);

class ByteSource {
  public:
    ByteSource(const QByteArray& data, qsizetype pos, qsizetype limit)
        : data_(data), pos_(pos), limit_(limit) {}
    void Limit(qsizetype limit) { limit_ = limit; }
    qsizetype Position() const { return pos_; }
    qsizetype Left() const { return limit_ - pos_; }

    std::uint8_t U8(const char* what = "a value");
    std::uint16_t U16(const char* what = "a value");
    std::uint32_t U32(const char* what = "a value");
    float F32(const char* what = "a value");
    QString Utf16(qsizetype characters, const char* what);
    QByteArray Raw(qsizetype count, const char* what);

  private:
    const char* Take(qsizetype count, const char* what);
    const QByteArray& data_;
    qsizetype pos_;
    qsizetype limit_;
};

}  // namespace masklib
