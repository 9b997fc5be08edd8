#include "agenda/ICalendar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "agenda/Agenda.h"
#include "agenda/Fnv.h"
#include "agenda/RecurrenceRule.h"
#include "agenda/TextForms.h"
#include "store/AppointmentRecord.h"

namespace brindle::agenda {

using namespace std::chrono;

bool IcsText(std::string_view text, std::string& out) {
    bool exact = true;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (NextCodePoint(text, i) < 0) {
                out += "\xEF\xBF\xBD";  // U+FFFD
                exact = false;
            } else {
                out.append(text.substr(start, i - start));
            }
            continue;
        }
        ++i;
        if (c == '\r') {
            // CR LF and a lone CR are one line break; it reads back as LF.
            if (i < text.size() && text[i] == '\n')
                ++i;
            out += '\n';
            exact = false;
        } else if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
            exact = false;  // iCalendar text holds no control characters
        } else {
            out += static_cast<char>(c);
        }
    }
    return exact;
}

namespace {

// A TEXT value escaped: backslash, semicolon, comma and line feed.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ';':
                out += "\\;";
                break;
            case ',':
                out += "\\,";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
}

// Folds one content line into lines of at most 75 octets (never inside a UTF-8 sequence), each
// ended by CRLF: the form of the X- properties.
void AppendFoldedLine(std::string& out, std::string_view line) {
    std::size_t limit = 75;
    while (line.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        limit = 74;  // the leading blank counts
    }
    out.append(line);
    out += "\r\n";
}

// Folds one content line as the iCalendar properties of the export have always been folded:
// a line that with its CRLF reaches 75 octets is cut after the last ';', ':' or blank among its
// first 74 octets, else before the last character that starts within its first 75, and so on
// for the rest. A line end is never cut.
void AppendWordFoldedLine(std::string& out, std::string_view line) {
    constexpr std::size_t kMax = 75;
    bool first = true;
    while (true) {
        if (!first)
            out += "\r\n ";
        first = false;
        const std::size_t left = line.size() + 2;  // with the line end
        if (left < kMax) {
            out.append(line);
            out += "\r\n";
            return;
        }
        std::size_t cut = 0;
        for (std::size_t pos = kMax - 2; pos > 0 && cut == 0; --pos) {
            const char c = pos < line.size() ? line[pos] : '\r';
            if (c == ';' || c == ':' || c == ' ')
                cut = pos + 1;
        }
        for (std::size_t pos = kMax - 1; pos > 0 && cut == 0; --pos) {
            const unsigned char c =
                pos < line.size() ? static_cast<unsigned char>(line[pos]) : '\n';
            if ((c & 0x80) == 0 || (c & 0xC0) == 0xC0)
                cut = pos;
        }
        if (cut == 0)
            cut = kMax - 1;
        if (cut >= line.size()) {
            // A cut just before the line end leaves a continuation line of nothing, as it
            // always has; one between its CR and LF would break the line end.
            out.append(line);
            out += cut == line.size() ? "\r\n \r\n" : "\r\n";
            return;
        }
        out.append(line.substr(0, cut));
        line.remove_prefix(cut);
    }
}

// The day of the world's calendar: 29 February of a year the calendar gives one where the rest
// of the world has none is 1 March.
sys_days RealDay(const CalendarDate& d) {
    return sys_days{year{d.Year} / month{unsigned(d.Month)} / 1} + days{d.Day - 1};
}

void AppendDate(std::string& out, sys_days day) {
    const year_month_day d{day};
    AppendPadded(out, static_cast<int>(d.year()), 4);
    AppendPadded(out, static_cast<unsigned>(d.month()), 2);
    AppendPadded(out, static_cast<unsigned>(d.day()), 2);
}

void AppendClock(std::string& out, int seconds) {
    out += 'T';
    AppendPadded(out, seconds / 3600, 2);
    AppendPadded(out, seconds / 60 % 60, 2);
    AppendPadded(out, seconds % 60, 2);
}

std::string FloatText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

// Whether a scrambled text is exactly what scrambling its plain text gives back: pairs of
// uppercase hexadecimal digits.
bool IsScrambledForm(std::string_view stored) {
    if (stored.size() % 2 != 0)
        return false;
    return std::all_of(stored.begin(), stored.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Everything of the record but its date, as one text: records that agree have the same key.
std::string UndatedKey(const AppointmentView& r) {
    std::string key;
    for (const std::string_view text : {r.VideoFile, r.StartTime, r.EndTime, r.Heading, r.Body}) {
        key += std::to_string(text.size());
        key += ':';
        key += text;
    }
    for (long long n : {(long long)r.FullScreen, (long long)r.VideoAspect, (long long)r.LoopVideo,
                        (long long)r.AllDay, (long long)r.VideoReminder, (long long)r.MemoReminder,
                        (long long)r.Cancelled, (long long)r.SeriesNumber}) {
        key += std::to_string(n);
        key += ',';
    }
    key += FloatText(r.ClipStart) + ',' + FloatText(r.ClipEnd);
    return key;
}

// Writes the export into the output one component at a time.
class Writer {
  public:
    Writer(const AgendaStore& store, const ScramblingKeys& keys, std::string_view storeId,
           const SystemZone* zone, Output& out)
        : store_(store),
          keys_(keys),
          prefix_("brindle-" + std::string(storeId) + "-"),
          zone_(zone),
          tzid_(zone ? ";TZID=" + zone->IdParameter() : std::string()),
          out_(out) {}

    void Run() {
        Line("BEGIN:VCALENDAR");
        Line("VERSION:2.0");
        Line("PRODID:-//Brindle//brindle-agenda//EN");
        Line("CALSCALE:GREGORIAN");
        X("X-WR-CALNAME", "Brindle");
        const SettingsRecord& s = store_.Settings;
        X("X-BRINDLE-SIZE-LETTER", s.SizeLetter);
        Number("X-BRINDLE-APPOINTMENT-COUNT", s.AppointmentCount);
        Number("X-BRINDLE-LAST-SERIES", s.LastSeriesNumber);
        Number("X-BRINDLE-AUTO-RETURN", s.AutoReturn);
        Number("X-BRINDLE-SNOOZE-MINUTES", s.SnoozeMinutes);
        Stamp();
        GatherSeries();
        if (zone_)
            TimeZone();
        for (std::size_t i = 0; i < store_.Count; ++i) {
            const auto group = firstOfSeries_.find(i);
            if (group != firstOfSeries_.end())
                Series(series_[group->second]);
            else if (!inSeries_[i])
                Single(i);
            out_.Written();
        }
        Line("END:VCALENDAR");
        out_.Written();
    }

  private:
    struct Member {
        std::size_t Index = 0;
        sys_days Day;
    };

    std::string& Out() { return out_.Buffer(); }

    void Line(std::string_view line) {
        Out() += line;
        Out() += "\r\n";
    }

    // A property of the standard kinds, folded as they always were.
    void Property(std::string_view line) { AppendWordFoldedLine(Out(), line); }

    // The content line of a TEXT property in line_; tells whether it carries the text exactly.
    bool TextLine(std::string_view name, std::string_view text) {
        safe_.clear();
        const bool exact = IcsText(text, safe_);
        line_.assign(name);
        line_ += ':';
        AppendEscaped(line_, safe_);
        return exact;
    }

    // A TEXT property of a standard kind (SUMMARY, DESCRIPTION, COMMENT).
    bool Text(std::string_view name, std::string_view text) {
        const bool exact = TextLine(name, text);
        Property(line_);
        return exact;
    }

    // An X- property holding a text.
    bool X(std::string_view name, std::string_view text) {
        const bool exact = TextLine(name, text);
        AppendFoldedLine(Out(), line_);
        return exact;
    }
    void Number(std::string_view name, long long value) {
        line_.assign(name);
        line_ += ':';
        AppendNumber(line_, value);
        AppendFoldedLine(Out(), line_);
    }

    // A scrambled text, readable, and in its stored form when the readable one is not exact.
    void Scrambled(bool standard, std::string_view name, std::string_view storedName,
                   std::string_view key, std::string_view stored) {
        if (stored.empty())
            return;
        DecodeTextInto(key, stored, plain_);
        const bool exact = standard ? Text(name, plain_) : X(name, plain_);
        if (!exact || !IsScrambledForm(stored))
            X(storedName, stored);
    }

    void Stamp() {
        const std::time_t at = static_cast<std::time_t>(store_.ChangedAt);
        std::tm utc{};
        gmtime_r(&at, &utc);
        char text[40];
        std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        stamp_ = text;
    }

    static std::uint64_t Hash(std::string_view text) { return FnvAdd(kFnvOffset, text); }

    // Whether another record may have the same date text: only those are counted by text.
    bool Shared(std::string_view date) const {
        const auto [from, to] =
            std::equal_range(dateHashes_.begin(), dateHashes_.end(), Hash(date));
        return to - from > 1;
    }

    // The zone's VTIMEZONE for the years of the timed appointments, when there are any.
    void TimeZone() {
        int from = 0, to = 0;
        for (std::size_t i = 0; i < store_.Count; ++i) {
            const AppointmentView r = store_.Records.View(i);
            const std::optional<CalendarDate> date = StoredDate(r.EventDate);
            if (!date || AllDay(r))
                continue;
            const int y = static_cast<int>(year_month_day{RealDay(*date)}.year());
            from = from == 0 ? y : std::min(from, y);
            to = std::max(to, y);
        }
        if (from != 0)
            zone_->AppendVTimezone(Out(), from, to);
    }

    // Records of a series (dated, series number not 0) go out together; the others alone.
    void GatherSeries() {
        dateHashes_.reserve(store_.Count);
        for (std::size_t i = 0; i < store_.Count; ++i)
            dateHashes_.push_back(Hash(store_.Records.EventDate(i)));
        std::sort(dateHashes_.begin(), dateHashes_.end());
        inSeries_.assign(store_.Count, false);
        std::map<std::int32_t, std::size_t> bySeries;
        for (std::size_t i = 0; i < store_.Count; ++i) {
            const std::int32_t n = store_.Records.SeriesNumber(i);
            if (n == 0)
                continue;
            const std::optional<CalendarDate> date = StoredDate(store_.Records.EventDate(i));
            if (!date)
                continue;
            auto [it, added] = bySeries.try_emplace(n, series_.size());
            if (added) {
                series_.emplace_back();
                firstOfSeries_[i] = it->second;
            }
            series_[it->second].push_back({i, RealDay(*date)});
            inSeries_[i] = true;
        }
    }

    void Uid(std::size_t i, std::string_view date, const std::optional<CalendarDate>& d) {
        line_ = "UID:";
        line_ += prefix_;
        if (date == kMainVideoDate) {
            line_ += "main-video";
        } else if (d) {
            AppendPadded(line_, d->Year, 4);
            AppendPadded(line_, d->Month, 2);
            AppendPadded(line_, d->Day, 2);
        } else {
            line_ += "record-";
            AppendNumber(line_, static_cast<long long>(i));
            Property(line_);
            return;
        }
        // A second record of one date (the program never writes one) still gets its own UID.
        if (Shared(date)) {
            const int seen = ++seen_[std::string(date)];
            if (seen > 1) {
                line_ += '-';
                AppendNumber(line_, seen);
            }
        }
        Property(line_);
    }

    void Alarm(const char* kind, std::string_view heading) {
        Line("BEGIN:VALARM");
        Line("ACTION:DISPLAY");
        Line("TRIGGER;RELATED=START:PT0S");
        Text("DESCRIPTION", heading.empty() ? std::string_view("Appointment") : heading);
        X("X-BRINDLE-REMINDER", kind);
        Line("END:VALARM");
    }

    static bool AllDay(const AppointmentView& r) {
        return r.AllDay != 0 || !TimeOfDay(r.StartTime);
    }

    // A DATE or DATE-TIME property: the start of the record on `day` (a DATE for an all-day
    // appointment), or `seconds` into it.
    void Time(std::string_view name, sys_days day, std::optional<int> seconds) {
        line_.assign(name);
        line_ += seconds ? std::string_view(tzid_) : std::string_view(";VALUE=DATE");
        line_ += ':';
        AppendDate(line_, day);
        if (seconds)
            AppendClock(line_, *seconds);
        Property(line_);
    }
    void Start(std::string_view name, const AppointmentView& r, sys_days day) {
        Time(name, day, AllDay(r) ? std::nullopt : TimeOfDay(r.StartTime));
    }

    void When(const AppointmentView& r, sys_days day) {
        Start("DTSTART", r, day);
        if (AllDay(r)) {
            Time("DTEND", day + days{1}, std::nullopt);
            return;
        }
        const int start = *TimeOfDay(r.StartTime);
        const std::optional<int> end = TimeOfDay(r.EndTime);
        if (end && *end > start)
            Time("DTEND", day, end);
    }

    // Everything of the record but its day, index and date text.
    void Fields(const AppointmentView& r, bool dated) {
        Scrambled(true, "SUMMARY", "X-BRINDLE-HEADING-STORED", keys_.TextKey, r.Heading);
        Scrambled(true, "DESCRIPTION", "X-BRINDLE-BODY-STORED", keys_.TextKey, r.Body);
        if (dated && r.Cancelled != 0)
            Line("STATUS:CANCELLED");
    }

    void StoredFields(const AppointmentView& r, bool dated) {
        X("X-BRINDLE-START-TIME", r.StartTime);
        X("X-BRINDLE-END-TIME", r.EndTime);
        Number("X-BRINDLE-ALL-DAY", r.AllDay);
        Scrambled(false, "X-BRINDLE-VIDEO-FILE", "X-BRINDLE-VIDEO-FILE-STORED", keys_.PathKey,
                  r.VideoFile);
        X("X-BRINDLE-CLIP-START", FloatText(r.ClipStart));
        X("X-BRINDLE-CLIP-END", FloatText(r.ClipEnd));
        Number("X-BRINDLE-FULL-SCREEN", r.FullScreen);
        Number("X-BRINDLE-VIDEO-ASPECT", r.VideoAspect);
        Number("X-BRINDLE-LOOP-VIDEO", r.LoopVideo);
        Number("X-BRINDLE-VIDEO-REMINDER", r.VideoReminder);
        Number("X-BRINDLE-MEMO-REMINDER", r.MemoReminder);
        Number("X-BRINDLE-CANCELLED", r.Cancelled);
        Number("X-BRINDLE-SERIES", r.SeriesNumber);
        if (dated && (r.VideoReminder != 0 || r.MemoReminder != 0)) {
            DecodeTextInto(keys_.TextKey, r.Heading, heading_);
            if (r.VideoReminder != 0)
                Alarm("VIDEO", heading_);
            if (r.MemoReminder != 0)
                Alarm("MEMO", heading_);
        }
    }

    void Where(std::size_t index, std::string_view date) {
        Number("X-BRINDLE-INDEX", static_cast<long long>(index));
        X("X-BRINDLE-EVENT-DATE", date);
    }

    void Begin(const char* kind, std::size_t i, std::string_view date,
               const std::optional<CalendarDate>& d) {
        Out() += "BEGIN:";
        Line(kind);
        Uid(i, date, d);
        Out() += "DTSTAMP:";
        Line(stamp_);
    }

    void Single(std::size_t i) {
        const AppointmentView r = store_.Records.View(i);
        const std::optional<CalendarDate> date = StoredDate(r.EventDate);
        const char* kind = date ? "VEVENT" : "VJOURNAL";
        Begin(kind, i, r.EventDate, date);
        if (date)
            When(r, RealDay(*date));
        Fields(r, date.has_value());
        if (r.EventDate == kMainVideoDate) {
            X("X-BRINDLE-KIND", "MAIN-VIDEO");
            Text("COMMENT", "Brindle's main video record; its description is the ToDo list");
        } else if (!date) {
            X("X-BRINDLE-KIND", "UNDATED");
            Text("COMMENT", "Brindle record whose stored date names no day");
        }
        Where(i, r.EventDate);
        StoredFields(r, date.has_value());
        Out() += "END:";
        Line(kind);
    }

    void BeginSeries(const std::string& uid) {
        Line("BEGIN:VEVENT");
        Property("UID:" + uid);
        Out() += "DTSTAMP:";
        Line(stamp_);
    }

    // The records of one series: those that agree with the most of them (the first of a tie)
    // make the main VEVENT, the others override their days. A record whose day another record
    // of the series already has (only the calendar's own 29 February can do that) goes out alone.
    void Series(std::vector<Member> members) {
        std::stable_sort(members.begin(), members.end(),
                         [](const Member& a, const Member& b) { return a.Day < b.Day; });
        std::vector<Member> set, alone;
        for (const Member& m : members) {
            if (!set.empty() && set.back().Day == m.Day)
                alone.push_back(m);
            else
                set.push_back(m);
        }
        std::vector<std::size_t> votes, firstIndex, kindOf, example;
        std::unordered_map<std::string, std::size_t> kindByKey;
        for (const Member& m : set) {
            const auto [it, added] =
                kindByKey.try_emplace(UndatedKey(store_.Records.View(m.Index)), votes.size());
            const std::size_t k = it->second;
            kindOf.push_back(k);
            if (added) {
                votes.push_back(1);
                firstIndex.push_back(m.Index);
                example.push_back(m.Index);
            } else {
                ++votes[k];
                firstIndex[k] = std::min(firstIndex[k], m.Index);
            }
        }
        std::size_t best = 0;
        for (std::size_t k = 1; k < votes.size(); ++k) {
            if (votes[k] > votes[best] ||
                (votes[k] == votes[best] && firstIndex[k] < firstIndex[best]))
                best = k;
        }
        const AppointmentView base = store_.Records.View(example[best]);
        const std::string uid = prefix_ + "series-" + std::to_string(base.SeriesNumber);

        BeginSeries(uid);
        When(base, set.front().Day);
        if (set.size() > 1) {
            std::vector<sys_days> allDays;
            for (const Member& m : set)
                allDays.push_back(m.Day);
            if (const std::optional<std::string> rule = RuleForDays(allDays)) {
                Property("RRULE:" + *rule);
            } else {
                for (std::size_t k = 1; k < allDays.size(); ++k)
                    Start("RDATE", base, allDays[k]);
            }
        }
        Fields(base, true);
        for (std::size_t k = 0; k < set.size(); ++k) {
            if (kindOf[k] == best)
                Where(set[k].Index, store_.Records.EventDate(set[k].Index));
        }
        StoredFields(base, true);
        Line("END:VEVENT");

        for (std::size_t k = 0; k < set.size(); ++k) {
            if (kindOf[k] == best)
                continue;
            const Member& m = set[k];
            const AppointmentView r = store_.Records.View(m.Index);
            BeginSeries(uid);
            Start("RECURRENCE-ID", base, m.Day);
            When(r, m.Day);
            Fields(r, true);
            Where(m.Index, r.EventDate);
            StoredFields(r, true);
            Line("END:VEVENT");
        }
        for (const Member& m : alone)
            Single(m.Index);
    }

    const AgendaStore& store_;
    const ScramblingKeys& keys_;
    const std::string prefix_;
    const SystemZone* zone_;  // none: floating times
    const std::string tzid_;  // the TZID parameter of a time, or nothing
    Output& out_;
    std::string stamp_;
    std::string line_, safe_, plain_, heading_;  // reused for every property
    std::vector<std::uint64_t> dateHashes_;      // of every record's date text, in order
    std::unordered_map<std::string, int> seen_;  // records written so far by shared date text
    std::vector<std::vector<Member>> series_;
    std::unordered_map<std::size_t, std::size_t> firstOfSeries_;  // index -> series_
    std::vector<bool> inSeries_;
};

}  // namespace

std::string IcsPropertyText(std::string_view name, std::string_view text) {
    std::string safe;
    IcsText(text, safe);
    std::string line(name);
    line += ':';
    AppendEscaped(line, safe);
    std::string out;
    if (name.starts_with("X-"))
        AppendFoldedLine(out, line);
    else
        AppendWordFoldedLine(out, line);
    return out;
}

std::string ICalendarText(const AgendaStore& store, const ScramblingKeys& keys,
                          std::string_view storeId, const SystemZone* zone) {
    std::string text;
    {
        Output out(text);
        WriteICalendar(store, keys, storeId, zone, out);
    }
    return text;
}

void WriteICalendar(const AgendaStore& store, const ScramblingKeys& keys, std::string_view storeId,
                    const SystemZone* zone, Output& out) {
    Writer(store, keys, storeId, zone, out).Run();
}

}  // namespace brindle::agenda
