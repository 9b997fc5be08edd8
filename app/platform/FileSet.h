#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bytes.h"
#include "platform/FileSystem.h"

namespace brindle {

// One file of a set saved together, by its name in the folder.
struct FileContents {
    FileContents(std::string name, Bytes data) : Name(std::move(name)), Data(std::move(data)) {}
    // A file whose bytes are pieces held elsewhere, written in order without being copied
    // together; they must stay unchanged until the save returns.
    FileContents(std::string name, std::vector<ByteSpan> pieces)
        : Name(std::move(name)), Pieces(std::move(pieces)) {}
    std::string Name;
    Bytes Data;
    std::vector<ByteSpan> Pieces;  // when given, the file's bytes instead of Data
};

// The set of files is saved as one: after a crash, a kill or a failed call at any point, the
// folder holds the complete old set or the complete new set once FinishInterruptedSave has run.
//
// How: every new file is written beside its old one as "<name>.new", and the marker
// "Brindle.save", naming the files, under a temporary name; all of them are flushed to the disk
// together. Then the marker is renamed into place and the folder flushed. That rename is the moment
// the save takes effect. Then each "<name>.new" is renamed over "<name>", the folder flushed, the
// marker removed and the folder flushed again. FinishInterruptedSave completes a save whose marker
// is there (renaming the ".new" files still left) and removes the ".new" files of a save whose
// marker never came. A single file needs no marker: its ".new" is flushed and renamed over it.
// A file of the set that already holds exactly its new bytes is left alone (not written, flushed
// or renamed); when every file does, the save touches nothing.
//
// Raises FileError when the save did not take effect; the old files are then as they were and
// no temporary file is left. Once it has taken effect the call returns normally, even when a
// later step failed: the next save or start-up finishes it.
void SaveFileSet(FileSystem& files, const std::filesystem::path& folder,
                 const std::vector<FileContents>& set);

// Finishes or undoes a save that was interrupted (see SaveFileSet) and removes the temporary
// files the program itself leaves in the folder: "<name>.new", the marker's temporary file, and
// "<name>.tmp-XXXXXX" of earlier versions, for the `names` given. Nothing else is touched.
// Raises FileError when a committed save cannot be finished.
void FinishInterruptedSave(FileSystem& files, const std::filesystem::path& folder,
                           const std::vector<std::string>& names);

// The current contents of the file `name` of the folder, reading "<name>.new" while a save that
// has taken effect is still unfinished. For readers that must not write (a missing file reads as
// no bytes).
Bytes ReadSetMember(FileSystem& files, const std::filesystem::path& folder,
                    const std::string& name);

// The same, from byte `offset` to the end only (see ReadFileFrom).
Bytes ReadSetMemberFrom(FileSystem& files, const std::filesystem::path& folder,
                        const std::string& name, std::size_t offset);

// The same, at most `most` bytes from its start, and the size of the whole file (see
// ReadFileRange).
Bytes ReadSetMemberStart(FileSystem& files, const std::filesystem::path& folder,
                         const std::string& name, std::size_t most, std::uint64_t* fileSize);

inline constexpr const char* kSaveMarkerName = "Brindle.save";

}  // namespace brindle
