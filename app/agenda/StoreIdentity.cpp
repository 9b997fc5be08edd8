/*
 * Finds or makes the store's id: a file in the program folder whose first line must be 32
 * lowercase hex digits. StoreIdentity reads that file first. If the file is absent, CreateId
 * writes random bytes to a temporary file and hard-links it into place, so commands racing each
 * other end up with whichever link landed first. If the file exists but holds no id, or if
 * creating it fails, DerivedId hashes the machine id and the folder's path instead, and `note`
 * gives the reason.
 */
#include "agenda/StoreIdentity.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "agenda/Fnv.h"
#include "platform/FileIo.h"

namespace brindle::agenda {
namespace fs = std::filesystem;

namespace {

// Only lowercase hex digits count, which is what Hex writes, so an id in uppercase or with
// surrounding spaces is read as no id.
bool IsId(const std::string& text) {
    if (text.size() != 32)
        return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Each byte gives two digits, high nibble first: 0x3c becomes "3c". So 16 bytes give the 32 digits
// IsId expects.
std::string Hex(const unsigned char* bytes, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The id the file holds: its first line, when that is an id.
std::string ReadId(const fs::path& path) {
    const Bytes data = ReadFileBytes(path);
    std::string text(data.begin(), data.end());
    // With no newline, find returns npos and substr keeps the whole text. A trailing "\r" would
    // make the line fail IsId.
    text = text.substr(0, text.find('\n'));
    return IsId(text) ? text : std::string();
}

std::string DerivedId(const fs::path& folder) {
    std::error_code ec;
    // Two spellings of one folder resolve to one path here. If resolving fails, the folder is
    // hashed as given.
    const fs::path canonical = fs::weakly_canonical(fs::absolute(folder), ec);
    const Bytes machine = ReadFileBytes("/etc/machine-id");
    const std::string seed =
        std::string(machine.begin(), machine.end()) + '\n' + (ec ? folder : canonical).string();
    unsigned char bytes[16];
    // One seed is hashed from two starting values to give 128 bits. Each half's bytes go out least
    // significant first.
    const std::uint64_t halves[2] = {FnvAdd(kFnvOffset, seed), FnvAdd(0x84222325cbf29ce4ULL, seed)};
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(halves[i / 8] >> (8 * (i % 8)));
    return Hex(bytes, 16);
}

// Writes a new id beside the file and links it into place; an id another command linked first
// wins. Returns the id the file then holds, or empty when the folder cannot be written.
std::string CreateId(const fs::path& folder, std::string& reason) {
    unsigned char bytes[16];
    // Anything short of all 16 bytes counts as failure.
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        reason = std::strerror(errno);
        return {};
    }
    const std::string id = Hex(bytes, sizeof bytes);
    const fs::path path = folder / kStoreIdFileName;
    // The first eight digits of the new id go into the temporary name, so concurrent commands
    // write different temporary files.
    const fs::path temp = folder / (std::string(kStoreIdFileName) + ".new-" + id.substr(0, 8));
    try {
        const std::string text = id + "\n";
        WriteFileSynced(RealFileSystem(), temp, Bytes(text.begin(), text.end()));
    } catch (const FileError& e) {
        reason = e.what();
        return {};
    }
    // link does not replace an existing file. EEXIST means another id is already in place, and
    // that id wins. errno is kept before unlink can change it.
    const int linked = ::link(temp.c_str(), path.c_str());
    const int err = errno;
    ::unlink(temp.c_str());
    if (linked != 0 && err != EEXIST) {
        reason = std::strerror(err);
        return {};
    }
    try {
        SyncFolder(RealFileSystem(), folder);
    } catch (const FileError&) {
        // The id is in place; only its flush to the disk is not sure.
    }
    // The file is read back rather than returning `id`, so a command that lost the race returns
    // the winner's id.
    return ReadId(path);
}

}  // namespace

std::string StoreIdentity(const fs::path& folder, std::string& note) {
    const fs::path path = folder / kStoreIdFileName;
    std::string reason;
    try {
        std::string id = ReadId(path);
        if (!id.empty())
            return id;
        // A file holding something else is never overwritten; the derived id is used instead.
        if (fs::exists(path)) {
            reason = "it holds no id";
        } else {
            id = CreateId(folder, reason);
            if (!id.empty())
                return id;
        }
    } catch (const std::exception& e) {
        reason = e.what();
    }
    note = "cannot keep the store's id in \"" + path.string() + "\" (" + reason +
           "); the UIDs are derived from this machine and folder";
    return DerivedId(folder);
}

}  // namespace brindle::agenda
