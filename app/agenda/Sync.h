#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

#include "agenda/Output.h"

namespace brindle::agenda {

// brindle-agenda sync URL: brings the store of `folder` and the calendar collection at `url` in
// step, both ways, event by event, against the version both last agreed on (kept in
// kSyncStateName in the program folder):
// - changed or created on the server only: the store takes it (created ones as import-ics
//   brings them in: one appointment per date, a series all or nothing, a taken date named);
//   removed on the server: removed from the store, when the store's copy is unchanged;
// - changed or created in the store only: put on the server (If-Match / If-None-Match);
//   removed from the store: removed on the server, when the server's copy is unchanged;
// - changed on both sides: a conflict, named, and neither side is changed.
// Dated appointments only: the main video record and undated records stay in the store.
// Changes come from the server's sync-collection report where it offers one, else from a
// listing of the ETags, and are read with calendar-multiget. The store and the state are saved
// as one set. Holds the folder's lock for the whole run (waiting up to `wait` while Brindle or
// another writer holds it, then status 4); all requests together end within `timeout`. Writes a
// summary to `out`; returns 0, or kExitConflict when anything was named and left alone; raises
// AgendaError with the statuses of publish.
int SyncStore(const std::filesystem::path& folder, std::string_view url,
              std::chrono::year_month_day today, std::chrono::seconds timeout,
              std::chrono::milliseconds wait, Output& out, Output& err);

}  // namespace brindle::agenda
