#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "agenda/AgendaStore.h"
#include "store/Scrambling.h"

namespace brindle::agenda {

struct StoreFindings {
    std::vector<std::string> Lines;  // what to report, one sentence each
    std::size_t Total = 0;           // problems found, listed or not
    // Of them, texts that are no scrambled text at all: the appointment file is no record
    // file there (garbage, another file's bytes). The first as it is listed.
    std::size_t Unreadable = 0;
    std::string FirstUnreadable;
    // The line about bytes behind the records (which Brindle's own saves keep), if there is one.
    std::optional<std::size_t> BytesBehindLine;
};

// What is damaged in the store, one sentence each, in file order: Details.amc shorter or
// longer than VOD.amc's count says, a spare that is not blank, texts that are no scrambled text
// or decode to no UTF-8 text, dates that are no date or not in the stored form, times that are
// no time of day, flags other than 0 and 1, series numbers never handed out, two records of one
// date, and settings the program does not use as stored. Of each kind of damage in the records
// the first few are listed and the others counted in one line; texts are quoted by their start
// only. No lines and a total of 0 when the store is sound.
StoreFindings CheckStore(const AgendaStore& store, const ScramblingKeys& keys);

// What a command that reads the store says about its damage, in one line: the count's damage
// (ShortFileDamage), or else texts that are no scrambled text (the records are garbage) and how
// many. Empty when there are none; check may still find damage in sound records' contents.
std::string StoreDamage(const AgendaStore& store, const ScramblingKeys& keys);

// Why a command must not write into the store (import-ics, sync): the count's damage, or else
// the first of anything check finds and how many problems there are, but for bytes behind the
// records, which saves keep as they are. Empty when there is nothing: a write would keep the
// damage and hide it behind a sound-looking save.
std::string DamageRefusingWrites(const AgendaStore& store, const ScramblingKeys& keys);

}  // namespace brindle::agenda
