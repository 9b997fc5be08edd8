#include "agenda/ICalendarImport.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>

#include "agenda/Agenda.h"
#include "agenda/ICalendar.h"
#include "agenda/TextForms.h"
#include "store/CalendarDates.h"

namespace brindle::agenda {

using namespace std::chrono;

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Where a component of the file begins and where its properties are, for messages, and the
// values of its properties as the file writes them (libical's reader drops the blanks a text
// ends with).
struct Placed {
    std::string Kind;
    int Begin = 0;
    std::map<std::string, int> Lines;                         // property name -> its first line
    std::vector<std::pair<std::string, std::string>> Values;  // name, value as written
};

// The position of the colon that ends a content line's name and parameters (a quoted parameter
// value may hold one).
std::size_t ValueStart(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return std::string_view::npos;
}

// A TEXT value with its escapes undone.
std::string Unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            out += c == 'n' || c == 'N' ? '\n' : c;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Checks the text line by line (content lines unfolded) and tells where the calendar (first)
// and each of its components lie. Raises IcsSyntaxError at the first line that is no
// iCalendar.
std::vector<Placed> CheckLines(std::string_view text) {
    std::vector<Placed> placed(1);
    std::vector<std::string> open;
    int lineNo = 0, logicalLine = 0;
    std::string logical;
    bool ended = false;
    auto finish = [&]() {
        if (logical.empty())
            return;
        const int at = logicalLine;
        const std::size_t colon = ValueStart(logical);
        const std::string head = logical.substr(0, std::min(colon, logical.find(';')));
        if (colon == std::string::npos || head.empty())
            throw IcsSyntaxError(at, "not an iCalendar content line");
        if (ended)
            throw IcsSyntaxError(at, "text after the end of the calendar");
        std::string upper = head;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string value = logical.substr(colon + 1);
        if (upper == "BEGIN") {
            if (open.empty() && value != "VCALENDAR")
                throw IcsSyntaxError(at, "the file does not begin with BEGIN:VCALENDAR");
            if (open.size() == 1)
                placed.push_back({value, at, {}, {}});
            else if (open.empty())
                placed[0].Begin = at;
            open.push_back(value);
        } else if (upper == "END") {
            if (open.empty() || open.back() != value)
                throw IcsSyntaxError(at, "END:" + value + " closes no BEGIN:" + value);
            open.pop_back();
            ended = open.empty();
        } else {
            if (open.empty())
                throw IcsSyntaxError(at, "the file does not begin with BEGIN:VCALENDAR");
            // An empty value is an empty text; libical reads every other one on its own.
            if (!value.empty()) {
                icalproperty* p = icalproperty_new_from_string(logical.c_str());
                if (!p)
                    throw IcsSyntaxError(at, "libical cannot read the property " + head);
                icalproperty_free(p);
            }
            if (open.size() <= 2) {
                Placed& owner = open.size() == 1 ? placed.front() : placed.back();
                owner.Lines.try_emplace(upper, at);
                owner.Values.emplace_back(upper, value);
            }
        }
        logical.clear();
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            if (logical.empty())
                throw IcsSyntaxError(lineNo, "a continued line continues nothing");
            logical.append(line.substr(1));
            continue;
        }
        finish();
        if (line.empty())
            continue;
        logical.assign(line);
        logicalLine = lineNo;
    }
    finish();
    if (open.size() > 0 || !ended)
        throw IcsSyntaxError(lineNo, open.empty() ? "no calendar in the file"
                                                  : "the file ends inside BEGIN:" + open.back());
    return placed;
}

// A wall-clock moment: the local date and the seconds since its midnight.
struct Wall {
    brindle::CalendarDate Date;
    int Seconds = 0;
};

std::string TimeText(int seconds) {
    std::string out;
    AppendPadded(out, seconds / 3600, 2);
    out += ':';
    AppendPadded(out, seconds / 60 % 60, 2);
    if (seconds % 60 != 0) {
        out += ':';
        AppendPadded(out, seconds % 60, 2);
    }
    return out;
}

class Reader {
  public:
    Reader(const ScramblingKeys& keys, year_month_day today) : keys_(keys), today_(today) {}

    ImportedCalendar Run(std::string_view text) {
        const std::vector<Placed> placed = CheckLines(text);
        const std::string copy(text);
        Component cal(icalparser_parse_string(copy.c_str()));
        if (!cal || icalcomponent_isa(cal.get()) != ICAL_VCALENDAR_COMPONENT)
            throw IcsSyntaxError(1, "libical finds no calendar in the file");
        cal_ = cal.get();
        places_[cal_] = &placed[0];
        Settings();
        // The components in file order, with their places.
        std::vector<std::pair<icalcomponent*, const Placed*>> items;
        std::size_t next = 1;
        for (icalcomponent* c = icalcomponent_get_first_component(cal_, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(cal_, ICAL_ANY_COMPONENT)) {
            const Placed* where = next < placed.size() ? &placed[next++] : nullptr;
            const std::string kind = icalcomponent_kind_to_string(icalcomponent_isa(c));
            const bool events = kind == "VEVENT" || kind == "VJOURNAL" ||
                                (where && (where->Kind == "VEVENT" || where->Kind == "VJOURNAL"));
            if (!where || (events && where->Kind != kind))
                throw IcsSyntaxError(where ? where->Begin : 1,
                                     "libical reads the components of the file otherwise");
            places_[c] = where;
            items.emplace_back(c, where);
        }
        // Another calendar's overrides, by UID and the occurrence they replace.
        for (auto& [c, where] : items) {
            if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT && !Own(c) &&
                icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
                overrides_[Uid(c)].push_back({c, where});
        }
        for (auto& [c, where] : items) {
            const icalcomponent_kind kind = icalcomponent_isa(c);
            if (Own(c) && (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT))
                OwnRecords(c);
            else if (kind == ICAL_VEVENT_COMPONENT &&
                     !icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
                Event(c, where);
        }
        // Overrides whose main event is not in the file stand alone.
        for (auto& [uid, list] : overrides_) {
            for (auto& [c, where] : list) {
                if (!usedOverrides_.count(c))
                    Event(c, where);
            }
        }
        std::stable_sort(own_.begin(), own_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ImportedCalendar result;
        for (auto& [index, r] : own_)
            result.Records.push_back(std::move(r));
        for (ImportedRecord& r : foreign_)
            result.Records.push_back(std::move(r));
        result.Settings = settings_;
        result.Notes = std::move(notes_);
        return result;
    }

  private:
    struct Place {
        icalcomponent* Component;
        const Placed* Where;
    };

    // The values of the property `name` of a component of the calendar (or the calendar's own),
    // in file order.
    std::vector<std::string> All(icalcomponent* c, std::string_view name) const {
        std::vector<std::string> values;
        const auto it = places_.find(c);
        if (it == places_.end())
            return values;
        for (const auto& [n, v] : it->second->Values) {
            if (n == name)
                values.push_back(Unescaped(v));
        }
        return values;
    }
    bool Has(icalcomponent* c, std::string_view name) const { return !All(c, name).empty(); }
    std::string Get(icalcomponent* c, std::string_view name) const {
        std::vector<std::string> values = All(c, name);
        return values.empty() ? std::string() : std::move(values.front());
    }
    long Number(icalcomponent* c, std::string_view name) const {
        return std::strtol(Get(c, name).c_str(), nullptr, 10);
    }
    std::string Summary(icalcomponent* c) const { return Get(c, "SUMMARY"); }
    std::string Description(icalcomponent* c) const { return Get(c, "DESCRIPTION"); }

    bool Own(icalcomponent* c) const { return Has(c, "X-BRINDLE-EVENT-DATE"); }

    static std::string Uid(icalcomponent* c) {
        const char* uid = icalcomponent_get_uid(c);
        return uid ? uid : "";
    }

    static int Line(const Placed* where, const char* property) {
        if (!where)
            return 0;
        if (property) {
            const auto it = where->Lines.find(property);
            if (it != where->Lines.end())
                return it->second;
        }
        return where->Begin;
    }

    void Settings() {
        if (!Has(cal_, "X-BRINDLE-LAST-SERIES"))
            return;
        SettingsRecord s;
        s.SizeLetter = Get(cal_, "X-BRINDLE-SIZE-LETTER");
        s.LastSeriesNumber = static_cast<std::int32_t>(Number(cal_, "X-BRINDLE-LAST-SERIES"));
        s.AutoReturn = static_cast<std::int16_t>(Number(cal_, "X-BRINDLE-AUTO-RETURN"));
        s.SnoozeMinutes = static_cast<std::int16_t>(Number(cal_, "X-BRINDLE-SNOOZE-MINUTES"));
        settings_ = s;
    }

    std::string Stored(icalcomponent* c, const std::string& plain, const char* storedName,
                       std::string_view key) const {
        if (Has(c, storedName))
            return Get(c, storedName);
        return EncodeText(key, plain);
    }

    // Every field of a record of Brindle's own export; a series' VEVENT gives one record per
    // X-BRINDLE-INDEX / X-BRINDLE-EVENT-DATE pair.
    void OwnRecords(icalcomponent* c) {
        AppointmentRecord r;
        r.Heading = Stored(c, Summary(c), "X-BRINDLE-HEADING-STORED", keys_.TextKey);
        r.Body = Stored(c, Description(c), "X-BRINDLE-BODY-STORED", keys_.TextKey);
        r.VideoFile =
            Stored(c, Get(c, "X-BRINDLE-VIDEO-FILE"), "X-BRINDLE-VIDEO-FILE-STORED", keys_.PathKey);
        r.StartTime = Get(c, "X-BRINDLE-START-TIME");
        r.EndTime = Get(c, "X-BRINDLE-END-TIME");
        r.ClipStart = std::strtof(Get(c, "X-BRINDLE-CLIP-START").c_str(), nullptr);
        r.ClipEnd = std::strtof(Get(c, "X-BRINDLE-CLIP-END").c_str(), nullptr);
        auto flag = [&](const char* name) { return static_cast<std::int16_t>(Number(c, name)); };
        r.AllDay = flag("X-BRINDLE-ALL-DAY");
        r.FullScreen = flag("X-BRINDLE-FULL-SCREEN");
        r.VideoAspect = flag("X-BRINDLE-VIDEO-ASPECT");
        r.LoopVideo = flag("X-BRINDLE-LOOP-VIDEO");
        r.VideoReminder = flag("X-BRINDLE-VIDEO-REMINDER");
        r.MemoReminder = flag("X-BRINDLE-MEMO-REMINDER");
        r.Cancelled = flag("X-BRINDLE-CANCELLED");
        r.SeriesNumber = static_cast<std::int32_t>(Number(c, "X-BRINDLE-SERIES"));
        const std::vector<std::string> indexes = All(c, "X-BRINDLE-INDEX");
        const std::vector<std::string> dates = All(c, "X-BRINDLE-EVENT-DATE");
        const std::string heading = DecodeText(keys_.TextKey, r.Heading);
        for (std::size_t k = 0; k < dates.size(); ++k) {
            ImportedRecord imported{r, r.SeriesNumber, true, heading};
            imported.Record.EventDate = dates[k];
            const long index =
                k < indexes.size() ? std::strtol(indexes[k].c_str(), nullptr, 10) : 0;
            own_.emplace_back(index, std::move(imported));
        }
    }

    icaltimezone* Zone(icalproperty* p, int line) {
        icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        if (!tzid)
            return nullptr;
        const char* name = icalparameter_get_tzid(tzid);
        icaltimezone* zone = icalcomponent_get_timezone(cal_, name);
        if (!zone)
            zone = icaltimezone_get_builtin_timezone(name);
        if (!zone)
            throw IcsSyntaxError(line, std::string("unknown time zone \"") + name + "\"");
        return zone;
    }

    // A DATE or DATE-TIME value of a property, with its zone (UTC for "Z" times).
    icaltimetype Time(icalproperty* p, icaltimetype t, int line) {
        // The calendar's years, whatever libical's own limit.
        if (icaltime_is_null_time(t) || t.year < 1 || t.year > 9999 || t.month < 1 ||
            t.month > 12 || t.day < 1 || t.day > icaltime_days_in_month(t.month, t.year))
            throw IcsSyntaxError(line, "no valid date");
        if (!t.is_date && !icaltime_is_utc(t)) {
            if (icaltimezone* zone = Zone(p, line))
                t.zone = zone;
            else
                t.zone = nullptr;
        }
        return t;
    }

    // The local wall-clock moment of `t` moved by `seconds`.
    static Wall ToWall(icaltimetype t, long long seconds) {
        std::tm parts{};
        if (t.zone) {
            const std::time_t at =
                icaltime_as_timet_with_zone(t, const_cast<icaltimezone*>(t.zone)) +
                static_cast<std::time_t>(seconds);
            localtime_r(&at, &parts);
        } else {
            std::tm floating{};
            floating.tm_year = t.year - 1900;
            floating.tm_mon = t.month - 1;
            floating.tm_mday = t.day;
            floating.tm_hour = t.hour;
            floating.tm_min = t.minute;
            floating.tm_sec = t.second;
            const std::time_t at = timegm(&floating) + static_cast<std::time_t>(seconds);
            gmtime_r(&at, &parts);
        }
        return {{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday},
                parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec};
    }

    static long long Seconds(icaltimetype from, icaltimetype to) {
        if (from.is_date || to.is_date) {
            const sys_days a{year{from.year} / month{unsigned(from.month)} /
                             day{unsigned(from.day)}};
            const sys_days b{year{to.year} / month{unsigned(to.month)} / day{unsigned(to.day)}};
            return (b - a).count() * 86400LL;
        }
        auto at = [](icaltimetype t) -> long long {
            if (t.zone)
                return icaltime_as_timet_with_zone(t, const_cast<icaltimezone*>(t.zone));
            std::tm f{};
            f.tm_year = t.year - 1900;
            f.tm_mon = t.month - 1;
            f.tm_mday = t.day;
            f.tm_hour = t.hour;
            f.tm_min = t.minute;
            f.tm_sec = t.second;
            return timegm(&f);
        };
        return at(to) - at(from);
    }

    // The record of one occurrence starting at `start` and lasting `length` seconds.
    ImportedRecord Occurrence(icalcomponent* c, icaltimetype start, long long length, int line) {
        ImportedRecord out;
        AppointmentRecord& r = out.Record;
        out.Heading = Summary(c);
        r.Heading = EncodeText(keys_.TextKey, out.Heading);
        r.Body = EncodeText(keys_.TextKey, Description(c));
        r.Cancelled = icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED ? 1 : 0;
        r.MemoReminder = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT) ? 1 : 0;
        brindle::CalendarDate first;
        int spanDays = 1;
        if (start.is_date) {
            first = {start.year, start.month, start.day};
            spanDays = static_cast<int>(std::max(1LL, (length + 86399) / 86400));
            r.AllDay = 1;
            r.StartTime = "00:00";
            r.EndTime = "23:59:59";
        } else {
            const Wall from = ToWall(start, 0);
            const Wall to = ToWall(start, std::max(0LL, length));
            first = from.Date;
            r.StartTime = TimeText(from.Seconds);
            if (to.Date == from.Date) {
                r.EndTime = TimeText(to.Seconds);
            } else {
                // It ends on its first day's last minute; ending at midnight is no second day.
                r.EndTime = "23:59";
                if (to.Seconds != 0 || AddDaysTo(from.Date, 1) != to.Date)
                    spanDays = 2;
            }
        }
        if (first.Year < 1 || first.Year > 9999)
            throw IcsSyntaxError(line, "a date outside the years 1 to 9999");
        r.EventDate = DateTextOf(first);
        if (spanDays > 1) {
            std::string note;
            AppendIsoDate(note, {first.Day, first.Month, first.Year});
            note += " \"" + out.Heading + "\": goes on past its first day; kept on that day only";
            notes_.push_back(note);
        }
        return out;
    }

    static brindle::CalendarDate AddDaysTo(const brindle::CalendarDate& d, int n) {
        const std::optional<brindle::CalendarDate> moved = AddDays(d, n);
        return moved ? *moved : d;
    }

    // The occurrence starts of an event, in order: DTSTART, its rules, RDATEs, less EXDATEs.
    std::vector<icaltimetype> Starts(icalcomponent* c, icaltimetype start, const Placed* where) {
        std::vector<icaltimetype> starts{start};
        const sys_days startDay{year{start.year} / month{unsigned(start.month)} /
                                day{unsigned(start.day)}};
        const year_month_day horizon{std::max(startDay, sys_days{today_}) + days{731}};
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            const bool endless = rule.count == 0 && icaltime_is_null_time(rule.until);
            icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
            if (!it)
                throw IcsSyntaxError(Line(where, "RRULE"), "libical cannot expand the RRULE");
            std::size_t n = 0;
            for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
                 t = icalrecur_iterator_next(it)) {
                if (t.year > 9999 || ++n > 40000)
                    break;
                if (endless && year_month_day{year{t.year} / month{unsigned(t.month)} /
                                              day{unsigned(t.day)}} > horizon) {
                    std::string note =
                        "\"" + Summary(c) + "\" repeats without end: imported up to ";
                    AppendIsoDate(note, FromChrono(horizon));
                    notes_.push_back(note);
                    break;
                }
                t.zone = start.zone;
                starts.push_back(t);
            }
            icalrecur_iterator_free(it);
        }
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
            const icaltimetype t =
                icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
            starts.push_back(Time(p, t, Line(where, "RDATE")));
        }
        // EXDATEs in the zone of DTSTART; a DATE among them takes out that whole day.
        auto dayKey = [](icaltimetype t) {
            return (static_cast<long long>(t.year) * 100 + t.month) * 100 + t.day;
        };
        auto fullKey = [&](icaltimetype t) {
            return dayKey(t) * 1000000 + t.hour * 10000 + t.minute * 100 + t.second;
        };
        std::set<long long> exDays, exTimes;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
            icaltimetype x = Time(p, icalproperty_get_exdate(p), Line(where, "EXDATE"));
            if (x.is_date || start.is_date) {
                exDays.insert(dayKey(x));
                continue;
            }
            if (x.zone && start.zone && x.zone != start.zone)
                x = icaltime_convert_to_zone(x, const_cast<icaltimezone*>(start.zone));
            exTimes.insert(fullKey(x));
        }
        std::vector<icaltimetype> out;
        std::set<long long> seen;
        for (const icaltimetype& t : starts) {
            const long long key = t.is_date ? dayKey(t) : fullKey(t);
            if (exDays.count(dayKey(t)) || (!t.is_date && exTimes.count(key)) ||
                !seen.insert(key).second)
                continue;
            out.push_back(t);
        }
        return out;
    }

    void Event(icalcomponent* c, const Placed* where) {
        const int line = Line(where, "DTSTART");
        icalproperty* dtstart = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        if (!dtstart)
            throw IcsSyntaxError(line, "an event without DTSTART");
        const icaltimetype start = Time(dtstart, icalproperty_get_dtstart(dtstart), line);
        long long length = start.is_date ? 86400 : 0;
        if (icalproperty* dtend = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY)) {
            length = Seconds(start, Time(dtend, icalproperty_get_dtend(dtend), line));
        } else if (icalproperty* d = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
            length = icaldurationtype_as_int(icalproperty_get_duration(d));
        }
        const bool repeats = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) ||
                             icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
        std::vector<icaltimetype> starts =
            repeats ? Starts(c, start, where) : std::vector<icaltimetype>{start};
        const auto overrides = overrides_.find(Uid(c));
        const std::int64_t key = starts.size() > 1 ? ++lastKey_ : 0;
        for (const icaltimetype& t : starts) {
            icalcomponent* replaced = nullptr;
            if (repeats && overrides != overrides_.end()) {
                for (auto& [o, oWhere] : overrides->second) {
                    icalproperty* rid =
                        icalcomponent_get_first_property(o, ICAL_RECURRENCEID_PROPERTY);
                    const icaltimetype id = Time(rid, icalproperty_get_recurrenceid(rid),
                                                 Line(oWhere, "RECURRENCE-ID"));
                    if (t.is_date || id.is_date ? icaltime_compare_date_only(id, t) == 0
                                                : icaltime_compare(id, t) == 0) {
                        replaced = o;
                        usedOverrides_.insert(o);
                        icalproperty* os =
                            icalcomponent_get_first_property(o, ICAL_DTSTART_PROPERTY);
                        const int oLine = Line(oWhere, "DTSTART");
                        if (!os)
                            throw IcsSyntaxError(oLine, "an event without DTSTART");
                        const icaltimetype oStart = Time(os, icalproperty_get_dtstart(os), oLine);
                        long long oLength = oStart.is_date ? 86400 : 0;
                        if (icalproperty* oe =
                                icalcomponent_get_first_property(o, ICAL_DTEND_PROPERTY))
                            oLength = Seconds(oStart, Time(oe, icalproperty_get_dtend(oe), oLine));
                        ImportedRecord r = Occurrence(o, oStart, oLength, oLine);
                        r.SeriesKey = key;
                        foreign_.push_back(std::move(r));
                        break;
                    }
                }
            }
            if (replaced)
                continue;
            ImportedRecord r = Occurrence(c, t, length, line);
            r.SeriesKey = key;
            foreign_.push_back(std::move(r));
        }
    }

    const ScramblingKeys& keys_;
    year_month_day today_;
    icalcomponent* cal_ = nullptr;
    std::optional<SettingsRecord> settings_;
    std::vector<std::pair<long, ImportedRecord>> own_;
    std::vector<ImportedRecord> foreign_;
    std::vector<std::string> notes_;
    std::map<std::string, std::vector<Place>> overrides_;
    std::set<icalcomponent*> usedOverrides_;
    std::map<icalcomponent*, const Placed*> places_;
    std::int64_t lastKey_ = 0;
};

}  // namespace

ImportedCalendar ReadICalendar(std::string_view text, const ScramblingKeys& keys,
                               year_month_day today) {
    return Reader(keys, today).Run(text);
}

}  // namespace brindle::agenda
