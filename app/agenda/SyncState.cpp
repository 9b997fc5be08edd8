/*
 * Converts the sync state to a line-based text and back, and reads it from the program folder.
 * Each collection line is followed by its event lines, and each event line ends in the byte count
 * of the agreed text, which follows verbatim with a closing line end. The decoder takes that text
 * by count rather than by line, so it may hold line ends of its own. Each event line belongs to
 * the latest collection line above it.
 */
#include "agenda/SyncState.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

#include "agenda/AgendaStore.h"
#include "agenda/PublishState.h"
#include "platform/FileIo.h"

namespace brindle::agenda {

namespace {

constexpr std::string_view kHeader = "brindle-sync 1";

// Accepts only text that is a number in `base` up to its last character: in base 16, "1f" gives
// 31, while "", "1f " and "-" are refused.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value, int base) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return !text.empty() && r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

}  // namespace

std::string EncodeSyncState(const SyncState& state) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [url, collection] : state.Collections) {
        out += "collection ";
        AppendField(out, url);
        out += ' ';
        AppendField(out, collection.Token);
        out += '\n';
        for (const auto& [name, e] : collection.Events) {
            out += "event ";
            for (const std::string_view field :
                 {std::string_view(name), std::string_view(e.Uid), std::string_view(e.ETag),
                  std::string_view(e.StoreKey)}) {
                AppendField(out, field);
                out += ' ';
            }
            // A 64-bit hash has at most 16 hex digits, so 16 bytes always suffice; to_chars writes
            // lowercase hex with no leading zeros (255 becomes "ff") and adds no terminator.
            char hash[17];
            const auto end = std::to_chars(hash, hash + 16, e.StoreHash, 16).ptr;
            out.append(hash, end);
            out += e.Pending ? " 1 " : " 0 ";
            out += std::to_string(e.Text.size());
            out += '\n';
            out += e.Text;
            out += '\n';
        }
    }
    return out;
}

SyncState DecodeSyncState(std::string_view text) {
    SyncState state;
    SyncedCollection* current = nullptr;
    std::size_t number = 0;
    // The line is counted before it is cut, so errors name the line being read. Every line, the
    // last one included, must end in a line end.
    auto nextLine = [&]() -> std::string_view {
        ++number;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            throw std::runtime_error("line " + std::to_string(number) + " is cut short");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        return line;
    };
    auto bad = [&](const std::string& what) {
        return std::runtime_error("line " + std::to_string(number) + ": " + what);
    };
    if (text.empty() || nextLine() != kHeader)
        throw bad("not a sync state file");
    while (!text.empty()) {
        const std::vector<std::string_view> w = StateWords(nextLine());
        if (w.size() == 3 && w[0] == "collection") {
            const std::optional<std::string> url = ReadField(w[1]);
            const std::optional<std::string> token = ReadField(w[2]);
            if (!url || url->empty() || !token)
                throw bad("a damaged collection line");
            // A repeated URL reuses its entry: the later token wins, and the events under both
            // lines gather in one map.
            current = &state.Collections[*url];
            current->Token = *token;
        } else if (w.size() == 8 && w[0] == "event") {
            if (!current)
                throw bad("an event before any collection");
            std::optional<std::string> fields[4];
            for (int i = 0; i < 4; ++i)
                fields[i] = ReadField(w[1 + i]);
            SyncedEvent e;
            std::size_t size = 0;
            // Only the name must be non-empty; the UID, ETag and key may be empty. Checking size
            // against the remaining text keeps text[size] in range: with size 0, the very next
            // byte must be the line end.
            if (!fields[0] || fields[0]->empty() || !fields[1] || !fields[2] || !fields[3] ||
                !ReadNumber(w[5], e.StoreHash, 16) || (w[6] != "0" && w[6] != "1") ||
                !ReadNumber(w[7], size, 10) || size >= text.size() || text[size] != '\n')
                throw bad("a damaged event line");
            e.Uid = *fields[1];
            e.ETag = *fields[2];
            e.StoreKey = *fields[3];
            e.Pending = w[6] == "1";
            e.Text = text.substr(0, size);
            // A text with two line ends, plus its closing one, spans three lines; counting them
            // keeps later error messages naming lines of the file.
            for (const char c : e.Text)
                number += c == '\n';
            ++number;
            text.remove_prefix(size + 1);
            // When a name appears twice in one collection, the later event replaces the earlier
            // one.
            current->Events[*fields[0]] = std::move(e);
        } else {
            throw bad("unknown line");
        }
    }
    return state;
}

SyncState ReadSyncState(const std::filesystem::path& folder) {
    return ReadStateFile(folder / kSyncStateName, DecodeSyncState, "what was synced before",
                         "synced");
}

}  // namespace brindle::agenda
