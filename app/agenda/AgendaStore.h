#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "agenda/Output.h"
#include "platform/FolderLock.h"
#include "store/AppointmentList.h"
#include "store/SettingsFile.h"

namespace brindle::agenda {

// Exit statuses of brindle-agenda.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDamaged = 1;     // the store is damaged (check found something)
inline constexpr int kExitUsage = 2;       // the command line is wrong
inline constexpr int kExitUnreadable = 3;  // the store cannot be read at all
inline constexpr int kExitBusy = 4;        // a writer: another holds the folder (FolderLock)

// A failure that ends the command: what() is the message, Status the exit status.
class AgendaError : public std::runtime_error {
  public:
    AgendaError(int status, const std::string& message)
        : std::runtime_error(message), Status(status) {}
    int Status;
};

// The two data files of a program folder, read the way the program reads them while it may be
// saving, and never written. The program reads Count + 1 records: Count appointments (indexes
// 0 .. Count - 1) and the blank spare at index Count.
struct AgendaStore {
    std::filesystem::path Folder;
    SettingsRecord Settings;
    std::size_t Count = 0;
    AppointmentList Records;       // Count + 1 records; what the file lacks reads blank
    std::size_t WholeRecords = 0;  // how many of them Details.amc held in full
    std::size_t DetailsSize = 0;   // bytes of Details.amc
    bool DetailsMissing = false;
    // Why VOD.amc's count could not be used, so that Count was taken from Details.amc (its
    // records up to the blank spare); empty when the count was used.
    std::string CountDamage;
    std::int64_t ChangedAt = 0;  // when Details.amc (or else VOD.amc) last changed, Unix seconds
};

// Reads the store of `folder`. Raises AgendaError (kExitUnreadable) when the folder is missing,
// holds neither data file, or a file cannot be read. When VOD.amc is missing or damaged, or
// counts more records than Details.amc holds, the records Details.amc holds are read, as the
// program does when it starts.
AgendaStore LoadAgendaStore(const std::filesystem::path& folder);

// The damage every command notices without extra work: VOD.amc missing or damaged, or
// Details.amc missing or shorter than the count says, and the count read instead. Empty when
// the count was used (the spare may be missing: it reads blank either way).
std::string ShortFileDamage(const AgendaStore& store);

// The folder's lock for a brindle-agenda command `command` that writes the store, held from
// reading the store to the end of its save (see FolderLock): waits up to `wait` while another
// holds it, saying so on `err`; a lock that cannot be made at all is noted on `err`. Not held
// (Holder() says who has the folder) when the wait ran out.
FolderLock TakeStoreLock(const std::filesystem::path& folder, const std::string& command,
                         std::chrono::milliseconds wait, Output& err);

}  // namespace brindle::agenda
