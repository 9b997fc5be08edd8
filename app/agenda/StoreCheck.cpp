/*
 * Looks through an agenda store for damage and reports each finding as one line. Checker::Run
 * checks the settings first. It then checks the records up to the count, split into parts run on
 * up to four threads, each filling its own Part, and then the file length, using the record bytes
 * the parts summed. The parts' findings are merged in record order and capped per kind, followed
 * by records sharing a date and by counts of findings not listed. CheckStore gives all of it,
 * while StoreDamage and DamageRefusingWrites reduce it to a single message.
 */
#include "agenda/StoreCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <thread>
#include <utility>

#include "agenda/Agenda.h"
#include "agenda/TextForms.h"
#include "store/AppointmentFile.h"
#include "store/DateText.h"

namespace brindle::agenda {
namespace {

// Texts are quoted up to this many characters, so that a finding stays one short line.
constexpr std::size_t kQuotedCharacters = 40;

// "'text'" with the text escaped; a long text is cut to its start, with its length added.
std::string Quoted(std::string_view text) {
    std::string out = "'";
    // Only the first 40 characters are escaped and quoted: a 50-character text gives its first 40
    // and "... (50 characters)".
    AppendLineText(out, text.substr(0, kQuotedCharacters));
    out += '\'';
    if (text.size() > kQuotedCharacters)
        out += "... (" + std::to_string(text.size()) + " characters)";
    return out;
}

// The kinds of damage a record can show. Of each kind the first few findings are listed and the
// rest counted, so that a badly damaged file gives a short report.
enum Kind : std::size_t {
    kNotScrambled,
    kUndecodable,
    kNoDate,
    kNotADate,
    kNotStoredForm,
    kNoTime,
    kBadFlag,
    kBadSeries,
    // Run lists the kinds before kSharedDate by record index and puts kSharedDate after them, so
    // it must stay last; kKindNames follows this order.
    kSharedDate,
    kKinds
};
constexpr const char* kKindNames[kKinds] = {"texts that are no scrambled text",
                                            "undecodable texts",
                                            "records without a date",
                                            "dates that are no date",
                                            "dates not in the stored form",
                                            "times that are no time of day",
                                            "flags other than 0 and 1",
                                            "series numbers never handed out",
                                            "records sharing a date with an earlier one"};
constexpr std::size_t kListedPerKind = 5;

// The findings of each kind: the first few (with their record index) and how many in all.
struct Findings {
    std::array<std::vector<std::pair<std::size_t, std::string>>, kKinds> Listed;
    std::array<std::size_t, kKinds> Count{};

    // Whether a finding of `kind` would be listed: only then is its text made.
    bool Wanted(Kind kind) {
        // Every call counts a finding, listed or not, so callers test their fault first: a bad
        // flag found twelve times gives a count of 12 and five listed texts.
        ++Count[kind];
        return Listed[kind].size() < kListedPerKind;
    }
    void Add(Kind kind, std::size_t record, std::string text) {
        Listed[kind].emplace_back(record, std::move(text));
    }
};

// Why a stored scrambled text is none, or empty when it is one.
std::string ScrambledFault(std::string_view text) {
    if (IsScrambledText(text))
        return {};
    // An odd length is named before any character is looked at.
    if (text.size() % 2 != 0)
        return "has an odd number of characters";
    for (char c : text) {
        // Each character is tested doubled, as an even-length text of its own, and the first that
        // fails is named; when none fails, no reason is given.
        if (!IsScrambledText(std::string{c, c}))  // the digit alone, as a pair
            return "holds " + Quoted(std::string_view(&c, 1)) + ", which is no hex digit";
    }
    return {};
}

// Records checked by one thread: its findings in record order, the bytes of the records and the
// days of the dated ones.
struct Part {
    Findings Found;
    std::size_t Bytes = 0;
    std::vector<std::pair<long, std::uint32_t>> Dated;  // (day, index)
};

class Checker {
  public:
    Checker(const AgendaStore& store, const ScramblingKeys& keys) : store_(store), keys_(keys) {}

    StoreFindings Run() {
        CheckSettings();
        // The records are checked in parts on several threads when there are many: the check
        // then takes about as long as reading the file.
        const std::size_t checked = std::min(store_.WholeRecords, store_.Count);
        // Records past the whole records read or past the count are not checked one by one. Below
        // 8192 records one thread does all; otherwise as many as the hardware offers, from 1
        // (hardware_concurrency may give 0) up to 4.
        const std::size_t threads =
            checked < 8192 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
        std::vector<Part> parts(threads);
        {
            std::vector<std::jthread> running;
            for (std::size_t t = 0; t < threads; ++t) {
                // An even split: 10000 records on 4 threads give 0-2500, 2500-5000, 5000-7500 and
                // 7500-10000, and the last part runs on this thread.
                const std::size_t begin = checked * t / threads;
                const std::size_t end = checked * (t + 1) / threads;
                if (t + 1 < threads)
                    running.emplace_back([=, this, &parts] { CheckRecords(begin, end, parts[t]); });
                else
                    CheckRecords(begin, end, parts[t]);
            }
        }
        // The jthreads joined at the end of the block above, so every part is complete here.
        // recordBytes_ must be summed before CheckFileLength uses it.
        for (const Part& part : parts)
            recordBytes_ += part.Bytes;
        // What concerns the whole file comes before what concerns single records.
        CheckFileLength();
        // The parts cover the records in order, so the first findings of the first parts are
        // the first of the whole file.
        std::vector<std::pair<long, std::uint32_t>> dated;
        dated.reserve(checked);
        Findings records;
        for (Part& part : parts) {
            for (std::size_t k = 0; k < kKinds; ++k) {
                records.Count[k] += part.Found.Count[k];
                for (auto& f : part.Found.Listed[k]) {
                    // Each part listed at most five of a kind, so the merge caps again, while
                    // counts are summed whole.
                    if (records.Listed[k].size() < kListedPerKind)
                        records.Listed[k].push_back(std::move(f));
                }
            }
            // Concatenated in part order, dated is in record order, not yet in day order.
            dated.insert(dated.end(), part.Dated.begin(), part.Dated.end());
        }
        CheckSharedDates(dated, records);
        std::vector<std::pair<std::size_t, std::string>> listed;
        // Settings and file findings already lead result_.Lines. Record findings of every kind but
        // shared dates follow by record index, and the stable sort keeps kind order within one
        // record.
        for (std::size_t k = 0; k < kSharedDate; ++k) {
            for (auto& f : records.Listed[k])
                listed.push_back(std::move(f));
        }
        std::stable_sort(listed.begin(), listed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& f : listed)
            result_.Lines.push_back(std::move(f.second));
        for (auto& f : records.Listed[kSharedDate])
            result_.Lines.push_back(std::move(f.second));
        // Unreadable counts every text that is no scrambled text, listed or not, and
        // FirstUnreadable is the lowest-indexed one.
        result_.Unreadable = records.Count[kNotScrambled];
        if (!records.Listed[kNotScrambled].empty())
            result_.FirstUnreadable = records.Listed[kNotScrambled].front().second;
        for (std::size_t k = 0; k < kKinds; ++k) {
            result_.Total += records.Count[k];
            // Twelve bad flags with five listed add "7 more flags other than 0 and 1 (the first 5
            // are listed)". Total adds these counts to the settings and file findings that Add
            // already counted.
            if (records.Count[k] > records.Listed[k].size()) {
                result_.Lines.push_back(
                    std::to_string(records.Count[k] - records.Listed[k].size()) + " more " +
                    kKindNames[k] + " (the first " + std::to_string(records.Listed[k].size()) +
                    " are listed)");
            }
        }
        // result_ is moved out, so Run gives its findings only once.
        return std::move(result_);
    }

  private:
    void Add(std::string finding) {
        result_.Lines.push_back(std::move(finding));
        ++result_.Total;
    }

    std::string RecordName(std::size_t i) const {
        std::string name = "record " + std::to_string(i);
        const std::string_view date = store_.Records.EventDate(i);
        if (!date.empty())
            name += " (" + Quoted(date) + ")";
        return name;
    }

    void CheckSettings() {
        const SettingsRecord& s = store_.Settings;
        if (s.SizeLetter != "L" && s.SizeLetter != "M" && s.SizeLetter != "S") {
            Add(std::string(kSettingsFileName) + ": the window size letter " +
                Quoted(s.SizeLetter) + " is none of L, M and S");
        }
        if (s.AutoReturn != 0 && s.AutoReturn != 1) {
            Add(std::string(kSettingsFileName) + ": AutoReturn holds " +
                std::to_string(s.AutoReturn) + " instead of 0 or 1");
        }
        if (s.SnoozeMinutes != 0 && s.SnoozeMinutes != 10 && s.SnoozeMinutes != 20 &&
            s.SnoozeMinutes != 30) {
            Add(std::string(kSettingsFileName) + ": SnoozeMinutes holds " +
                std::to_string(s.SnoozeMinutes) + " instead of 0, 10, 20 or 30");
        }
    }

    void CheckFileLength() {
        // A file too short for its count is reported alone, and the spare and trailing bytes are
        // not checked then.
        if (std::string shortFile = ShortFileDamage(store_); !shortFile.empty()) {
            Add(std::move(shortFile));
            return;
        }
        if (store_.WholeRecords <= store_.Count)
            return;  // the spare is missing, which reads blank as it should
        // The record at index Count is the spare, and anything but a blank record there is
        // reported.
        if (!(store_.Records.Get(store_.Count) == AppointmentRecord{})) {
            Add("count mismatch: " + RecordName(store_.Count) + ", the blank spare by the count " +
                kSettingsFileName + " gives, holds a record the program never reads");
        }
        const AppointmentView spare = store_.Records.View(store_.Count);
        // used covers every checked record plus the spare, so a larger DetailsSize means bytes
        // that no record covers.
        const std::size_t used = recordBytes_ + BytesOf(spare);
        if (store_.DetailsSize > used) {
            // The index this line gets in Lines is recorded, so DamageRefusingWrites can leave it
            // out.
            result_.BytesBehindLine = result_.Lines.size();
            Add("count mismatch: " + std::string(kAppointmentFileName) + " holds " +
                std::to_string(store_.DetailsSize - used) + " bytes behind the " +
                std::to_string(store_.Count) + " appointments and the spare that " +
                kSettingsFileName + " counts; the program never reads them");
        }
    }

    void CheckRecords(std::size_t begin, std::size_t end, Part& part) const {
        part.Dated.reserve(end - begin);
        std::string plain;  // reused for every decoded text
        for (std::size_t i = begin; i < end; ++i)
            CheckRecord(i, part, plain);
    }

    void CheckText(std::size_t i, const char* field, std::string_view key, std::string_view text,
                   Part& part, std::string& plain) const {
        // Empty texts are not checked.
        if (text.empty())
            return;
        if (const std::string fault = ScrambledFault(text); !fault.empty()) {
            if (part.Found.Wanted(kNotScrambled))
                part.Found.Add(kNotScrambled, i,
                               RecordName(i) + ": undecodable text: the " + field + " " + fault);
            return;
        }
        DecodeTextInto(key, text, plain);
        // A text that is no scrambled text was not decoded, so only decoded text reaches the UTF-8
        // check; Wanted comes last so that only real faults are counted.
        if (!IsUtf8(plain) && part.Found.Wanted(kUndecodable))
            part.Found.Add(
                kUndecodable, i,
                RecordName(i) + ": undecodable text: the " + field + " is no UTF-8 text");
    }

    static std::size_t BytesOf(const AppointmentView& r) {
        // A record with all its texts empty takes 38 bytes and each text adds its length, so a
        // 10-character date and a 20-character heading give 68.
        constexpr std::size_t kBlankRecordBytes = 38;
        return kBlankRecordBytes + r.VideoFile.size() + r.StartTime.size() + r.EndTime.size() +
               r.EventDate.size() + r.Heading.size() + r.Body.size();
    }

    void CheckRecord(std::size_t i, Part& part, std::string& plain) const {
        const AppointmentView r = store_.Records.View(i);
        part.Bytes += BytesOf(r);
        CheckText(i, "video file", keys_.PathKey, r.VideoFile, part, plain);
        CheckText(i, "heading", keys_.TextKey, r.Heading, part, plain);
        CheckText(i, "body", keys_.TextKey, r.Body, part, plain);
        // Records of the main-video date get day key 0 so that they group together in
        // CheckSharedDates, and they skip the date and time checks.
        const bool mainVideo = r.EventDate == kMainVideoDate;
        if (mainVideo)
            part.Dated.emplace_back(0, std::uint32_t(i));
        Findings& found = part.Found;
        if (r.EventDate.empty()) {
            if (found.Wanted(kNoDate))
                found.Add(kNoDate, i, RecordName(i) + ": the record has no date");
        } else if (!mainVideo) {
            const std::optional<CalendarDate> date = StoredDate(r.EventDate);
            // Only dates that parse take part in the shared-date check.
            if (date)
                part.Dated.emplace_back(DateKey(*date), std::uint32_t(i));
            if (!date) {
                if (found.Wanted(kNotADate))
                    found.Add(kNotADate, i, RecordName(i) + ": the date is no date");
            } else if (!InStoredForm(r.EventDate, *date) && found.Wanted(kNotStoredForm)) {
                // The date parses, but its text differs from what MakeDateText writes for that
                // day.
                found.Add(kNotStoredForm, i,
                          RecordName(i) + ": the date is not in the stored form " +
                              Quoted(MakeDateText(date->Day, date->Month, date->Year)) +
                              ", so the day it names never finds it");
            }
            // Times are checked only on records with a real date.
            for (const auto& [what, time] :
                 {std::pair{"start", r.StartTime}, std::pair{"end", r.EndTime}}) {
                if (!TimeOfDay(time) && found.Wanted(kNoTime))
                    found.Add(kNoTime, i,
                              RecordName(i) + ": the " + what + " time " + Quoted(time) +
                                  " is no time of day");
            }
        }
        const std::pair<const char*, std::int16_t> flags[] = {
            {"FullScreen", r.FullScreen},       {"VideoAspect", r.VideoAspect},
            {"LoopVideo", r.LoopVideo},         {"AllDay", r.AllDay},
            {"VideoReminder", r.VideoReminder}, {"MemoReminder", r.MemoReminder},
            {"Cancelled", r.Cancelled}};
        for (const auto& [name, value] : flags) {
            if (value != 0 && value != 1 && found.Wanted(kBadFlag)) {
                found.Add(kBadFlag, i,
                          RecordName(i) + ": the flag " + name + " holds " + std::to_string(value) +
                              " instead of 0 or 1");
            }
        }
        // Valid series numbers run from 0 to the last one handed out in the settings.
        if ((r.SeriesNumber < 0 || r.SeriesNumber > store_.Settings.LastSeriesNumber) &&
            found.Wanted(kBadSeries)) {
            found.Add(kBadSeries, i,
                      RecordName(i) + ": the series number " + std::to_string(r.SeriesNumber) +
                          " was never handed out (the last one is " +
                          std::to_string(store_.Settings.LastSeriesNumber) + ")");
        }
    }

    // Only the first record of a date text is ever opened, changed or deleted by date.
    void CheckSharedDates(std::vector<std::pair<long, std::uint32_t>>& dated, Findings& found) {
        // Sorting by (day, index) puts each day's records together, lowest index first; the sort
        // is skipped when the days already ascend.
        if (!std::is_sorted(dated.begin(), dated.end()))
            std::sort(dated.begin(), dated.end());
        std::vector<std::pair<std::uint32_t, std::uint32_t>> shared;  // (later, first)
        std::size_t run = 0;  // the first of the records of one day
        for (std::size_t k = 1; k < dated.size(); ++k) {
            // A new day starts a run. Within a run, a record counts as shared only when its date
            // text equals that of the run's first record, so a record whose text differs is not
            // reported here.
            if (dated[k].first != dated[run].first) {
                run = k;
            } else if (store_.Records.EventDate(dated[k].second) ==
                       store_.Records.EventDate(dated[run].second)) {
                shared.emplace_back(dated[k].second, dated[run].second);
            }
        }
        // Sorted by the later record's index so that the listed findings come in record order.
        std::sort(shared.begin(), shared.end());
        for (const auto& [later, first] : shared) {
            if (found.Wanted(kSharedDate))
                found.Add(kSharedDate, later,
                          RecordName(later) + ": record " + std::to_string(first) +
                              " has the same date, so this one is never opened by its date");
        }
    }

    // References to the caller's store and keys: a Checker must not outlive them, and CheckStore's
    // temporary does not.
    const AgendaStore& store_;
    const ScramblingKeys& keys_;
    StoreFindings result_;
    std::size_t recordBytes_ = 0;  // of the records checked
};

}  // namespace

StoreFindings CheckStore(const AgendaStore& store, const ScramblingKeys& keys) {
    return Checker(store, keys).Run();
}

std::string StoreDamage(const AgendaStore& store, const ScramblingKeys& keys) {
    if (std::string damage = ShortFileDamage(store); !damage.empty())
        return damage;
    // Only texts that are no scrambled text count here, and every other kind of finding is
    // ignored. Three such texts give the first one's line and " (and 2 more such texts)".
    const StoreFindings findings = CheckStore(store, keys);
    if (findings.Unreadable == 0)
        return {};
    std::string damage = findings.FirstUnreadable;
    if (findings.Unreadable > 1)
        damage += " (and " + std::to_string(findings.Unreadable - 1) + " more such texts)";
    return damage;
}

// Short-file damage comes first. Otherwise the result is the first finding line, followed by the
// number of findings when there is more than one, with the finding of bytes behind the records not
// counted.
std::string DamageRefusingWrites(const AgendaStore& store, const ScramblingKeys& keys) {
    if (std::string damage = ShortFileDamage(store); !damage.empty())
        return damage;
    const StoreFindings found = CheckStore(store, keys);
    const std::size_t total = found.Total - (found.BytesBehindLine ? 1 : 0);
    if (total == 0)
        return {};
    const std::size_t first = found.BytesBehindLine == std::size_t{0} ? 1 : 0;
    return found.Lines[first] +
           (total > 1 ? " (" + std::to_string(total) + " problems in all)" : "");
}

}  // namespace brindle::agenda
