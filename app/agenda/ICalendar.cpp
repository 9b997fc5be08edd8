#include "agenda/ICalendar.h"

#include <libical/ical.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "agenda/Agenda.h"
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

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// A TEXT property; X- names get an X property holding the text.
icalproperty* TextProperty(std::string_view name, const std::string& text) {
    if (name == "SUMMARY")
        return icalproperty_new_summary(text.c_str());
    if (name == "DESCRIPTION")
        return icalproperty_new_description(text.c_str());
    if (name == "COMMENT")
        return icalproperty_new_comment(text.c_str());
    icalproperty* p = icalproperty_new_x(text.c_str());
    icalproperty_set_x_name(p, std::string(name).c_str());
    return p;
}

// Folds one content line into lines of at most 75 octets (never inside a UTF-8 sequence), each
// ended by CRLF.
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

// The value of an X- property is TEXT, where a bare comma separates values and a bare semicolon
// is not allowed; libical writes them bare all the same, and a reader that takes the value as
// TEXT keeps only what comes before the first comma. So these properties are written here, with
// every TEXT escape.
bool IsTextX(icalproperty* p) {
    const char* name = icalproperty_get_x_name(p);
    return icalproperty_isa(p) == ICAL_X_PROPERTY && name &&
           std::string_view(name).starts_with("X-") &&
           !icalproperty_get_first_parameter(p, ICAL_ANY_PARAMETER);
}

void AppendTextX(std::string& out, icalproperty* p) {
    std::string line = icalproperty_get_x_name(p);
    line += ':';
    const char* value = icalproperty_get_x(p);
    for (const char* c = value ? value : ""; *c; ++c) {
        switch (*c) {
            case '\\':
                line += "\\\\";
                break;
            case ';':
                line += "\\;";
                break;
            case ',':
                line += "\\,";
                break;
            case '\n':
                line += "\\n";
                break;
            default:
                line += *c;
        }
    }
    AppendFoldedLine(out, line);
}

void AppendProperty(std::string& out, icalproperty* p) {
    if (IsTextX(p)) {
        AppendTextX(out, p);
        return;
    }
    char* line = icalproperty_as_ical_string_r(p);
    if (line)
        out += line;
    icalmemory_free_buffer(line);
}

// The component as libical writes it, but for the X- TEXT properties.
void AppendComponent(std::string& out, icalcomponent* c) {
    const char* kind = icalcomponent_kind_to_string(icalcomponent_isa(c));
    out += "BEGIN:";
    out += kind;
    out += "\r\n";
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY))
        AppendProperty(out, p);
    for (icalcomponent* sub = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); sub;
         sub = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        AppendComponent(out, sub);
    out += "END:";
    out += kind;
    out += "\r\n";
}

std::string AsText(icalcomponent* c) {
    std::string out;
    AppendComponent(out, c);
    return out;
}

// The day of the world's calendar: 29 February of a year the calendar gives one where the rest
// of the world has none is 1 March.
sys_days RealDay(const CalendarDate& d) {
    return sys_days{year{d.Year} / month{unsigned(d.Month)} / 1} + days{d.Day - 1};
}

icaltimetype DateValue(sys_days day) {
    const year_month_day d{day};
    icaltimetype t = icaltime_null_time();
    t.year = static_cast<int>(d.year());
    t.month = static_cast<int>(static_cast<unsigned>(d.month()));
    t.day = static_cast<int>(static_cast<unsigned>(d.day()));
    t.is_date = 1;
    return t;
}

icaltimetype TimeValue(sys_days day, int seconds) {
    icaltimetype t = DateValue(day);
    t.is_date = 0;
    t.hour = seconds / 3600;
    t.minute = seconds / 60 % 60;
    t.second = seconds % 60;
    return t;
}

// libical writes no date after its last year (3000); the calendar's later ones, up to 9999, go
// out as the same text written here.
constexpr int kLibicalLastYear = 3000;

icalproperty* TimeProperty(icalproperty_kind kind, icaltimetype t) {
    if (t.year <= kLibicalLastYear) {
        switch (kind) {
            case ICAL_DTSTART_PROPERTY:
                return icalproperty_new_dtstart(t);
            case ICAL_DTEND_PROPERTY:
                return icalproperty_new_dtend(t);
            case ICAL_RECURRENCEID_PROPERTY:
                return icalproperty_new_recurrenceid(t);
            default: {
                icaldatetimeperiodtype rdate{};
                rdate.time = t;
                rdate.period = icalperiodtype_null_period();
                return icalproperty_new_rdate(rdate);
            }
        }
    }
    char text[32];
    if (t.is_date)
        std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
    else
        std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day,
                      t.hour, t.minute, t.second);
    icalproperty* p = icalproperty_new_x(text);
    icalproperty_set_x_name(p, icalproperty_kind_to_string(kind));
    if (t.is_date)
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
    return p;
}

std::string FloatText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

// The record as the series compares it: everything but the date.
AppointmentRecord Undated(AppointmentRecord r) {
    r.EventDate.clear();
    return r;
}

// Everything of the record but its date, as one text: records that agree have the same key.
std::string UndatedKey(const AppointmentRecord& r) {
    std::string key;
    for (const std::string* text : {&r.VideoFile, &r.StartTime, &r.EndTime, &r.Heading, &r.Body}) {
        key += std::to_string(text->size());
        key += ':';
        key += *text;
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

struct Member {
    std::size_t Index = 0;
    AppointmentRecord Record;
    sys_days Day;
};

class Writer {
  public:
    Writer(const AgendaStore& store, const ScramblingKeys& keys, std::string_view storeId)
        : store_(store), keys_(keys), prefix_("brindle-" + std::string(storeId) + "-") {}

    std::string Run() {
        Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        cal_ = cal.get();
        icalcomponent_add_property(cal_, icalproperty_new_version("2.0"));
        icalcomponent_add_property(cal_, icalproperty_new_prodid("-//Brindle//brindle-agenda//EN"));
        icalcomponent_add_property(cal_, icalproperty_new_calscale("GREGORIAN"));
        Text(cal_, "X-WR-CALNAME", "Brindle");
        const SettingsRecord& s = store_.Settings;
        Text(cal_, "X-BRINDLE-SIZE-LETTER", s.SizeLetter);
        Number(cal_, "X-BRINDLE-APPOINTMENT-COUNT", s.AppointmentCount);
        Number(cal_, "X-BRINDLE-LAST-SERIES", s.LastSeriesNumber);
        Number(cal_, "X-BRINDLE-AUTO-RETURN", s.AutoReturn);
        Number(cal_, "X-BRINDLE-SNOOZE-MINUTES", s.SnoozeMinutes);
        stamp_ = icaltime_from_timet_with_zone(static_cast<time_t>(store_.ChangedAt), 0,
                                               icaltimezone_get_utc_timezone());
        GatherSeries();
        for (std::size_t i = 0; i < store_.Count; ++i) {
            const auto group = firstOfSeries_.find(i);
            if (group != firstOfSeries_.end())
                Series(series_[group->second]);
            else if (!inSeries_[i])
                Single(i, store_.Records.Get(i));
        }
        return AsText(cal_);
    }

  private:
    // A TEXT property; tells whether it carries the text exactly.
    bool Text(icalcomponent* c, std::string_view name, std::string_view text) {
        std::string safe;
        const bool exact = IcsText(text, safe);
        icalcomponent_add_property(c, TextProperty(name, safe));
        return exact;
    }
    void Number(icalcomponent* c, std::string_view name, long long value) {
        Text(c, name, std::to_string(value));
    }

    // A scrambled text, readable, and in its stored form when the readable one is not exact.
    void Scrambled(icalcomponent* c, std::string_view name, std::string_view storedName,
                   std::string_view key, std::string_view stored) {
        const std::string plain = DecodeText(key, stored);
        if (plain.empty() && stored.empty())
            return;
        if (!Text(c, name, plain) || EncodeText(key, plain) != stored)
            Text(c, storedName, stored);
    }

    // Records of a series (dated, series number not 0) go out together; the others alone.
    void GatherSeries() {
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
            series_[it->second].push_back({i, store_.Records.Get(i), RealDay(*date)});
            inSeries_[i] = true;
        }
    }

    std::string Uid(std::size_t i, std::string_view date, const std::optional<CalendarDate>& d) {
        std::string uid = prefix_;
        if (date == kMainVideoDate) {
            uid += "main-video";
        } else if (d) {
            AppendPadded(uid, d->Year, 4);
            AppendPadded(uid, d->Month, 2);
            AppendPadded(uid, d->Day, 2);
        } else {
            uid += "record-";
            AppendNumber(uid, static_cast<long long>(i));
            return uid;
        }
        // A second record of one date (the program never writes one) still gets its own UID.
        const int seen = ++seen_[std::string(date)];
        if (seen > 1) {
            uid += '-';
            AppendNumber(uid, seen);
        }
        return uid;
    }

    void Alarm(icalcomponent* event, const char* kind, const std::string& heading) {
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        icalproperty* t = icalproperty_new_trigger(trigger);
        icalproperty_add_parameter(t, icalparameter_new_related(ICAL_RELATED_START));
        icalcomponent_add_property(alarm, t);
        Text(alarm, "DESCRIPTION", heading.empty() ? std::string_view("Appointment") : heading);
        Text(alarm, "X-BRINDLE-REMINDER", kind);
        icalcomponent_add_component(event, alarm);
    }

    static bool AllDay(const AppointmentRecord& r) {
        return r.AllDay != 0 || !TimeOfDay(r.StartTime);
    }

    // The start of the record on `day`: a DATE for an all-day appointment.
    static icaltimetype Start(const AppointmentRecord& r, sys_days day) {
        return AllDay(r) ? DateValue(day) : TimeValue(day, *TimeOfDay(r.StartTime));
    }

    void When(icalcomponent* c, const AppointmentRecord& r, sys_days day) {
        icalcomponent_add_property(c, TimeProperty(ICAL_DTSTART_PROPERTY, Start(r, day)));
        if (AllDay(r)) {
            icalcomponent_add_property(c,
                                       TimeProperty(ICAL_DTEND_PROPERTY, DateValue(day + days{1})));
            return;
        }
        const int start = *TimeOfDay(r.StartTime);
        const std::optional<int> end = TimeOfDay(r.EndTime);
        if (end && *end > start)
            icalcomponent_add_property(c, TimeProperty(ICAL_DTEND_PROPERTY, TimeValue(day, *end)));
    }

    // Everything of the record but its day, index and date text.
    void Fields(icalcomponent* c, const AppointmentRecord& r, bool dated) {
        Scrambled(c, "SUMMARY", "X-BRINDLE-HEADING-STORED", keys_.TextKey, r.Heading);
        Scrambled(c, "DESCRIPTION", "X-BRINDLE-BODY-STORED", keys_.TextKey, r.Body);
        if (dated && r.Cancelled != 0)
            icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_CANCELLED));
    }

    void StoredFields(icalcomponent* c, const AppointmentRecord& r, bool dated) {
        Text(c, "X-BRINDLE-START-TIME", r.StartTime);
        Text(c, "X-BRINDLE-END-TIME", r.EndTime);
        Number(c, "X-BRINDLE-ALL-DAY", r.AllDay);
        Scrambled(c, "X-BRINDLE-VIDEO-FILE", "X-BRINDLE-VIDEO-FILE-STORED", keys_.PathKey,
                  r.VideoFile);
        Text(c, "X-BRINDLE-CLIP-START", FloatText(r.ClipStart));
        Text(c, "X-BRINDLE-CLIP-END", FloatText(r.ClipEnd));
        Number(c, "X-BRINDLE-FULL-SCREEN", r.FullScreen);
        Number(c, "X-BRINDLE-VIDEO-ASPECT", r.VideoAspect);
        Number(c, "X-BRINDLE-LOOP-VIDEO", r.LoopVideo);
        Number(c, "X-BRINDLE-VIDEO-REMINDER", r.VideoReminder);
        Number(c, "X-BRINDLE-MEMO-REMINDER", r.MemoReminder);
        Number(c, "X-BRINDLE-CANCELLED", r.Cancelled);
        Number(c, "X-BRINDLE-SERIES", r.SeriesNumber);
        if (dated) {
            const std::string heading = DecodeText(keys_.TextKey, r.Heading);
            if (r.VideoReminder != 0)
                Alarm(c, "VIDEO", heading);
            if (r.MemoReminder != 0)
                Alarm(c, "MEMO", heading);
        }
    }

    void Where(icalcomponent* c, std::size_t index, std::string_view date) {
        Number(c, "X-BRINDLE-INDEX", static_cast<long long>(index));
        Text(c, "X-BRINDLE-EVENT-DATE", date);
    }

    icalcomponent* Begin(icalcomponent_kind kind, const std::string& uid) {
        icalcomponent* c = icalcomponent_new(kind);
        icalcomponent_add_property(c, icalproperty_new_uid(uid.c_str()));
        icalcomponent_add_property(c, icalproperty_new_dtstamp(stamp_));
        return c;
    }

    void Single(std::size_t i, const AppointmentRecord& r) {
        const std::optional<CalendarDate> date = StoredDate(r.EventDate);
        icalcomponent* c = Begin(date ? ICAL_VEVENT_COMPONENT : ICAL_VJOURNAL_COMPONENT,
                                 Uid(i, r.EventDate, date));
        if (date)
            When(c, r, RealDay(*date));
        Fields(c, r, date.has_value());
        if (r.EventDate == kMainVideoDate) {
            Text(c, "X-BRINDLE-KIND", "MAIN-VIDEO");
            Text(c, "COMMENT", "Brindle's main video record; its description is the ToDo list");
        } else if (!date) {
            Text(c, "X-BRINDLE-KIND", "UNDATED");
            Text(c, "COMMENT", "Brindle record whose stored date names no day");
        }
        Where(c, i, r.EventDate);
        StoredFields(c, r, date.has_value());
        icalcomponent_add_component(cal_, c);
    }

    // The records of one series: those that agree with the most of them (the first of a tie)
    // make the main VEVENT, the others override their days. A record whose day another record
    // of the series already has (only the calendar's own 29 February can do that) goes out alone.
    void Series(std::vector<Member> members) {
        std::stable_sort(members.begin(), members.end(),
                         [](const Member& a, const Member& b) { return a.Day < b.Day; });
        std::vector<Member> set, alone;
        for (Member& m : members) {
            if (!set.empty() && set.back().Day == m.Day)
                alone.push_back(std::move(m));
            else
                set.push_back(std::move(m));
        }
        std::vector<AppointmentRecord> kinds;
        std::vector<std::size_t> votes, firstIndex, kindOf;
        std::unordered_map<std::string, std::size_t> kindByKey;
        for (const Member& m : set) {
            const auto [it, added] = kindByKey.try_emplace(UndatedKey(m.Record), kinds.size());
            const std::size_t k = it->second;
            kindOf.push_back(k);
            if (added) {
                kinds.push_back(Undated(m.Record));
                votes.push_back(1);
                firstIndex.push_back(m.Index);
            } else {
                ++votes[k];
                firstIndex[k] = std::min(firstIndex[k], m.Index);
            }
        }
        std::size_t best = 0;
        for (std::size_t k = 1; k < kinds.size(); ++k) {
            if (votes[k] > votes[best] ||
                (votes[k] == votes[best] && firstIndex[k] < firstIndex[best]))
                best = k;
        }
        const AppointmentRecord& base = kinds[best];
        const std::string uid = prefix_ + "series-" + std::to_string(base.SeriesNumber);

        icalcomponent* master = Begin(ICAL_VEVENT_COMPONENT, uid);
        When(master, base, set.front().Day);
        std::vector<sys_days> allDays;
        for (const Member& m : set)
            allDays.push_back(m.Day);
        if (allDays.size() > 1) {
            if (const std::optional<std::string> rule = RuleForDays(allDays)) {
                icalcomponent_add_property(
                    master, icalproperty_new_rrule(icalrecurrencetype_from_string(rule->c_str())));
            } else {
                for (std::size_t k = 1; k < allDays.size(); ++k) {
                    icalcomponent_add_property(
                        master, TimeProperty(ICAL_RDATE_PROPERTY, Start(base, allDays[k])));
                }
            }
        }
        Fields(master, base, true);
        for (std::size_t k = 0; k < set.size(); ++k) {
            if (kindOf[k] == best)
                Where(master, set[k].Index, set[k].Record.EventDate);
        }
        StoredFields(master, base, true);
        icalcomponent_add_component(cal_, master);

        for (std::size_t k = 0; k < set.size(); ++k) {
            const Member& m = set[k];
            if (kindOf[k] == best)
                continue;
            icalcomponent* c = Begin(ICAL_VEVENT_COMPONENT, uid);
            icalcomponent_add_property(
                c, TimeProperty(ICAL_RECURRENCEID_PROPERTY, Start(base, m.Day)));
            When(c, m.Record, m.Day);
            Fields(c, m.Record, true);
            Where(c, m.Index, m.Record.EventDate);
            StoredFields(c, m.Record, true);
            icalcomponent_add_component(cal_, c);
        }
        for (const Member& m : alone)
            Single(m.Index, m.Record);
    }

    const AgendaStore& store_;
    const ScramblingKeys& keys_;
    const std::string prefix_;
    icalcomponent* cal_ = nullptr;
    icaltimetype stamp_{};
    std::unordered_map<std::string, int> seen_;
    std::vector<std::vector<Member>> series_;
    std::unordered_map<std::size_t, std::size_t> firstOfSeries_;  // index -> series_
    std::vector<bool> inSeries_;
};

}  // namespace

std::string IcsPropertyText(std::string_view name, std::string_view text) {
    std::string safe;
    IcsText(text, safe);
    icalproperty* p = TextProperty(name, safe);
    std::string out;
    AppendProperty(out, p);
    icalproperty_free(p);
    return out;
}

std::string ICalendarText(const AgendaStore& store, const ScramblingKeys& keys,
                          std::string_view storeId) {
    return Writer(store, keys, storeId).Run();
}

void WriteICalendar(const AgendaStore& store, const ScramblingKeys& keys, std::string_view storeId,
                    Output& out) {
    out << ICalendarText(store, keys, storeId);
}

}  // namespace brindle::agenda
