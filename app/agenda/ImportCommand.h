#pragma once

#include <chrono>
#include <filesystem>

#include "agenda/Output.h"

namespace brindle::agenda {

// brindle-agenda import-ics FILE: brings the events of an iCalendar file into the store of
// `folder` (see ReadICalendar for how they map), saving both data files as one pair. A missing
// folder, or one without data files, gets a new store. It refuses while Brindle runs on the
// folder. One appointment per date: an event whose date the store already holds is not written
// and is named (an earlier event of the file's date is counted in a note), and so are records the
// store has no room for and Brindle records the program never writes; the rest are imported and
// the status is 1. The report lists the first notes and names and counts the rest.
// A file that cannot be read changes nothing: status 2, with the line it stopped at.
int ImportIcs(const std::filesystem::path& folder, const std::filesystem::path& file,
              std::chrono::year_month_day today, Output& out, Output& err);

}  // namespace brindle::agenda
