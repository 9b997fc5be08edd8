#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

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

// Raises std::runtime_error naming the line of anything it does not recognise.
PublishState DecodePublishState(std::string_view text);

// The state of `folder`: empty when there is none. Raises AgendaError (kExitUnreadable) when
// the file cannot be read or is damaged.
PublishState ReadPublishState(const std::filesystem::path& folder);

// Replaces the state file as a whole (written beside it, flushed and renamed). Raises
// AgendaError (kExitUnreadable) when it cannot.
void WritePublishState(const std::filesystem::path& folder, const PublishState& state);

}  // namespace brindle::agenda
