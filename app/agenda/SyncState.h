#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace brindle::agenda {

// What sync knows of one event of a calendar collection: the version both sides last agreed on,
// and the store's records it stands for.
struct SyncedEvent {
    std::string Uid;       // on the server
    std::string ETag;      // of the agreed version; empty: none agreed yet
    std::string Text;      // the agreed version as the server holds it; empty: none
    std::string StoreKey;  // "date:<date text>" or "series:<number>"; empty: not in the store
    std::uint64_t StoreHash = 0;  // of those records when they were agreed
    bool Pending = false;         // left undecided: read again at the next sync
    bool operator==(const SyncedEvent&) const = default;
};

struct SyncedCollection {
    std::string Token;                          // the server's sync-token; empty: none
    std::map<std::string, SyncedEvent> Events;  // by resource name (the URL's last segment)
    bool operator==(const SyncedCollection&) const = default;
};

struct SyncState {
    std::map<std::string, SyncedCollection> Collections;  // by collection URL
    bool operator==(const SyncState&) const = default;
};

inline constexpr const char* kSyncStateName = "Brindle.sync";

// The state as bytes: a header line, "collection URL TOKEN" lines, and per event an
// "event NAME UID ETAG KEY HASH PENDING SIZE" line followed by SIZE bytes of its text and a line
// end; fields written as in the publish state.
std::string EncodeSyncState(const SyncState& state);

// Raises std::runtime_error naming the line of anything it does not recognise.
SyncState DecodeSyncState(std::string_view text);

// The state of `folder`: empty when there is none. Raises AgendaError (kExitUnreadable) when it
// cannot be read or is damaged.
SyncState ReadSyncState(const std::filesystem::path& folder);

}  // namespace brindle::agenda
