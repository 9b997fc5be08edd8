#pragma once

#include <filesystem>
#include <stdexcept>

#include "platform/Bytes.h"

namespace brindle {

// A data file could not be read or written. what() names the file and the reason.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The whole file; a missing file reads as no bytes. Other read failures raise FileError.
Bytes ReadFileBytes(const std::filesystem::path& path);

// Replaces the file with `data` atomically: a temporary file in the same folder is written,
// flushed to disk and renamed over the old one, so a failure leaves the old file whole.
void WriteFileAtomically(const std::filesystem::path& path, const Bytes& data);

// Writes `head` over the start of the file and keeps the old bytes behind it, as a record file
// written in place from byte 0 would; atomically, as above.
void OverwriteFileStart(const std::filesystem::path& path, const Bytes& head);

}  // namespace brindle
