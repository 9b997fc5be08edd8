/*
 * Turns the record of what publish has put on each collection into text and back, and reads and
 * replaces that record in the program folder. EncodePublishState writes a header line, then each
 * collection with its resources in map order, passing every field through AppendField.
 * DecodePublishState undoes this line by line with StateWords and ReadField, so the two must agree
 * on escaping. ReadPublishState reads through ReadStateFile, which takes a missing file as an
 * empty state, and WritePublishState replaces the file as a whole.
 */
#include "agenda/PublishState.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

#include "agenda/AgendaStore.h"
#include "platform/FileIo.h"
#include "platform/FileSet.h"
#include "store/Scrambling.h"

namespace brindle::agenda {

namespace {

constexpr std::string_view kHeader = "brindle-publish 1";
constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

void AppendField(std::string& out, std::string_view field) {
    if (field.empty()) {
        out += '-';
        return;
    }
    // Escaped as %2D so that it is not read back as an empty field.
    if (field == "-") {
        out += "%2D";
        return;
    }
    for (const char ch : field) {
        const auto c = static_cast<unsigned char>(ch);
        // Space and control bytes (up to 0x20), DEL and non-ASCII bytes (0x7F and up) and '%'
        // itself become % and two uppercase hex digits, so a field never holds the space
        // StateWords splits at: "a b%" gives "a%20b%25".
        if (c <= 0x20 || c >= 0x7F || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
}

std::optional<std::string> ReadField(std::string_view field) {
    if (field == "-")
        return std::string();
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // A '%' needs two more characters after it, so "ab%4" ending a field is damaged.
        if (i + 2 >= field.size())
            return std::nullopt;
        const int hi = HexValue(field[i + 1]);
        const int lo = HexValue(field[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // For example "%2D" gives '-', and both digits are skipped.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // An empty field is always written as "-", so an empty word (from two spaces in a row) marks
    // damage.
    if (out.empty())
        return std::nullopt;
    return out;
}

std::vector<std::string_view> StateWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // Every single space ends a word, so two spaces in a row give an empty word and a leading
        // space gives one at the start; a trailing space adds none.
        const std::size_t end = std::min(line.find(' ', i), line.size());
        words.push_back(line.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

std::string EncodePublishState(const PublishState& state) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [url, resources] : state.Collections) {
        out += "collection ";
        AppendField(out, url);
        out += '\n';
        for (const auto& [uid, r] : resources) {
            out += "resource ";
            AppendField(out, uid);
            out += ' ';
            AppendField(out, r.ETag);
            out += ' ';
            // Sixteen uppercase hex digits, most significant first and zero-padded: 0x1F gives
            // 000000000000001F, the length DecodePublishState requires.
            for (int shift = 60; shift >= 0; shift -= 4)
                out += kHex[(r.Hash >> shift) & 15];
            out += '\n';
        }
    }
    return out;
}

PublishState DecodePublishState(std::string_view text) {
    PublishState state;
    PublishedCollection* current = nullptr;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        // Every line, the last one included, must end in a newline, so a file cut off partway
        // through is rejected.
        if (end == std::string_view::npos)
            throw std::runtime_error("line " + std::to_string(number) + " is cut short");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        auto bad = [&](const std::string& what) {
            return std::runtime_error("line " + std::to_string(number) + ": " + what);
        };
        if (number == 1) {
            if (line != kHeader)
                throw bad("not a publish state file");
            continue;
        }
        const std::vector<std::string_view> w = StateWords(line);
        if (w.size() == 2 && w[0] == "collection") {
            const std::optional<std::string> url = ReadField(w[1]);
            if (!url || url->empty())
                throw bad("no collection URL");
            // Resource lines that follow go into this collection. A repeated collection line finds
            // the same map entry, and std::map keeps the pointer valid as entries are added.
            current = &state.Collections[*url];
        } else if (w.size() == 4 && w[0] == "resource") {
            if (!current)
                throw bad("a resource before any collection");
            const std::optional<std::string> uid = ReadField(w[1]);
            const std::optional<std::string> etag = ReadField(w[2]);
            std::uint64_t hash = 0;
            // Base-16 parse of the hash; the line is rejected unless all 16 characters are taken.
            // The ETag may be empty but the UID may not, and a repeated UID keeps its last line.
            const auto r = std::from_chars(w[3].data(), w[3].data() + w[3].size(), hash, 16);
            if (!uid || uid->empty() || !etag || w[3].size() != 16 || r.ec != std::errc{} ||
                r.ptr != w[3].data() + w[3].size())
                throw bad("a damaged resource line");
            (*current)[*uid] = {*etag, hash};
        } else {
            throw bad("unknown line");
        }
    }
    // Only empty text ends with no line read; a file holding just the header gives an empty state.
    if (number == 0)
        throw std::runtime_error("the file is empty");
    return state;
}

PublishState ReadPublishState(const std::filesystem::path& folder) {
    return ReadStateFile(folder / kPublishStateName, DecodePublishState,
                         "what was published before", "published");
}

std::optional<std::string> StateFileText(const std::filesystem::path& path) {
    std::error_code ec;
    // Only a path known to be absent gives none; when existence cannot be checked, reading is
    // tried and raises.
    if (!std::filesystem::exists(path, ec) && !ec)
        return std::nullopt;
    const Bytes bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WritePublishState(const std::filesystem::path& folder, const PublishState& state) {
    const std::string text = EncodePublishState(state);
    try {
        SaveFileSet(RealFileSystem(), folder,
                    {{kPublishStateName, Bytes(text.begin(), text.end())}});
    } catch (const std::exception& e) {
        // Any failure of the save, whatever it raises, becomes one AgendaError.
        throw AgendaError(kExitUnreadable,
                          std::string("cannot record what was published: ") + e.what());
    }
}

}  // namespace brindle::agenda
