#include "agenda/StoreCheck.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "agenda/Agenda.h"
#include "agenda/TextForms.h"
#include "store/AppointmentFile.h"
#include "store/DateText.h"

namespace brindle::agenda {
namespace {

// "'text'" with the text escaped.
std::string Quoted(std::string_view text) {
    std::string out = "'";
    AppendLineText(out, text);
    out += '\'';
    return out;
}

// Why a stored scrambled text is none, or empty when it is one.
std::string ScrambledFault(std::string_view text) {
    if (text.size() % 2 != 0)
        return "has an odd number of characters";
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return "holds " + Quoted(std::string_view(&c, 1)) + ", which is no hex digit";
    }
    return {};
}

class Checker {
  public:
    Checker(const AgendaStore& store, const ScramblingKeys& keys) : store_(store), keys_(keys) {}

    std::vector<std::string> Run() {
        CheckSettings();
        CheckFileLength();
        const std::size_t checked = std::min(store_.WholeRecords, store_.Count);
        for (std::size_t i = 0; i < checked; ++i)
            CheckRecord(i);
        CheckSharedDates(checked);
        return std::move(findings_);
    }

  private:
    void Add(std::string finding) { findings_.push_back(std::move(finding)); }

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
        if (std::string shortFile = ShortFileDamage(store_); !shortFile.empty()) {
            Add(std::move(shortFile));
            return;
        }
        if (store_.WholeRecords <= store_.Count)
            return;  // the spare is missing, which reads blank as it should
        if (!(store_.Records.Get(store_.Count) == AppointmentRecord{})) {
            Add("count mismatch: " + RecordName(store_.Count) + ", the blank spare by the count " +
                kSettingsFileName + " gives, holds a record the program never reads");
        }
        const std::size_t used = RecordBytes(store_);
        if (store_.DetailsSize > used) {
            Add("count mismatch: " + std::string(kAppointmentFileName) + " holds " +
                std::to_string(store_.DetailsSize - used) + " bytes behind the " +
                std::to_string(store_.Count) + " appointments and the spare that " +
                kSettingsFileName + " counts; the program never reads them");
        }
    }

    void CheckText(std::size_t i, const char* field, std::string_view key, std::string_view text) {
        if (const std::string fault = ScrambledFault(text); !fault.empty()) {
            Add(RecordName(i) + ": undecodable text: the " + field + " " + fault);
        } else if (!IsUtf8(DecodeText(key, text))) {
            Add(RecordName(i) + ": undecodable text: the " + field + " is no UTF-8 text");
        }
    }

    void CheckRecord(std::size_t i) {
        const AppointmentRecord r = store_.Records.Get(i);
        CheckText(i, "video file", keys_.PathKey, r.VideoFile);
        CheckText(i, "heading", keys_.TextKey, r.Heading);
        CheckText(i, "body", keys_.TextKey, r.Body);
        const bool mainVideo = r.EventDate == kMainVideoDate;
        if (r.EventDate.empty()) {
            Add(RecordName(i) + ": the record has no date");
        } else if (!mainVideo) {
            const std::optional<CalendarDate> date = StoredDate(r.EventDate);
            if (!date) {
                Add(RecordName(i) + ": the date is no date");
            } else if (const std::string form = MakeDateText(date->Day, date->Month, date->Year);
                       form != r.EventDate) {
                Add(RecordName(i) + ": the date is not in the stored form " + Quoted(form) +
                    ", so the day it names never finds it");
            }
            for (const auto& [what, time] :
                 {std::pair{"start", &r.StartTime}, std::pair{"end", &r.EndTime}}) {
                if (!TimeOfDay(*time))
                    Add(RecordName(i) + ": the " + what + " time " + Quoted(*time) +
                        " is no time of day");
            }
        }
        const std::pair<const char*, std::int16_t> flags[] = {
            {"FullScreen", r.FullScreen},       {"VideoAspect", r.VideoAspect},
            {"LoopVideo", r.LoopVideo},         {"AllDay", r.AllDay},
            {"VideoReminder", r.VideoReminder}, {"MemoReminder", r.MemoReminder},
            {"Cancelled", r.Cancelled}};
        for (const auto& [name, value] : flags) {
            if (value != 0 && value != 1) {
                Add(RecordName(i) + ": the flag " + name + " holds " + std::to_string(value) +
                    " instead of 0 or 1");
            }
        }
        if (r.SeriesNumber < 0 || r.SeriesNumber > store_.Settings.LastSeriesNumber) {
            Add(RecordName(i) + ": the series number " + std::to_string(r.SeriesNumber) +
                " was never handed out (the last one is " +
                std::to_string(store_.Settings.LastSeriesNumber) + ")");
        }
    }

    // Only the first record of a date text is ever opened, changed or deleted by date.
    void CheckSharedDates(std::size_t checked) {
        std::vector<std::pair<long, std::uint32_t>> dated;
        dated.reserve(checked);
        for (std::size_t i = 0; i < checked; ++i) {
            const std::string_view text = store_.Records.EventDate(i);
            if (text == kMainVideoDate) {
                dated.emplace_back(0, std::uint32_t(i));
            } else if (const std::optional<CalendarDate> d = StoredDate(text)) {
                dated.emplace_back(DateKey(*d), std::uint32_t(i));
            }
        }
        std::sort(dated.begin(), dated.end());
        std::vector<std::pair<std::uint32_t, std::uint32_t>> shared;  // (later, first)
        std::size_t run = 0;  // the first of the records of one day
        for (std::size_t k = 1; k < dated.size(); ++k) {
            if (dated[k].first != dated[run].first) {
                run = k;
            } else if (store_.Records.EventDate(dated[k].second) ==
                       store_.Records.EventDate(dated[run].second)) {
                shared.emplace_back(dated[k].second, dated[run].second);
            }
        }
        std::sort(shared.begin(), shared.end());
        for (const auto& [later, first] : shared) {
            Add(RecordName(later) + ": record " + std::to_string(first) +
                " has the same date, so this one is never opened by its date");
        }
    }

    const AgendaStore& store_;
    const ScramblingKeys& keys_;
    std::vector<std::string> findings_;
};

}  // namespace

std::vector<std::string> CheckStore(const AgendaStore& store, const ScramblingKeys& keys) {
    return Checker(store, keys).Run();
}

}  // namespace brindle::agenda
