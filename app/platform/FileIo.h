#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "platform/FileSystem.h"

namespace brindle {

// A data file could not be read or written. what() names the file and the reason.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The whole file, read at once into a buffer of its size; a missing file reads as no bytes.
// Other read failures raise FileError.
Bytes ReadFileBytes(FileSystem& files, const std::filesystem::path& path);
inline Bytes ReadFileBytes(const std::filesystem::path& path) {
    return ReadFileBytes(RealFileSystem(), path);
}

// The bytes of the file from `offset` to its end, read at that position only; none when the file
// is missing or not longer than `offset`. Other read failures raise FileError.
Bytes ReadFileFrom(FileSystem& files, const std::filesystem::path& path, std::size_t offset);

// At most `most` bytes of the file from `offset`, and (when `fileSize` is given) the size the file
// had when it was opened, so that a large file is read only as far as it is needed.
Bytes ReadFileRange(FileSystem& files, const std::filesystem::path& path, std::size_t offset,
                    std::size_t most, std::uint64_t* fileSize);

// Creates (or truncates) `path`, writes `data` and flushes it to the disk. On failure the file
// is removed again and FileError raised.
void WriteFileSynced(FileSystem& files, const std::filesystem::path& path, const Bytes& data);
// The same with the file's bytes given as pieces held elsewhere, written in order as they are.
void WriteFileSynced(FileSystem& files, const std::filesystem::path& path,
                     const std::vector<ByteSpan>& pieces);

// A file to write: its name and its bytes as pieces held elsewhere.
struct FileToWrite {
    std::filesystem::path Path;
    std::vector<ByteSpan> Pieces;
};
// Creates (or truncates) each file and writes it, then flushes them all to the disk together.
// On failure every one of them is removed again and FileError raised.
void WriteFilesSynced(FileSystem& files, const std::vector<FileToWrite>& set);

// Writes `data` to a new file named `path`, or, when that name is taken, `path` with ".1", ".2"
// and so on added; an existing file is never replaced. The file is flushed to the disk. Returns
// the name written; raises FileError when no file could be written.
std::filesystem::path WriteFreshFileSynced(FileSystem& files, const std::filesystem::path& path,
                                           const Bytes& data);

// Flushes the folder's entries (renames, removals) to the disk.
void SyncFolder(FileSystem& files, const std::filesystem::path& folder);

// "<what> "<path>": <reason of errno>", as FileError's text.
[[noreturn]] void FailWith(const std::string& what, const std::filesystem::path& path, int err);

}  // namespace brindle
