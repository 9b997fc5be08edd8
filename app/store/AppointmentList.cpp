/*
 * Holds the appointments in the file's own byte layout. buffer_ keeps the records' bytes and each
 * entry of rows_ gives one record's offset and length in it, so a loaded file is used in place and
 * encoding is mostly copying. A record with a text longer than 65,535 bytes cannot take that form;
 * it is kept whole in long_, and its row is marked by Length kLong with Offset indexing long_.
 * Rows added by resize share one blank record at blank_. Replacing or removing a record leaves its
 * bytes dead, counted in unused_ until CompactIfWasteful rewrites the buffer. index_ follows dates
 * while it is built and is dropped when indices shift.
 */
#include "store/AppointmentList.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "store/AppointmentFile.h"

namespace brindle {
namespace {

// The 2-byte lengths of the six texts plus 26 bytes of numbers: the size of a record whose texts
// are all empty.
constexpr std::size_t kBlankRecordSize = 38;

// Bytes between the texts of a record: after VideoFile two floats and three flags, after EndTime
// three flags, after EventDate one flag, after Body the series number.
constexpr std::size_t kGapAfter[6] = {14, 0, 6, 2, 0, 4};

// The length of the whole record at p, or 0 when the `available` bytes end inside it.
std::size_t RecordLength(const std::uint8_t* p, std::size_t available) {
    std::size_t pos = 0;
    for (std::size_t gap : kGapAfter) {
        // pos never passes `available`, so the subtractions cannot wrap, and comparing the bytes
        // left rather than adding to pos keeps a huge n from overflowing. Worked: 38 zero bytes
        // walk pos through 16, 18, 26, 30, 32 and 38. With only 37 bytes, the last step finds 3
        // bytes left for a 4-byte gap and returns 0.
        if (available - pos < 2)
            return 0;
        const std::size_t n = std::size_t(p[pos]) | (std::size_t(p[pos + 1]) << 8);
        if (available - pos - 2 < n + gap)
            return 0;
        pos += 2 + n + gap;
    }
    return pos;
}

}  // namespace

AppointmentList::AppointmentList(std::initializer_list<AppointmentRecord> records) {
    for (const AppointmentRecord& r : records)
        push_back(r);
}

AppointmentList::AppointmentList(const std::vector<AppointmentRecord>& records) {
    rows_.reserve(records.size());
    for (const AppointmentRecord& r : records)
        push_back(r);
}

AppointmentList AppointmentList::FromFile(Bytes file, std::size_t count,
                                          std::size_t& wholeRecords) {
    AppointmentList list;
    // The file's bytes become the buffer, so whole records are used where they lie without
    // copying.
    list.buffer_ = std::move(file);
    list.rows_.reserve(count);
    wholeRecords = 0;
    const std::size_t size = list.buffer_.size();
    std::size_t pos = 0;
    while (list.rows_.size() < count && pos < size) {
        const std::size_t length = RecordLength(list.buffer_.data() + pos, size - pos);
        if (length == 0) {
            // The file ends inside this record: what it holds is kept, the rest is blank.
            ByteReader in(list.buffer_.data(), size, pos);
            // Append copies the cut record, blank-filled, to the buffer's end, so every row still
            // spans whole bytes as View requires. The cut record is not counted in wholeRecords.
            list.rows_.push_back(list.Append(ReadAppointment(in)));
            break;
        }
        list.rows_.push_back({static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(length)});
        pos += length;
        ++wholeRecords;
    }
    // Measured from the old size, so the cut record's bytes and anything behind the last whole
    // record count as dead and a later compaction drops them.
    list.unused_ = size - pos;  // the bytes behind the records
    // Pads with shared blank rows up to `count`. Worked: count 5 over 3 whole records and a cut
    // one gives 4 rows plus 1 blank, with wholeRecords 3.
    list.resize(count);
    return list;
}

std::size_t AppointmentList::WholeRecordsIn(const Bytes& file, std::size_t limit,
                                            bool stopAtBlank) {
    return ScanRecords(file, limit, stopAtBlank).Whole;
}

AppointmentList::RecordScan AppointmentList::ScanRecords(const Bytes& file, std::size_t limit,
                                                         bool stopAtBlank) {
    RecordScan scan;
    std::size_t pos = 0;
    while (scan.Whole < limit && pos < file.size()) {
        const std::uint8_t* p = file.data() + pos;
        const std::size_t length = RecordLength(p, file.size() - pos);
        // A record cut by the end stops the scan with Ended false.
        if (length == 0)
            return scan;
        if (stopAtBlank && length == kBlankRecordSize &&
            std::all_of(p, p + length, [](std::uint8_t b) { return b == 0; })) {
            scan.Ended = true;
            return scan;
        }
        pos += length;
        ++scan.Whole;
    }
    // Worked: limit 3 over exactly 2 whole records gives Whole 2 and Ended false; a third whole
    // record makes Ended true.
    scan.Ended = scan.Whole == limit;
    return scan;
}

void AppointmentList::clear() {
    rows_.clear();
    long_.clear();
    buffer_.clear();
    unused_ = 0;
    // kLong in blank_ means no shared blank exists yet; Blank makes one on demand.
    blank_ = kLong;
    index_.Drop();
}

void AppointmentList::resize(std::size_t n) {
    // Shrinks from the back, taking each record out of a built index by its own date and counting
    // its bytes as dead. No compaction runs here.
    while (rows_.size() > n) {
        if (index_.Built())
            index_.Remove(*this, rows_.size() - 1, EventDate(rows_.size() - 1));
        Release(rows_.back());
        rows_.pop_back();
    }
    if (rows_.size() < n) {
        // One blank record is shared by every added row, so growing the list adds at most 38
        // bytes.
        const Row blank = Blank();
        const std::size_t from = rows_.size();
        rows_.resize(n, blank);
        if (index_.Built()) {
            for (std::size_t i = from; i < n; ++i)
                index_.Add(*this, i, {});
        }
    }
}

void AppointmentList::push_back(const AppointmentRecord& record) {
    rows_.push_back(Append(record));
    if (index_.Built())
        index_.Add(*this, rows_.size() - 1, record.EventDate);
}

void AppointmentList::erase(std::size_t i) {
    Release(rows_.at(i));
    // Every later row moves down one index, so the date index is dropped rather than patched;
    // FindDate rebuilds it.
    index_.Drop();
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
    CompactIfWasteful();
}

std::size_t AppointmentList::EraseIf(std::size_t end,
                                     const std::function<bool(std::size_t)>& remove) {
    // Rows at or past `end` are kept and never passed to `remove`. remove(i) gets the original
    // index and sees row i unchanged, but rows before i may already have moved down. Worked: end
    // 4, removing 1 and 3, keeps rows 0 and 2 at positions 0 and 1, followed by the old row 4
    // onward.
    end = std::min(end, rows_.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (remove(i))
            Release(rows_[i]);
        else
            rows_[kept++] = rows_[i];
    }
    const std::size_t removed = end - kept;
    if (removed > 0) {
        index_.Drop();
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept),
                    rows_.begin() + static_cast<std::ptrdiff_t>(end));
        CompactIfWasteful();
    }
    return removed;
}

std::int32_t AppointmentList::SeriesNumber(std::size_t i) const {
    const Row& row = rows_.at(i);
    if (row.Length == kLong)
        return long_[row.Offset].SeriesNumber;
    // The series number is the record's last 4 bytes, little-endian, read without walking the
    // texts.
    const std::uint8_t* p = buffer_.data() + row.Offset + row.Length - 4;
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                     (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
}

AppointmentRecord AppointmentList::Get(std::size_t i) const {
    const Row& row = rows_.at(i);
    if (row.Length == kLong)
        return long_[row.Offset];
    ByteReader in(buffer_.data() + row.Offset, row.Length);
    return ReadAppointment(in);
}

// The returned views point into buffer_ or into a long_ entry, so any call that appends, compacts
// or clears can leave them dangling; use them before changing the list.
AppointmentView AppointmentList::View(std::size_t i) const {
    const Row& row = rows_.at(i);
    if (row.Length == kLong) {
        const AppointmentRecord& r = long_[row.Offset];
        return {r.VideoFile, r.ClipStart, r.ClipEnd, r.FullScreen,    r.VideoAspect,  r.LoopVideo,
                r.StartTime, r.EndTime,   r.AllDay,  r.VideoReminder, r.MemoReminder, r.EventDate,
                r.Cancelled, r.Heading,   r.Body,    r.SeriesNumber};
    }
    // A row always holds a whole record: one cut short by the file's end was appended whole.
    const std::uint8_t* p = buffer_.data() + row.Offset;
    auto u16 = [&p]() {
        const auto v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
        p += 2;
        return v;
    };
    auto u32 = [&p]() {
        const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
        p += 4;
        return v;
    };
    auto text = [&]() {
        const std::size_t n = u16();
        const std::string_view t(reinterpret_cast<const char*>(p), n);
        p += n;
        return t;
    };
    auto i16 = [&]() { return static_cast<std::int16_t>(u16()); };
    AppointmentView v;
    v.VideoFile = text();
    v.ClipStart = std::bit_cast<float>(u32());
    v.ClipEnd = std::bit_cast<float>(u32());
    v.FullScreen = i16();
    v.VideoAspect = i16();
    v.LoopVideo = i16();
    v.StartTime = text();
    v.EndTime = text();
    v.AllDay = i16();
    v.VideoReminder = i16();
    v.MemoReminder = i16();
    v.EventDate = text();
    v.Cancelled = i16();
    v.Heading = text();
    v.Body = text();
    v.SeriesNumber = static_cast<std::int32_t>(u32());
    return v;
}

void AppointmentList::Set(std::size_t i, const AppointmentRecord& record) {
    if (i >= rows_.size())
        throw std::out_of_range("AppointmentList::Set: no record " + std::to_string(i));
    // Computed before Append so the index is keyed by the old date. Append then runs before
    // anything changes, so a throwing Append leaves the row and the index as they were.
    const bool moves = index_.Built() && EventDate(i) != record.EventDate;
    const Row added = Append(record);
    if (moves)
        index_.Remove(*this, i, EventDate(i));
    Release(rows_[i]);
    rows_[i] = added;
    if (moves)
        index_.Add(*this, i, record.EventDate);
    CompactIfWasteful();
}

std::optional<std::size_t> AppointmentList::FindDate(std::string_view date) const {
    if (!index_.Built())
        index_.Build(*this);
    return index_.Find(*this, date);
}

AppointmentList::Row AppointmentList::Append(const AppointmentRecord& record) {
    // The record's bytes go straight behind the others; a text too long for the file keeps the
    // record aside, whole.
    std::size_t size = kBlankRecordSize;
    // Size is 38 plus the text lengths: texts of 8, 8 and 8 bytes with the rest empty make a
    // 62-byte record.
    for (const std::string* text : {&record.VideoFile, &record.StartTime, &record.EndTime,
                                    &record.EventDate, &record.Heading, &record.Body}) {
        if (text->size() > 0xFFFF) {
            // The row's Offset then indexes long_ rather than the buffer.
            long_.push_back(record);
            return {static_cast<std::uint32_t>(long_.size() - 1), kLong};
        }
        size += text->size();
    }
    // Offsets and lengths are 32-bit, so the buffer must stop short of 4 GiB.
    if (buffer_.size() + size > 0xFFFFFFF0u)
        throw std::length_error("appointment store buffer full");
    if (buffer_.capacity() < buffer_.size() + size)
        buffer_.reserve(buffer_.size() + buffer_.size() / 2 + size + 4096);
    const auto offset = static_cast<std::uint32_t>(buffer_.size());
    ByteWriter out(buffer_);
    WriteAppointment(out, record);
    return {offset, static_cast<std::uint32_t>(size)};
}

AppointmentList::Row AppointmentList::Blank() {
    // Made once per buffer; clear and compaction reset blank_ so the next call writes a fresh
    // copy.
    if (blank_ == kLong) {
        blank_ = static_cast<std::uint32_t>(buffer_.size());
        buffer_.insert(buffer_.end(), kBlankRecordSize, 0);
    }
    return {blank_, kBlankRecordSize};
}

void AppointmentList::Release(const Row& row) {
    // The shared blank is never counted, since other rows still use it, and long_ entries are not
    // freed here.
    if (row.Length != kLong && row.Offset != blank_)
        unused_ += row.Length;
}

void AppointmentList::CompactIfWasteful() {
    // Compacts only when at least 64 KiB and at least half the buffer are dead, and never while
    // long records exist, since Encode cannot write them. Worked: 120,000 dead bytes in a
    // 200,000-byte buffer compact to 80,000.
    if (unused_ < 65536 || unused_ < buffer_.size() / 2 || !long_.empty())
        return;
    Bytes compact = Encode();
    std::vector<Row> rows;
    rows.reserve(rows_.size());
    std::uint32_t pos = 0;
    for (const Row& row : rows_) {
        // Encode lays the rows out in order, so each row's new offset is the sum of the lengths
        // before it. Blank rows get copies of their own, which is why blank_ is reset.
        rows.push_back({pos, row.Length});
        pos += row.Length;
    }
    buffer_ = std::move(compact);
    rows_ = std::move(rows);
    unused_ = 0;
    blank_ = kLong;
}

// `field` counts texts in record order: 0 VideoFile, 1 StartTime, 2 EndTime, 3 EventDate, 4
// Heading, 5 Body. The walk skips each earlier text and the numbers after it.
std::string_view AppointmentList::Text(std::size_t i, int field) const {
    const Row& row = rows_.at(i);
    if (row.Length == kLong) {
        const AppointmentRecord& r = long_[row.Offset];
        const std::string* texts[] = {&r.VideoFile, &r.StartTime, &r.EndTime,
                                      &r.EventDate, &r.Heading,   &r.Body};
        return *texts[field];
    }
    const std::uint8_t* p = buffer_.data() + row.Offset;
    for (int k = 0;; ++k) {
        const std::size_t n = std::size_t(p[0]) | (std::size_t(p[1]) << 8);
        if (k == field)
            return {reinterpret_cast<const char*>(p + 2), n};
        p += 2 + n + kGapAfter[k];
    }
}

std::vector<ByteSpan> AppointmentList::Pieces() const {
    std::vector<ByteSpan> pieces;
    const std::uint8_t* start = nullptr;
    std::size_t length = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (row.Length == kLong) {
            const std::string& date = long_[row.Offset].EventDate;
            // Raised before any span is produced, so Encode yields nothing for a list that holds a
            // long record.
            throw RecordTooLong("The appointment " + (date.empty() ? "" : "of " + date + " ") +
                                "(record " + std::to_string(i) +
                                ") holds a text longer than 65,535 characters, which the "
                                "appointment file cannot store.");
        }
        const std::uint8_t* at = buffer_.data() + row.Offset;
        // Rows lying back to back in the buffer join one span, so a freshly loaded file encodes as
        // a single copy. Rows sharing the blank record each get their own span, because each
        // starts where the previous one began rather than where it ended.
        if (start && start + length == at) {
            length += row.Length;
            continue;
        }
        if (start)
            pieces.emplace_back(start, length);
        start = at;
        length = row.Length;
    }
    if (start)
        pieces.emplace_back(start, length);
    return pieces;
}

Bytes AppointmentList::Encode() const {
    const std::vector<ByteSpan> pieces = Pieces();
    std::size_t total = 0;
    for (const ByteSpan& p : pieces)
        total += p.size();
    Bytes out;
    out.reserve(total);
    for (const ByteSpan& p : pieces)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

bool AppointmentList::operator==(const AppointmentList& other) const {
    if (size() != other.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i) {
        // Compares decoded records, so lists with different buffer layouts, shared blanks or long_
        // entries still compare equal.
        if (Get(i) != other.Get(i))
            return false;
    }
    return true;
}

bool AppointmentList::operator==(const std::vector<AppointmentRecord>& records) const {
    if (size() != records.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i) {
        if (Get(i) != records[i])
            return false;
    }
    return true;
}

}  // namespace brindle
