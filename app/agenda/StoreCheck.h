#pragma once

#include <string>
#include <vector>

#include "agenda/AgendaStore.h"
#include "store/Scrambling.h"

namespace brindle::agenda {

// Everything damaged in the store, one sentence each, in file order: Details.amc shorter or
// longer than VOD.amc's count says, a spare that is not blank, texts that are no scrambled text
// or decode to no UTF-8 text, dates that are no date or not in the stored form, times that are
// no time of day, flags other than 0 and 1, series numbers never handed out, two records of one
// date, and settings the program does not use as stored. Empty when the store is sound.
std::vector<std::string> CheckStore(const AgendaStore& store, const ScramblingKeys& keys);

}  // namespace brindle::agenda
