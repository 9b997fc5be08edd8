#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"
#include "store/AppointmentRecord.h"
#include "store/DateIndex.h"

namespace brindle {

// One record with its texts as views into the list that holds it, valid until the list next
// changes: for readers of many records that copy no text.
struct AppointmentView {
    std::string_view VideoFile;
    float ClipStart = 0;
    float ClipEnd = 0;
    std::int16_t FullScreen = 0;
    std::int16_t VideoAspect = 0;
    std::int16_t LoopVideo = 0;
    std::string_view StartTime;
    std::string_view EndTime;
    std::int16_t AllDay = 0;
    std::int16_t VideoReminder = 0;
    std::int16_t MemoReminder = 0;
    std::string_view EventDate;
    std::int16_t Cancelled = 0;
    std::string_view Heading;
    std::string_view Body;
    std::int32_t SeriesNumber = 0;
};

// The records of the store, kept as compact as the file keeps them: every record as its bytes in
// the appointment file's layout, in one buffer, and per record only where its bytes start and how
// many they are. A loaded file becomes that buffer as it is, so loading copies no text. Changing
// a record appends its new bytes; the buffer is compacted when most of it is no longer used.
class AppointmentList final : private DatedRecords {
  public:
    AppointmentList() = default;
    AppointmentList(std::initializer_list<AppointmentRecord> records);
    AppointmentList(const std::vector<AppointmentRecord>& records);

    // `count` records read from byte 0 of `file`, which becomes the list's buffer. Records (or
    // their fields) beyond the end of the data are blank; bytes behind the last record read are
    // ignored. `wholeRecords` tells how many of them the file held in full.
    static AppointmentList FromFile(Bytes file, std::size_t count, std::size_t& wholeRecords);

    // How many whole records `file` holds from byte 0, counting no further than `limit`. With
    // `stopAtBlank` the count ends before the first blank record (the spare).
    static std::size_t WholeRecordsIn(const Bytes& file, std::size_t limit, bool stopAtBlank);

    // The same, and whether the count ended before the data did: at `limit`, or (with
    // `stopAtBlank`) at a whole blank record. False when the data ran out first, so that more of
    // the file could hold more records.
    struct RecordScan {
        std::size_t Whole = 0;
        bool Ended = false;
    };
    static RecordScan ScanRecords(const Bytes& file, std::size_t limit, bool stopAtBlank);

    std::size_t size() const override { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void clear();
    // Cuts the list to `n` records, or adds blank records up to `n`.
    void resize(std::size_t n);
    void push_back(const AppointmentRecord& record);

    // Takes record i out; the later records move down one place, keeping their order.
    void erase(std::size_t i);
    // Takes out, in one pass, every record i of [0, end) for which remove(i) is true (asked once
    // per record, by its index before anything moved); the others keep their order. Returns how
    // many were taken out.
    std::size_t EraseIf(std::size_t end, const std::function<bool(std::size_t)>& remove);

    AppointmentRecord Get(std::size_t i) const;
    // Record i without copying a text; the same fields as Get(i).
    AppointmentView View(std::size_t i) const;
    AppointmentRecord operator[](std::size_t i) const { return Get(i); }
    AppointmentRecord back() const { return Get(size() - 1); }
    void Set(std::size_t i, const AppointmentRecord& record);

    // The stored texts of record i, without copying. Valid until the list next changes.
    std::string_view VideoFile(std::size_t i) const { return Text(i, 0); }
    std::string_view StartTime(std::size_t i) const { return Text(i, 1); }
    std::string_view EndTime(std::size_t i) const { return Text(i, 2); }
    std::string_view EventDate(std::size_t i) const override { return Text(i, 3); }
    std::string_view Heading(std::size_t i) const { return Text(i, 4); }
    std::string_view Body(std::size_t i) const { return Text(i, 5); }
    std::int32_t SeriesNumber(std::size_t i) const;

    // The first record, from index 0 up, whose EventDate is exactly `date`. A lookup by date,
    // built at the first call and kept in step with every change after it, answers without
    // reading the other records.
    std::optional<std::size_t> FindDate(std::string_view date) const;

    // The appointment file's bytes of all records, back to back. Raises RecordTooLong, naming the
    // record's date, when a text is longer than the file can store.
    Bytes Encode() const;
    // The same bytes as runs of the list's own buffer, in order, neighbouring records joined into
    // one run: a save writes them as they are, copying nothing. Valid until the list changes.
    // Raises RecordTooLong as Encode does.
    std::vector<ByteSpan> Pieces() const;

    bool operator==(const AppointmentList& other) const;
    bool operator==(const std::vector<AppointmentRecord>& records) const;

    // Bytes held by the lookup by date, for the tests that bound it.
    std::size_t IndexBytes() const { return index_.Bytes(); }

  private:
    struct Row {
        std::uint32_t Offset = 0;  // into buffer_, or into long_ when Length is kLong
        std::uint32_t Length = 0;
    };
    static constexpr std::uint32_t kLong = 0xFFFFFFFF;

    Row Append(const AppointmentRecord& record);
    Row Blank();
    std::string_view Text(std::size_t i, int field) const;
    void Release(const Row& row);
    void CompactIfWasteful();

    Bytes buffer_;
    std::vector<Row> rows_;
    // Records holding a text too long for the file: kept whole until they are changed, so the
    // save can say which one it is.
    std::vector<AppointmentRecord> long_;
    std::size_t unused_ = 0;  // bytes of buffer_ no row refers to any more
    std::uint32_t blank_ = kLong;
    mutable DateIndex index_;
};

}  // namespace brindle
