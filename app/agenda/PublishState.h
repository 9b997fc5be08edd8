#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agenda/AgendaStore.h"

namespace brindle::agenda {

// What publish has put on the calendar collections, kept in the program folder beside the data
// files (which it never changes): per collection URL, every resource by its UID, with the ETag
// the server gave it and a hash of what was put.
struct PublishedResource {
    std::string ETag;  // empty: the server gave none
    std::uint64_t Hash = 0;
    bool operator==(const PublishedResource&) const = default;
};
using PublishedCollection = std::map<std::string, PublishedResource>;  // by UID
struct PublishState {
    std::map<std::string, PublishedCollection> Collections;  // by collection URL
    bool operator==(const PublishState&) const = default;
};

inline constexpr const char* kPublishStateName = "Brindle.publish";

// The state as text: a header line, then "collection URL" and "resource UID ETAG HASH" lines,
// each field with spaces, control characters, '%' and non-ASCII bytes written as %XX.
std::string EncodePublishState(const PublishState& state);

// One field of a state line: "-" for an empty one, spaces, control characters, '%' and
// non-ASCII bytes written as %XX. ReadField gives none for a damaged field.
void AppendField(std::string& out, std::string_view field);
std::optional<std::string> ReadField(std::string_view field);
// The fields of a line, split at single spaces.
std::vector<std::string_view> StateWords(std::string_view line);

// Raises std::runtime_error naming the line of anything it does not recognise.
PublishState DecodePublishState(std::string_view text);

// The state of `folder`: empty when there is none. Raises AgendaError (kExitUnreadable) when
// the file cannot be read or is damaged.
PublishState ReadPublishState(const std::filesystem::path& folder);

// The text of a state file; none when there is none. Raises what reading raises.
std::optional<std::string> StateFileText(const std::filesystem::path& path);

// The state in the file at `path`, read by `decode`; empty when there is none. Raises
// AgendaError (kExitUnreadable) "cannot read <what>, ...; nothing was <done>" when it cannot be
// read or is damaged.
template <typename State>
State ReadStateFile(const std::filesystem::path& path, State (*decode)(std::string_view),
                    const char* what, const char* done) {
    try {
        const std::optional<std::string> text = StateFileText(path);
        return text ? decode(*text) : State{};
    } catch (const std::exception& e) {
        throw AgendaError(kExitUnreadable, std::string("cannot read ") + what + ", \"" +
                                               path.string() + "\": " + e.what() +
                                               "; nothing was " + done);
    }
}

// Replaces the state file as a whole (written beside it, flushed and renamed). Raises
// AgendaError (kExitUnreadable) when it cannot.
void WritePublishState(const std::filesystem::path& folder, const PublishState& state);

}  // namespace brindle::agenda
