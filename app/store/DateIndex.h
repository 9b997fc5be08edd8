#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace brindle {

// What the date index reads of the list it serves: how many records it holds and the date text
// of each. The appointment list is one (a final class, so its own calls are not virtual).
class DatedRecords {
  public:
    virtual std::size_t size() const = 0;
    virtual std::string_view EventDate(std::size_t i) const = 0;

  protected:
    ~DatedRecords() = default;
};

// The lookup by date of an AppointmentList: for every date text the list holds, the lowest index
// holding it and how many records hold it. An open-addressing table of indexes into the list; the
// date texts themselves stay in the list (a slot keeps 32 bits of its date's hash, so a probe
// reads a record only when they match), so the table costs 12 bytes a slot and building it reads
// each record's date once.
//
// The list keeps it in step: Remove before a record's date changes or the record goes, Add once
// the record holds its new date. Moving records (a removal in the middle) drops it; the next
// lookup builds it again.
class DateIndex {
  public:
    bool Built() const { return !slots_.empty(); }
    void Drop();
    void Build(const DatedRecords& list);

    // The lowest index whose date text is exactly `date`.
    std::optional<std::size_t> Find(const DatedRecords& list, std::string_view date) const;

    // Record i now holds `date`.
    void Add(const DatedRecords& list, std::size_t i, std::string_view date);
    // Record i, which still holds `date`, is about to change or go.
    void Remove(const DatedRecords& list, std::size_t i, std::string_view date);

    std::size_t Bytes() const { return slots_.capacity() * sizeof(Slot); }

  private:
    struct Slot {
        std::uint32_t First;
        std::uint32_t Count;
        std::uint32_t Tag;  // the date's hash, for comparing without reading the record
    };
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    static constexpr std::uint32_t kGone = 0xFFFFFFFE;

    // The slot of `date`, or the slot where it would go (the first gone slot on its way, else the
    // empty slot that ends it); `found` tells which.
    std::size_t Probe(const DatedRecords& list, std::string_view date, std::size_t hash,
                      bool& found) const;
    void Rebuild(const DatedRecords& list, std::size_t records);

    std::vector<Slot> slots_;
    std::size_t used_ = 0;  // slots holding a date or gone
};

}  // namespace brindle
