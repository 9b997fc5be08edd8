/*
 * Keeps an open-addressing table with linear probing that maps each date text of a DatedRecords
 * list to the lowest index holding it and a count. Probe is the one search every other method goes
 * through. Removed dates leave kGone slots that later probes walk past, and used_ counts these
 * along with live slots so Add can rebuild before the table fills. The list must call Remove and
 * Add around every change of a record's date, or First and Count fall out of step.
 */
#include "store/DateIndex.h"

#include <functional>

namespace brindle {
namespace {

std::size_t HashOf(std::string_view date) {
    return std::hash<std::string_view>{}(date);
}

}  // namespace

void DateIndex::Drop() {
    // An empty table makes Built false, so the next lookup builds the table again.
    slots_ = {};
    used_ = 0;
}

void DateIndex::Build(const DatedRecords& list) {
    Rebuild(list, list.size());
}

void DateIndex::Rebuild(const DatedRecords& list, std::size_t records) {
    // At most half full after building, so a probe stays short.
    std::size_t capacity = 64;
    // Capacity stays a power of two so Probe can wrap with a mask: 100 records need at least 202
    // slots, so 64 doubles twice to 256.
    while (capacity < 2 * records + 2)
        capacity *= 2;
    slots_.assign(capacity, Slot{kEmpty, 0, 0});
    used_ = 0;
    // Indexes rise through the loop, so the first record seen with a date sets First to its lowest
    // index.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string_view date = list.EventDate(i);
        const std::size_t hash = HashOf(date);
        bool found = false;
        const std::size_t at = Probe(list, date, hash, found);
        if (found) {
            ++slots_[at].Count;
        } else {
            slots_[at] = {static_cast<std::uint32_t>(i), 1, static_cast<std::uint32_t>(hash)};
            ++used_;
        }
    }
}

std::size_t DateIndex::Probe(const DatedRecords& list, std::string_view date, std::size_t hash,
                             bool& found) const {
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash);
    // The hash's high 32 bits are folded into the low ones, because masking alone would keep only
    // low bits to pick the starting slot.
    std::size_t at = static_cast<std::size_t>(std::uint64_t(hash) >> 32 ^ hash) & mask;
    std::size_t free = slots_.size();
    // The loop always ends, because the table keeps an empty slot: Add rebuilds before used_
    // passes 3/4 of the slots, and gone slots still count in used_.
    for (;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.First == kEmpty) {
            found = false;
            // The first gone slot is reused for an insert, but the search still runs on to an
            // empty slot so a date lying beyond gone slots is found.
            return free < slots_.size() ? free : at;
        }
        if (slot.First == kGone) {
            if (free == slots_.size())
                free = at;
        } else if (slot.Tag == tag && list.EventDate(slot.First) == date) {
            found = true;
            return at;
        }
    }
}

std::optional<std::size_t> DateIndex::Find(const DatedRecords& list, std::string_view date) const {
    bool found = false;
    const std::size_t at = Probe(list, date, HashOf(date), found);
    if (!found)
        return std::nullopt;
    return slots_[at].First;
}

void DateIndex::Add(const DatedRecords& list, std::size_t i, std::string_view date) {
    const std::size_t hash = HashOf(date);
    bool found = false;
    const std::size_t at = Probe(list, date, hash, found);
    if (found) {
        Slot& slot = slots_[at];
        ++slot.Count;
        // A new index below the date's current First becomes the lowest one.
        if (i < slot.First)
            slot.First = static_cast<std::uint32_t>(i);
        return;
    }
    if (slots_[at].First == kEmpty) {
        // A new slot taken: past 3/4 of them used (dates and gone ones), build a roomier table.
        if (4 * (used_ + 1) > 3 * slots_.size()) {
            // The list already holds record i with its date, so rebuilding from the list covers
            // the new record and no slot write follows.
            Rebuild(list, list.size());
            return;
        }
        ++used_;
    }
    // A reused gone slot was already counted in used_, so only an empty slot raises it.
    slots_[at] = {static_cast<std::uint32_t>(i), 1, static_cast<std::uint32_t>(hash)};
}

void DateIndex::Remove(const DatedRecords& list, std::size_t i, std::string_view date) {
    bool found = false;
    const std::size_t at = Probe(list, date, HashOf(date), found);
    if (!found)
        return;
    Slot& slot = slots_[at];
    if (--slot.Count == 0) {
        // The slot gets a gone mark, not an empty one, so probes for other dates that passed
        // through it still reach them.
        slot.First = kGone;
        return;
    }
    if (slot.First != i)
        return;
    // The next record of that date; there is one, since Count says so.
    std::size_t next = i + 1;
    // Since i was the lowest index of the date, no earlier record holds it, so the scan starts at
    // i + 1.
    while (next < list.size() && list.EventDate(next) != date)
        ++next;
    slot.First = static_cast<std::uint32_t>(next);
}

}  // namespace brindle
