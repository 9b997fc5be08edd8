#include "platform/FileSet.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/FileIo.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

fs::path NewPath(const fs::path& folder, const std::string& name) {
    return folder / (name + ".new");
}

fs::path MarkerPath(const fs::path& folder) {
    return folder / kSaveMarkerName;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void RenameOrFail(FileSystem& files, const fs::path& from, const fs::path& to) {
    if (files.Rename(from.c_str(), to.c_str()) != 0)
        FailWith("Cannot replace", to, errno);
}

void UnlinkOrFail(FileSystem& files, const fs::path& path) {
    if (files.Unlink(path.c_str()) != 0 && errno != ENOENT)
        FailWith("Cannot remove", path, errno);
}

// The names the marker lists, one a line.
std::vector<std::string> MarkerNames(FileSystem& files, const fs::path& folder) {
    const Bytes text = ReadFileBytes(files, MarkerPath(folder));
    std::vector<std::string> names;
    std::string line;
    for (std::uint8_t c : text) {
        if (c == '\n') {
            if (!line.empty())
                names.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    return names;
}

// A marker names only plain file names: nothing it says may reach outside the folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Renames the ".new" files a committed marker names, then removes the marker.
void CompleteCommitted(FileSystem& files, const fs::path& folder,
                       const std::vector<std::string>& listed) {
    for (const std::string& name : listed) {
        if (!IsPlainName(name))
            continue;
        const fs::path pending = NewPath(folder, name);
        if (Exists(pending))
            RenameOrFail(files, pending, folder / name);
    }
    SyncFolder(files, folder);
    UnlinkOrFail(files, MarkerPath(folder));
    SyncFolder(files, folder);
}

// "<name>.tmp-" and six letters or digits, as earlier versions named their temporary files.
bool IsOldTemporary(const std::string& file, const std::string& name) {
    const std::string prefix = name + ".tmp-";
    if (file.size() != prefix.size() + 6 || file.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < file.size(); ++i) {
        const char c = file[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

void RemoveQuietly(FileSystem& files, const fs::path& path) {
    files.Unlink(path.c_str());
}

// Finishes or undoes an interrupted save of `names`; removes the marker's temporary file.
void FinishPendingSave(FileSystem& files, const fs::path& folder,
                       const std::vector<std::string>& names) {
    if (Exists(MarkerPath(folder))) {
        CompleteCommitted(files, folder, MarkerNames(files, folder));
    } else {
        bool removed = false;
        for (const std::string& name : names) {
            const fs::path pending = NewPath(folder, name);
            if (Exists(pending)) {
                UnlinkOrFail(files, pending);
                removed = true;
            }
        }
        if (removed)
            SyncFolder(files, folder);
    }
    const fs::path markerTemp = NewPath(folder, kSaveMarkerName);
    if (Exists(markerTemp))
        UnlinkOrFail(files, markerTemp);
}

// Whether the regular file `path` holds exactly the bytes of `f`: compared piece by piece as it is
// read, stopping at the first difference. Anything that keeps the file from being read counts as
// a difference, so the save goes ahead and reports it.
bool HoldsExactly(FileSystem& files, const fs::path& path, const FileContents& f) {
    const std::vector<ByteSpan> pieces =
        f.Pieces.empty() ? std::vector<ByteSpan>{ByteSpan(f.Data)} : f.Pieces;
    std::size_t size = 0;
    for (const ByteSpan& piece : pieces)
        size += piece.size();
    const int fd = files.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat info {};
    bool same = files.Fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<std::size_t>(info.st_size) == size;
    std::vector<std::uint8_t> buffer(same ? std::min<std::size_t>(size, 1 << 16) : 0);
    off_t at = 0;
    for (std::size_t p = 0; same && p < pieces.size(); ++p) {
        const ByteSpan& piece = pieces[p];
        for (std::size_t done = 0; same && done < piece.size();) {
            const std::size_t want = std::min(buffer.size(), piece.size() - done);
            const ssize_t n = files.Pread(fd, buffer.data(), want, at);
            same = n > 0 && std::memcmp(buffer.data(), piece.data() + done,
                                        static_cast<std::size_t>(n)) == 0;
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                at += n;
            }
        }
    }
    files.Close(fd);
    return same;
}

}  // namespace

void FinishInterruptedSave(FileSystem& files, const fs::path& folder,
                           const std::vector<std::string>& names) {
    FinishPendingSave(files, folder, names);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string file = it->path().filename().string();
        for (const std::string& name : names) {
            if (IsOldTemporary(file, name))
                UnlinkOrFail(files, it->path());
        }
    }
}

void SaveFileSet(FileSystem& files, const fs::path& folder,
                 const std::vector<FileContents>& wholeSet) {
    std::vector<std::string> names;
    for (const FileContents& f : wholeSet)
        names.push_back(f.Name);
    // Leftovers of earlier versions are removed at start-up; a save only settles its own kind.
    FinishPendingSave(files, folder, names);

    // A file that already holds its new bytes stays as it is: the folder is then just what the
    // save would leave, with nothing written, flushed or renamed for it.
    std::vector<FileContents> set;
    names.clear();
    for (const FileContents& f : wholeSet) {
        if (!HoldsExactly(files, folder / f.Name, f)) {
            set.push_back(f.Pieces.empty()
                              ? FileContents(f.Name, std::vector<ByteSpan>{ByteSpan(f.Data)})
                              : FileContents(f.Name, f.Pieces));
            names.push_back(f.Name);
        }
    }
    if (set.empty())
        return;

    std::vector<fs::path> written;
    auto undo = [&] {
        for (const fs::path& p : written)
            RemoveQuietly(files, p);
    };
    try {
        if (set.size() == 1) {
            const FileContents& f = set[0];
            written.push_back(NewPath(folder, f.Name));
            if (f.Pieces.empty())
                WriteFileSynced(files, written[0], f.Data);
            else
                WriteFileSynced(files, written[0], f.Pieces);
            RenameOrFail(files, written[0], folder / f.Name);
            written.clear();
        } else {
            // The files and the marker's list are written, then flushed together; only once all
            // of them are on the disk does the marker take its name and the save count as done.
            std::string list;
            for (const std::string& name : names)
                list += name + "\n";
            std::vector<FileToWrite> pending;
            for (const FileContents& f : set) {
                pending.push_back(
                    {NewPath(folder, f.Name),
                     f.Pieces.empty() ? std::vector<ByteSpan>{ByteSpan(f.Data)} : f.Pieces});
            }
            const fs::path markerTemp = NewPath(folder, kSaveMarkerName);
            pending.push_back(
                {markerTemp,
                 {ByteSpan(reinterpret_cast<const std::uint8_t*>(list.data()), list.size())}});
            for (const FileToWrite& f : pending)
                written.push_back(f.Path);
            WriteFilesSynced(files, pending);
            RenameOrFail(files, markerTemp, MarkerPath(folder));
            written.clear();
        }
    } catch (const FileError&) {
        undo();
        throw;
    }
    // The save has taken effect; what follows only tidies up, and is finished later if it fails.
    try {
        SyncFolder(files, folder);
        if (set.size() > 1)
            CompleteCommitted(files, folder, names);
    } catch (const FileError&) {
    }
}

namespace {

fs::path CurrentMember(const fs::path& folder, const std::string& name) {
    if (Exists(MarkerPath(folder))) {
        const fs::path pending = NewPath(folder, name);
        if (Exists(pending))
            return pending;
    }
    return folder / name;
}

}  // namespace

Bytes ReadSetMember(FileSystem& files, const fs::path& folder, const std::string& name) {
    return ReadFileBytes(files, CurrentMember(folder, name));
}

Bytes ReadSetMemberFrom(FileSystem& files, const fs::path& folder, const std::string& name,
                        std::size_t offset) {
    return ReadFileFrom(files, CurrentMember(folder, name), offset);
}

Bytes ReadSetMemberStart(FileSystem& files, const fs::path& folder, const std::string& name,
                         std::size_t most, std::uint64_t* fileSize) {
    return ReadFileRange(files, CurrentMember(folder, name), 0, most, fileSize);
}

}  // namespace brindle
