#include "agenda/ICalendarImport.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>

#include "agenda/Agenda.h"
#include "agenda/ICalendar.h"
#include "agenda/StoreCheck.h"
#include "agenda/TextForms.h"
#include "store/AppointmentStore.h"
#include "store/CalendarDates.h"

namespace brindle::agenda {

using namespace std::chrono;

namespace {

// Components nested in one another deeper than this are no calendar anyone writes; the file is
// refused before libical, which frees components recursively, sees them.
constexpr std::size_t kDeepest = 16;
// An unfolded content line that the import reads is at most this long (a scrambled text of the
// most the store keeps, with its escapes, fits); a longer line of a property the import does not
// read is skipped without being kept.
constexpr std::size_t kLongestLine = 131072;
// A heading or body of more bytes cannot be stored: the store keeps it scrambled, two characters
// a byte, behind a 2-byte length.
constexpr std::size_t kLongestText = 32767;
// Occurrences asked of libical in one file, and the work of the expansion by day: a rule past
// them is cut short, with a note.
constexpr std::size_t kLibicalSteps = 100000;
constexpr long long kDaySteps = 50000000;
// Of a kind of note, this many are named; the others are counted.
constexpr std::size_t kNamed = 5;
// The store keeps one appointment a date, and no more than this many.
constexpr std::size_t kMostDates = static_cast<std::size_t>(kMaxAppointmentCount);
// A DURATION is taken up to this many seconds (more than the calendar's years).
constexpr long long kLongestSpan = 10000LL * 366 * 86400;

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct ZoneDeleter {
    void operator()(icaltimezone* z) const { icaltimezone_free(z, 1); }
};
using Zone = std::unique_ptr<icaltimezone, ZoneDeleter>;

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Where a component of the file begins and where its properties are, for messages, the values
// of its properties as the file writes them (libical's reader drops the blanks a text ends
// with), and its text as libical is given it.
struct Placed {
    std::string Kind;
    int Begin = 0;
    std::map<std::string, int> Lines;                         // property name -> its first line
    std::vector<std::pair<std::string, std::string>> Values;  // name, value as written
    std::string Text;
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

// The properties of an event the import reads: one of them that libical cannot read stops the
// file; any other is skipped.
bool ReadProperty(std::string_view kind, std::string_view name) {
    if (kind != "VEVENT" && kind != "VJOURNAL")
        return false;
    static const std::set<std::string_view> read = {
        "DTSTART", "DTEND",         "DURATION", "RRULE", "RDATE",      "EXDATE",
        "STATUS",  "RECURRENCE-ID", "SUMMARY",  "UID",   "DESCRIPTION"};
    return read.count(name) > 0 || name.starts_with("X-BRINDLE-");
}

// A DATE written as a UTC time of day ("20131210Z", as one web calendar writes its RDATEs) is
// taken as the date. Tells whether the line was changed.
bool DateWithZ(std::string& line, std::size_t colon) {
    std::string value = line.substr(colon + 1), fixed;
    std::size_t start = 0;
    bool changed = false;
    while (start <= value.size()) {
        std::size_t end = value.find(',', start);
        if (end == std::string::npos)
            end = value.size();
        std::string item = value.substr(start, end - start);
        if (item.size() == 9 && item[8] == 'Z' &&
            std::all_of(item.begin(), item.end() - 1, [](char c) { return std::isdigit(c); })) {
            item.pop_back();
            changed = true;
        }
        fixed += (fixed.empty() && start == 0 ? "" : ",") + item;
        start = end + 1;
    }
    if (!changed)
        return false;
    std::string head = line.substr(0, colon);
    if (Upper(head).find("VALUE=DATE") == std::string::npos)
        head += ";VALUE=DATE";
    line = head + ":" + fixed;
    return true;
}

// Names counted for one note: how many of each, in the order first met.
struct Tally {
    std::vector<std::string> Names;
    std::size_t Count = 0;
    void Add(const std::string& name) {
        ++Count;
        if (Names.size() <= kNamed && std::find(Names.begin(), Names.end(), name) == Names.end())
            Names.push_back(name);
    }
    std::string Listed() const {
        std::string out;
        for (std::size_t i = 0; i < Names.size() && i < kNamed; ++i)
            out += (i ? ", " : "") + Names[i];
        if (Names.size() > kNamed)
            out += ", ...";
        return out;
    }
};

// Reads the file line by line (content lines unfolded) and cuts it into the components the
// import reads (events, Brindle's own journals, time zones), each with its place and its text
// for libical; the properties of the calendars (a file may hold several) come first. Components
// and properties the import does not read are skipped and counted. Raises IcsSyntaxError at
// the first line that stops the events being read.
class Splitter {
  public:
    std::vector<Placed> Run(std::string_view text) {
        int lineNo = 0;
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
                if (!started_)
                    throw IcsSyntaxError(lineNo, "a continued line continues nothing");
                line.remove_prefix(1);
                if (logical_.size() + line.size() > kLongestLine)
                    overlong_ = true;
                else
                    logical_.append(line);
                continue;
            }
            Finish();
            if (line.empty())
                continue;
            if (line.size() > kLongestLine) {
                overlong_ = true;
                line = line.substr(0, kLongestLine);
            }
            logical_.assign(line);
            logicalLine_ = lineNo;
            started_ = true;
        }
        Finish();
        if (!open_.empty() || !ended_)
            throw IcsSyntaxError(lineNo, open_.empty()
                                             ? "no calendar in the file"
                                             : "the file ends inside BEGIN:" + open_.back().Kind);
        return std::move(placed_);
    }

    // What was skipped or changed on the way, one note each.
    std::vector<std::string> Notes() const {
        std::vector<std::string> notes;
        if (components_.Count + properties_.Count > 0) {
            std::string note = "skipped what Brindle does not keep:";
            if (components_.Count > 0)
                note += " " + std::to_string(components_.Count) + " components (" +
                        components_.Listed() + ")";
            if (properties_.Count > 0)
                note += std::string(components_.Count > 0 ? " and" : "") + " " +
                        std::to_string(properties_.Count) + " properties (" + properties_.Listed() +
                        ")";
            notes.push_back(note);
        }
        if (datesWithZ_ > 0)
            notes.push_back("took the date of " + std::to_string(datesWithZ_) +
                            " RDATE or EXDATE values written as a date with \"Z\" (first on line " +
                            std::to_string(firstDateWithZ_) + ")");
        if (droppedAlarms_ > 0)
            notes.push_back("left out " + std::to_string(droppedAlarms_) +
                            " alarms whose TRIGGER cannot be read (first on line " +
                            std::to_string(firstDroppedAlarm_) + "); their events are kept");
        return notes;
    }

  private:
    struct Open {
        std::string Kind;
        bool Kept = false;
    };

    [[noreturn]] void Fail(const std::string& why) const {
        throw IcsSyntaxError(logicalLine_, why);
    }

    void Finish() {
        if (!started_)
            return;
        Line();
        logical_.clear();
        overlong_ = false;
        started_ = false;
    }

    std::string& Target() { return inAlarm_ ? alarm_ : placed_.back().Text; }

    void Begin(const std::string& kind) {
        if (open_.empty()) {
            if (kind != "VCALENDAR")
                Fail(ended_ ? "text after the end of the calendar"
                            : "the file does not begin with BEGIN:VCALENDAR");
            if (placed_.front().Begin == 0)
                placed_.front().Begin = logicalLine_;
            open_.push_back({kind, true});
            return;
        }
        if (open_.size() >= kDeepest)
            Fail("components nested more than " + std::to_string(kDeepest) + " deep");
        const Open& parent = open_.back();
        bool kept = false;
        if (open_.size() == 1) {
            kept = kind == "VEVENT" || kind == "VJOURNAL" || kind == "VTIMEZONE";
            if (kept)
                placed_.push_back({kind, logicalLine_, {}, {}, "BEGIN:" + kind + "\r\n"});
        } else if (parent.Kept && open_.size() == 2) {
            if (parent.Kind == "VTIMEZONE" && (kind == "STANDARD" || kind == "DAYLIGHT")) {
                kept = true;
                Target() += "BEGIN:" + kind + "\r\n";
            } else if (parent.Kind != "VTIMEZONE" && kind == "VALARM") {
                kept = true;
                inAlarm_ = true;
                alarmDropped_ = false;
                alarm_ = "BEGIN:VALARM\r\n";
            }
        }
        if (!kept && parent.Kept)
            components_.Add(kind);
        open_.push_back({kind, kept});
    }

    void End(const std::string& kind) {
        if (open_.empty() || open_.back().Kind != kind)
            Fail("END:" + kind + " closes no BEGIN:" + kind);
        if (open_.back().Kept && open_.size() > 1) {
            Target() += "END:" + kind + "\r\n";
            if (kind == "VALARM" && inAlarm_) {
                inAlarm_ = false;
                if (!alarmDropped_)
                    placed_.back().Text += alarm_;
                alarm_.clear();
            }
        }
        open_.pop_back();
        ended_ = open_.empty();
    }

    void Line() {
        std::string& logical = logical_;
        const std::size_t colon = ValueStart(logical);
        const std::string head = logical.substr(0, std::min(colon, logical.find(';')));
        if (colon == std::string::npos || head.empty())
            Fail("not an iCalendar content line");
        const std::string name = Upper(head);
        if (name == "BEGIN" || name == "END") {
            std::string kind = Upper(logical.substr(colon + 1));
            while (!kind.empty() && (kind.back() == ' ' || kind.back() == '\t'))
                kind.pop_back();
            if (name == "BEGIN")
                Begin(kind);
            else
                End(kind);
            return;
        }
        if (open_.empty())
            Fail(ended_ ? "text after the end of the calendar"
                        : "the file does not begin with BEGIN:VCALENDAR");
        if (!open_.back().Kept)
            return;  // a line of a skipped component
        const std::string& kind = open_.back().Kind;
        const bool read = ReadProperty(kind, name);
        if (overlong_) {
            if (read)
                Fail("the line of " + name + " is longer than " + std::to_string(kLongestLine) +
                     " bytes");
            properties_.Add(name);
            return;
        }
        if (read && (name == "SUMMARY" || name == "DESCRIPTION")) {
            const std::size_t bytes = Unescaped(std::string_view(logical).substr(colon + 1)).size();
            if (bytes > kLongestText)
                Fail("the text of " + name + " holds " + std::to_string(bytes) +
                     " bytes; an appointment keeps at most " + std::to_string(kLongestText));
        }
        // An empty value is an empty text; libical reads every other one on its own.
        if (colon + 1 < logical.size()) {
            icalproperty* p = icalproperty_new_from_string(logical.c_str());
            if (!p && (name == "RDATE" || name == "EXDATE") && DateWithZ(logical, colon)) {
                p = icalproperty_new_from_string(logical.c_str());
                if (p && datesWithZ_++ == 0)
                    firstDateWithZ_ = logicalLine_;
            }
            if (!p) {
                if (inAlarm_ && name == "TRIGGER") {
                    if (!alarmDropped_ && droppedAlarms_++ == 0)
                        firstDroppedAlarm_ = logicalLine_;
                    alarmDropped_ = true;
                    return;
                }
                if (read)
                    Fail("libical cannot read the property " + head);
                properties_.Add(name);
                return;
            }
            icalproperty_free(p);
        }
        const std::size_t valueAt = ValueStart(logical);
        if (open_.size() == 1) {
            placed_.front().Lines.try_emplace(name, logicalLine_);
            placed_.front().Values.emplace_back(name, logical.substr(valueAt + 1));
            return;
        }
        Target() += logical;
        Target() += "\r\n";
        if (open_.size() == 2) {
            placed_.back().Lines.try_emplace(name, logicalLine_);
            placed_.back().Values.emplace_back(name, logical.substr(valueAt + 1));
        }
    }

    std::vector<Placed> placed_ = std::vector<Placed>(1, Placed{"VCALENDAR", 0, {}, {}, {}});
    std::vector<Open> open_;
    std::string logical_;
    int logicalLine_ = 0;
    bool started_ = false, overlong_ = false, ended_ = false;
    bool inAlarm_ = false, alarmDropped_ = false;
    std::string alarm_;
    Tally components_, properties_;
    std::size_t datesWithZ_ = 0, droppedAlarms_ = 0;
    int firstDateWithZ_ = 0, firstDroppedAlarm_ = 0;
};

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

long long FloorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The fields of `t` as seconds since 1970-01-01 00:00 of a clock without zones.
long long WallSeconds(const icaltimetype& t) {
    const sys_days d{year{t.year} / month{unsigned(t.month)} / day{unsigned(t.day)}};
    return d.time_since_epoch().count() * 86400LL +
           (t.is_date ? 0 : t.hour * 3600 + t.minute * 60 + t.second);
}

// `like` with the fields of the zone-less clock's `seconds`.
icaltimetype FromWall(long long seconds, icaltimetype like) {
    const long long dayNumber = FloorDiv(seconds, 86400);
    const long long tod = seconds - dayNumber * 86400;
    const year_month_day ymd{sys_days{days{dayNumber}}};
    like.year = int(ymd.year());
    like.month = int(unsigned(ymd.month()));
    like.day = int(unsigned(ymd.day()));
    if (!like.is_date) {
        like.hour = int(tod / 3600);
        like.minute = int(tod / 60 % 60);
        like.second = int(tod % 60);
    }
    return like;
}

// libical works out a zone's changes up to the latest year asked for, anew each time a later
// year is asked for, and past its last year on every call. A time after 2400 is looked up 400
// years (a whole number of weeks) earlier, where the zone's rules give the same days, and each
// zone's changes are worked out to 2400 once.
int OffsetAt(icaltimezone* zone, long long utc) {
    constexpr long long kCycle = 146097LL * 86400;  // 400 years of the calendar
    constexpr long long kLatest = 13569465600LL;    // 2400-01-01 00:00 UTC
    thread_local std::set<icaltimezone*> covered;
    auto offset = [zone](long long at) {
        icaltimetype t = icaltime_from_timet_with_zone(static_cast<time_t>(at), 0,
                                                       icaltimezone_get_utc_timezone());
        int daylight = 0;
        return icaltimezone_get_utc_offset_of_utc_time(zone, &t, &daylight);
    };
    if (covered.insert(zone).second)
        offset(kLatest - 1);
    if (utc >= kLatest)
        utc -= ((utc - kLatest) / kCycle + 1) * kCycle;
    return offset(utc);
}

// The UTC moment (seconds since 1970) of a zoned local time. A time that falls into the gap
// when the clocks go forward means the time as long after the gap; one that the clocks pass
// twice means the first.
long long UtcOf(const icaltimetype& t) {
    const long long local = WallSeconds(t);
    if (!t.zone || icaltime_is_utc(t))
        return local;
    icaltimezone* zone = const_cast<icaltimezone*>(t.zone);
    const int before = OffsetAt(zone, local - 86400);
    const int after = OffsetAt(zone, local + 86400);
    const long long early = local - before, late = local - after;
    const bool earlyFits = OffsetAt(zone, early) == before;
    const bool lateFits = OffsetAt(zone, late) == after;
    if (earlyFits && lateFits)
        return std::min(early, late);
    if (lateFits)
        return late;
    return early;  // fits, or the time lies in a gap: counted with the offset before it
}

long long DurationSeconds(const icaldurationtype& d) {
    const long long s = ((static_cast<long long>(d.weeks) * 7 + d.days) * 24 + d.hours) * 3600LL +
                        static_cast<long long>(d.minutes) * 60 + d.seconds;
    return d.is_neg ? -s : s;
}

// A rule repeating by the day or more often, expanded by date: the first occurrence of each of
// its dates (in the zone of its DTSTART), with how many occurrences each date has so that COUNT
// is kept. libical's own expansion steps through every second, minute or hour of a rule that
// limits the days, which for a rule that seldom or never matches does not end.
class DayRule {
  public:
    // None when the rule has parts this expansion does not take (libical expands those).
    static std::optional<DayRule> Of(const icalrecurrencetype& r, const icaltimetype& start) {
        long long unit = 0;
        switch (r.freq) {
            case ICAL_SECONDLY_RECURRENCE:
                unit = 1;
                break;
            case ICAL_MINUTELY_RECURRENCE:
                unit = 60;
                break;
            case ICAL_HOURLY_RECURRENCE:
                unit = 3600;
                break;
            case ICAL_DAILY_RECURRENCE:
                unit = 86400;
                break;
            default:
                return std::nullopt;
        }
        if (r.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX ||
            r.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX || (r.rscale && *r.rscale))
            return std::nullopt;
        DayRule rule;
        rule.unit_ = start.is_date ? 86400 : unit;
        rule.interval_ = start.is_date && unit < 86400 ? 1 : std::max<long long>(1, r.interval);
        auto list = [](const short* values, std::size_t size) {
            std::vector<int> out;
            for (std::size_t i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
                out.push_back(values[i]);
            std::sort(out.begin(), out.end());
            return out;
        };
        rule.hours_ = list(r.by_hour, ICAL_BY_HOUR_SIZE);
        rule.minutes_ = list(r.by_minute, ICAL_BY_MINUTE_SIZE);
        rule.seconds_ = list(r.by_second, ICAL_BY_SECOND_SIZE);
        rule.months_ = list(r.by_month, ICAL_BY_MONTH_SIZE);
        rule.monthDays_ = list(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
        rule.yearDays_ = list(r.by_year_day, ICAL_BY_YEARDAY_SIZE);
        for (std::size_t i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX;
             ++i) {
            if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
                return std::nullopt;
            const int weekday = icalrecurrencetype_day_day_of_week(r.by_day[i]);  // 1 = Sunday
            if (weekday >= 1 && weekday <= 7)
                rule.weekdays_[weekday - 1] = true;
            rule.anyWeekday_ = false;
        }
        for (int h : rule.hours_)
            if (h < 0 || h > 23)
                return std::nullopt;
        for (int m : rule.minutes_)
            if (m < 0 || m > 59)
                return std::nullopt;
        for (int s : rule.seconds_)
            if (s < 0 || s > 60)
                return std::nullopt;
        if (start.is_date)
            rule.hours_ = rule.minutes_ = rule.seconds_ = {};
        return rule;
    }

    // Calls `found`(seconds) with the first occurrence of each local date after DTSTART's
    // (DTSTART itself is the first occurrence), up to `last` (zone-less seconds) and `count`
    // occurrences in all (0: no count), while `found` returns true and `work` lasts. `shift`
    // (local day) gives the seconds from the local clock to the clock of DTSTART's zone on that
    // day. Tells whether `work` ran out.
    // `sameClock`: the local clock is the series' own (an all-day or a floating series).
    template <class Shift, class Found>
    bool Expand(long long start, long long last, long long count, long long& work, bool sameClock,
                Shift shift, Found found) const {
        long long occurrences = 1;
        const long long firstDay = FloorDiv(start - shift(FloorDiv(start, 86400)), 86400);
        const long long lastDay = FloorDiv(last - shift(FloorDiv(last, 86400)), 86400) + 1;
        const long long step = sameClock && unit_ == 86400 ? interval_ : 1;
        for (long long local = firstDay; local <= lastDay; local += step) {
            if (--work < 0)
                return true;
            // A local day touches the zone's day before, its own or the one after.
            if (!DayFits(local - 1) && !DayFits(local) && !DayFits(local + 1))
                continue;
            const long long from = local * 86400 + shift(local), to = from + 86399;
            if (to <= start || from > last)
                continue;
            long long first = -1, n = 0;
            const long long need = count > 0 ? count - occurrences : 1;
            for (long long day = FloorDiv(from, 86400); day <= FloorDiv(to, 86400) && n < need;
                 ++day) {
                if (DayFits(day) && !InDay(day, start, std::max(from, day * 86400),
                                           std::min(last, to), need, first, n, work))
                    return true;
            }
            if (n == 0)
                continue;
            if (from > start && !found(first))
                return false;
            occurrences += n;
            if (count > 0 && occurrences >= count)
                break;
        }
        return false;
    }

  private:
    bool DayFits(long long dayNumber) const {
        const sys_days d{days{dayNumber}};
        const year_month_day ymd{d};
        const int m = int(unsigned(ymd.month())), dd = int(unsigned(ymd.day()));
        if (!months_.empty() && !std::binary_search(months_.begin(), months_.end(), m))
            return false;
        if (!monthDays_.empty()) {
            const int length =
                int(unsigned(year_month_day_last{ymd.year() / ymd.month() / last}.day()));
            if (std::none_of(monthDays_.begin(), monthDays_.end(),
                             [&](int v) { return v > 0 ? v == dd : length + 1 + v == dd; }))
                return false;
        }
        if (!yearDays_.empty()) {
            const sys_days jan1{ymd.year() / January / 1};
            const int yd = int((d - jan1).count()) + 1;
            const int length = ymd.year().is_leap() ? 366 : 365;
            if (std::none_of(yearDays_.begin(), yearDays_.end(),
                             [&](int v) { return v > 0 ? v == yd : length + 1 + v == yd; }))
                return false;
        }
        if (!anyWeekday_ && !weekdays_[weekday{d}.c_encoding()])
            return false;
        return true;
    }

    bool Period(long long t, long long start) const {
        return (FloorDiv(t, unit_) - FloorDiv(start, unit_)) % interval_ == 0;
    }

    // The occurrences on one day of DTSTART's zone after `start`, from `low` up to `last`: the
    // first, and how many (not counted past `need`). False when `work` ran out.
    bool InDay(long long dayNumber, long long start, long long low, long long last, long long need,
               long long& first, long long& n, long long& work) const {
        const long long midnight = dayNumber * 86400;
        const int sh = int(FloorDiv(start, 3600) - FloorDiv(start, 86400) * 24);
        const int sm = int(FloorDiv(start, 60) % 60 + 60) % 60;
        const int ss = int((start % 60 + 60) % 60);
        auto range = [](const std::vector<int>& given, bool fixed, int own, int top) {
            if (!given.empty())
                return given;
            if (fixed)
                return std::vector<int>{own};
            std::vector<int> all(top);
            for (int i = 0; i < top; ++i)
                all[i] = i;
            return all;
        };
        const std::vector<int> hours = range(hours_, unit_ >= 86400, sh, 24);
        const std::vector<int> minutes = range(minutes_, unit_ >= 3600, sm, 60);
        const bool everySecond = seconds_.empty() && unit_ < 60;
        const std::vector<int> seconds = range(seconds_, unit_ >= 60, ss, 60);
        if (unit_ >= 86400 && !Period(midnight, start))
            return true;
        for (int h : hours) {
            const long long hour = midnight + h * 3600LL;
            if (unit_ == 3600 && !Period(hour, start))
                continue;
            for (int m : minutes) {
                if (--work < 0)
                    return false;
                const long long base = hour + m * 60LL;
                if (unit_ == 60 && !Period(base, start))
                    continue;
                if (base + 59 <= start || base + 59 < low || base > last)
                    continue;
                if (everySecond) {
                    // Seconds x with (base + x - start) a multiple of the interval.
                    const long long lo = std::max({0LL, start + 1 - base, low - base});
                    const long long hi = std::min(59LL, last - base);
                    const long long shift =
                        ((start - base - lo) % interval_ + interval_) % interval_;
                    const long long x = lo + shift;
                    if (x > hi)
                        continue;
                    if (first < 0)
                        first = base + x;
                    n += (hi - x) / interval_ + 1;
                } else {
                    for (int s : seconds) {
                        const long long t = base + s;
                        if (t <= start || t < low || t > last || (unit_ == 1 && !Period(t, start)))
                            continue;
                        if (first < 0)
                            first = t;
                        ++n;
                    }
                }
                if (n >= need)
                    return true;
            }
        }
        return true;
    }

    long long unit_ = 86400, interval_ = 1;
    std::vector<int> hours_, minutes_, seconds_, months_, monthDays_, yearDays_;
    bool weekdays_[7] = {};
    bool anyWeekday_ = true;
};

// The readable fields of an event, read once.
struct EventTexts {
    std::string Heading, Body;
    bool Cancelled = false, Reminder = false;
};

class Reader {
  public:
    Reader(const ScramblingKeys& keys, year_month_day today) : keys_(keys), today_(today) {}

    ImportedCalendar Run(std::string_view text) {
        Splitter splitter;
        const std::vector<Placed> placed = splitter.Run(text);
        notes_ = splitter.Notes();
        calendar_ = &placed[0];
        Settings();
        // The time zones of the file, wherever they stand.
        for (std::size_t k = 1; k < placed.size(); ++k) {
            if (placed[k].Kind != "VTIMEZONE")
                continue;
            icalcomponent* c = icalparser_parse_string(placed[k].Text.c_str());
            if (!c || icalcomponent_isa(c) != ICAL_VTIMEZONE_COMPONENT) {
                if (c)
                    icalcomponent_free(c);
                continue;
            }
            Zone zone(icaltimezone_new());
            if (!icaltimezone_set_component(zone.get(), c)) {
                icalcomponent_free(c);
                continue;
            }
            if (const char* tzid = icaltimezone_get_tzid(zone.get()))
                zones_.try_emplace(tzid, std::move(zone));
        }
        // The events in file order, with their places.
        std::vector<std::pair<icalcomponent*, const Placed*>> items;
        for (std::size_t k = 1; k < placed.size(); ++k) {
            const Placed& where = placed[k];
            if (where.Kind == "VTIMEZONE")
                continue;
            Component c(icalparser_parse_string(where.Text.c_str()));
            const char* kind =
                c ? icalcomponent_kind_to_string(icalcomponent_isa(c.get())) : nullptr;
            if (!kind || where.Kind != kind)
                throw IcsSyntaxError(where.Begin, "libical cannot read this " + where.Kind);
            places_[c.get()] = &where;
            items.emplace_back(c.get(), &where);
            components_.push_back(std::move(c));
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
                OwnRecords(c, where);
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
        FinalNotes();
        std::stable_sort(own_.begin(), own_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ImportedCalendar result;
        for (auto& [index, r] : own_)
            result.Records.push_back(std::move(r));
        for (ImportedRecord& r : foreign_)
            result.Records.push_back(std::move(r));
        result.Settings = settings_;
        result.Notes = std::move(notes_);
        result.NotImported = std::move(refused_);
        return result;
    }

  private:
    struct Place {
        icalcomponent* Component;
        const Placed* Where;
    };

    const Placed* PlaceOf(icalcomponent* c) const {
        if (c == nullptr)
            return calendar_;
        const auto it = places_.find(c);
        return it == places_.end() ? nullptr : it->second;
    }

    // The values of the property `name` of a component (nullptr: of the calendars), in file
    // order.
    std::vector<std::string> All(icalcomponent* c, std::string_view name) const {
        std::vector<std::string> values;
        if (const Placed* where = PlaceOf(c)) {
            for (const auto& [n, v] : where->Values) {
                if (n == name)
                    values.push_back(Unescaped(v));
            }
        }
        return values;
    }
    bool Has(icalcomponent* c, std::string_view name) const {
        const Placed* where = PlaceOf(c);
        return where && where->Lines.count(std::string(name)) > 0;
    }
    std::string Get(icalcomponent* c, std::string_view name) const {
        if (const Placed* where = PlaceOf(c)) {
            for (const auto& [n, v] : where->Values) {
                if (n == name)
                    return Unescaped(v);
            }
        }
        return {};
    }
    long Number(icalcomponent* c, std::string_view name) const {
        return std::strtol(Get(c, name).c_str(), nullptr, 10);
    }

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

    // Brindle's settings as its export carries them; values the program never writes are not
    // taken.
    void Settings() {
        if (!Has(nullptr, "X-BRINDLE-LAST-SERIES"))
            return;
        SettingsRecord s;
        s.SizeLetter = Get(nullptr, "X-BRINDLE-SIZE-LETTER");
        s.LastSeriesNumber = static_cast<std::int32_t>(
            std::clamp<long>(Number(nullptr, "X-BRINDLE-LAST-SERIES"), 0, INT32_MAX));
        const long autoReturn = Number(nullptr, "X-BRINDLE-AUTO-RETURN");
        const long snooze = Number(nullptr, "X-BRINDLE-SNOOZE-MINUTES");
        const bool sound = (s.SizeLetter == "L" || s.SizeLetter == "M" || s.SizeLetter == "S") &&
                           (autoReturn == 0 || autoReturn == 1) &&
                           (snooze == 0 || snooze == 10 || snooze == 20 || snooze == 30);
        if (!sound) {
            notes_.push_back("line " + std::to_string(Line(calendar_, "X-BRINDLE-LAST-SERIES")) +
                             ": the file's Brindle settings hold values the program never "
                             "writes; they were not taken");
            s = SettingsRecord{};
            s.LastSeriesNumber = static_cast<std::int32_t>(
                std::clamp<long>(Number(nullptr, "X-BRINDLE-LAST-SERIES"), 0, INT32_MAX));
        } else {
            s.AutoReturn = static_cast<std::int16_t>(autoReturn);
            s.SnoozeMinutes = static_cast<std::int16_t>(snooze);
        }
        settings_ = s;
    }

    std::string Stored(icalcomponent* c, const std::string& plain, const char* storedName,
                       std::string_view key) const {
        if (Has(c, storedName))
            return Get(c, storedName);
        return EncodeText(key, plain);
    }

    // Why the store would be damaged by the record (as `check` says it), or empty.
    std::string Fault(const AppointmentRecord& r) const {
        AgendaStore probe;
        probe.Settings.SizeLetter = "L";
        probe.Settings.LastSeriesNumber = INT32_MAX;
        probe.Count = 1;
        probe.Records = AppointmentList{r, AppointmentRecord{}};
        probe.WholeRecords = 2;
        probe.DetailsSize = probe.Records.Encode().size();
        const StoreFindings found = CheckStore(probe, keys_);
        if (found.Total == 0 || found.Lines.empty())
            return {};
        const std::string& line = found.Lines.front();
        const std::size_t cut = line.find(": ");
        return cut == std::string::npos ? line : line.substr(cut + 2);
    }

    // Every field of a record of Brindle's own export; a series' VEVENT gives one record per
    // X-BRINDLE-INDEX / X-BRINDLE-EVENT-DATE pair. A record the program would never write is
    // not taken.
    void OwnRecords(icalcomponent* c, const Placed* where) {
        AppointmentRecord r;
        r.Heading = Stored(c, Get(c, "SUMMARY"), "X-BRINDLE-HEADING-STORED", keys_.TextKey);
        r.Body = Stored(c, Get(c, "DESCRIPTION"), "X-BRINDLE-BODY-STORED", keys_.TextKey);
        r.VideoFile =
            Stored(c, Get(c, "X-BRINDLE-VIDEO-FILE"), "X-BRINDLE-VIDEO-FILE-STORED", keys_.PathKey);
        r.StartTime = Get(c, "X-BRINDLE-START-TIME");
        r.EndTime = Get(c, "X-BRINDLE-END-TIME");
        r.ClipStart = std::strtof(Get(c, "X-BRINDLE-CLIP-START").c_str(), nullptr);
        r.ClipEnd = std::strtof(Get(c, "X-BRINDLE-CLIP-END").c_str(), nullptr);
        auto flag = [&](const char* name) {
            return static_cast<std::int16_t>(std::clamp<long>(Number(c, name), -32768, 32767));
        };
        r.AllDay = flag("X-BRINDLE-ALL-DAY");
        r.FullScreen = flag("X-BRINDLE-FULL-SCREEN");
        r.VideoAspect = flag("X-BRINDLE-VIDEO-ASPECT");
        r.LoopVideo = flag("X-BRINDLE-LOOP-VIDEO");
        r.VideoReminder = flag("X-BRINDLE-VIDEO-REMINDER");
        r.MemoReminder = flag("X-BRINDLE-MEMO-REMINDER");
        r.Cancelled = flag("X-BRINDLE-CANCELLED");
        r.SeriesNumber = static_cast<std::int32_t>(
            std::clamp<long>(Number(c, "X-BRINDLE-SERIES"), INT32_MIN, INT32_MAX));
        const std::vector<std::string> indexes = All(c, "X-BRINDLE-INDEX");
        const std::vector<std::string> dates = All(c, "X-BRINDLE-EVENT-DATE");
        const std::string heading = DecodeText(keys_.TextKey, r.Heading);
        for (std::size_t k = 0; k < dates.size(); ++k) {
            ImportedRecord imported{r, r.SeriesNumber, true, heading};
            imported.Record.EventDate = dates[k];
            if (const std::string fault = Fault(imported.Record); !fault.empty()) {
                refused_.push_back("line " + std::to_string(Line(where, "X-BRINDLE-EVENT-DATE")) +
                                   ": a Brindle record the program never writes (" + fault + ")");
                continue;
            }
            const long index =
                k < indexes.size() ? std::strtol(indexes[k].c_str(), nullptr, 10) : 0;
            own_.emplace_back(index, std::move(imported));
        }
    }

    icaltimezone* ZoneOf(icalproperty* p, int line) {
        icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        if (!tzid)
            return nullptr;
        const char* name = icalparameter_get_tzid(tzid);
        if (!name)
            throw IcsSyntaxError(line, "a TZID without a name");
        if (const auto it = zones_.find(name); it != zones_.end())
            return it->second.get();
        icaltimezone* zone = icaltimezone_get_builtin_timezone(name);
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
        if (!t.is_date && !icaltime_is_utc(t))
            t.zone = ZoneOf(p, line);
        return t;
    }

    // The local wall-clock moment of `t` moved by `seconds`.
    static Wall ToWall(icaltimetype t, long long seconds) {
        std::tm parts{};
        if (t.zone) {
            const std::time_t at = static_cast<std::time_t>(UtcOf(t) + seconds);
            localtime_r(&at, &parts);
        } else {
            const std::time_t at = static_cast<std::time_t>(WallSeconds(t) + seconds);
            gmtime_r(&at, &parts);
        }
        return {{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday},
                parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec};
    }

    static long long Seconds(icaltimetype from, icaltimetype to) {
        if (from.is_date || to.is_date)
            return (FloorDiv(WallSeconds(to), 86400) - FloorDiv(WallSeconds(from), 86400)) * 86400;
        return UtcOf(to) - UtcOf(from);
    }

    // How long an event (or an override) lasts: from DTEND, else DURATION, else a day for a
    // DATE and nothing for a time. Says so when it ends before it starts.
    long long Length(icalcomponent* c, icaltimetype start, const Placed* where,
                     const EventTexts& texts) {
        long long length = start.is_date ? 86400 : 0;
        const char* from = nullptr;
        if (icalproperty* dtend = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY)) {
            length =
                Seconds(start, Time(dtend, icalproperty_get_dtend(dtend), Line(where, "DTEND")));
            from = "DTEND";
        } else if (icalproperty* d = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
            length = std::min(DurationSeconds(icalproperty_get_duration(d)), kLongestSpan);
            from = "DURATION";
        }
        if (length < 0) {
            backwards_.Add("line " + std::to_string(Line(where, from)) + " \"" + texts.Heading +
                           "\"");
            length = 0;
        }
        return length;
    }

    EventTexts Texts(icalcomponent* c) {
        EventTexts t;
        t.Heading = Get(c, "SUMMARY");
        t.Body = Get(c, "DESCRIPTION");
        t.Cancelled = icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED;
        for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
            t.Reminder = true;
            icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
            if (!trigger)
                continue;
            const icaltriggertype when = icalproperty_get_trigger(trigger);
            if (!icaltime_is_null_time(when.time) || DurationSeconds(when.duration) != 0) {
                ++offsetAlarms_;
                break;
            }
        }
        return t;
    }

    // The record of one occurrence starting at `start` and lasting `length` seconds; tells
    // through `long_` whether it goes on past its first day.
    ImportedRecord Occurrence(const EventTexts& texts, icaltimetype start, long long length,
                              int line, bool& goesOn) {
        ImportedRecord out;
        AppointmentRecord& r = out.Record;
        out.Heading = texts.Heading;
        r.Heading = EncodeText(keys_.TextKey, texts.Heading);
        r.Body = EncodeText(keys_.TextKey, texts.Body);
        r.Cancelled = texts.Cancelled ? 1 : 0;
        r.MemoReminder = texts.Reminder ? 1 : 0;
        brindle::CalendarDate first;
        goesOn = false;
        if (start.is_date) {
            first = {start.year, start.month, start.day};
            goesOn = length > 86400;
            r.AllDay = 1;
            r.StartTime = "00:00";
            r.EndTime = "23:59:59";
        } else {
            const Wall from = ToWall(start, 0);
            const Wall to = ToWall(start, length);
            first = from.Date;
            r.StartTime = TimeText(from.Seconds);
            if (to.Date == from.Date) {
                r.EndTime = TimeText(to.Seconds);
            } else {
                // It ends on its first day's last minute; ending at midnight is no second day.
                r.EndTime = "23:59";
                goesOn = to.Seconds != 0 || AddDaysTo(from.Date, 1) != to.Date;
            }
        }
        if (first.Year < 1 || first.Year > 9999)
            throw IcsSyntaxError(line, "a date outside the years 1 to 9999");
        r.EventDate = DateTextOf(first);
        return out;
    }

    static brindle::CalendarDate AddDaysTo(const brindle::CalendarDate& d, int n) {
        const std::optional<brindle::CalendarDate> moved = AddDays(d, n);
        return moved ? *moved : d;
    }

    // The latest start an endless rule is expanded to: two years past today or its start.
    year_month_day Horizon(const icaltimetype& start) const {
        const sys_days startDay{year{start.year} / month{unsigned(start.month)} /
                                day{unsigned(start.day)}};
        return year_month_day{std::max(startDay, sys_days{today_}) + days{731}};
    }

    // The local date (days since 1970-01-01) of `at` on the clock of the series' zone.
    static long long LocalDay(long long at, const icaltimetype& start) {
        if (start.is_date || !start.zone)
            return FloorDiv(at, 86400);
        const std::time_t utc = static_cast<std::time_t>(UtcOf(FromWall(at, start)));
        std::tm parts{};
        localtime_r(&utc, &parts);
        return sys_days{year{parts.tm_year + 1900} / month{unsigned(parts.tm_mon + 1)} /
                        day{unsigned(parts.tm_mday)}}
            .time_since_epoch()
            .count();
    }

    // The seconds from the local clock to the clock of the series' zone, about `localDay`.
    static long long Shift(long long localDay, const icaltimetype& start) {
        if (start.is_date || !start.zone)
            return 0;
        const long long noon = localDay * 86400 + 43200;
        std::tm parts{};
        const std::time_t utc = static_cast<std::time_t>(noon);
        localtime_r(&utc, &parts);
        const long long zone =
            icaltime_is_utc(start) ? 0 : OffsetAt(const_cast<icaltimezone*>(start.zone), noon);
        return zone - parts.tm_gmtoff;
    }

    // The occurrences of one RRULE, the first of each local date, into `firsts` (local date ->
    // start on the series' clock).
    void Rule(icalproperty* p, const icaltimetype& start, const std::string& heading, int line,
              std::map<long long, long long>& firsts) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.freq == ICAL_NO_RECURRENCE)
            throw IcsSyntaxError(line, "libical cannot expand the RRULE");
        const bool endless = rule.count == 0 && icaltime_is_null_time(rule.until);
        const year_month_day horizon = Horizon(start);
        long long last =
            (sys_days{year{9999} / 12 / 31}.time_since_epoch().count() + 1) * 86400 - 1;
        if (endless)
            last = (sys_days{horizon}.time_since_epoch().count() + 1) * 86400 - 1;
        if (!icaltime_is_null_time(rule.until)) {
            icaltimetype until = rule.until;
            if (icaltime_is_utc(until) && start.zone && !icaltime_is_utc(start))
                until = icaltime_convert_to_zone(until, const_cast<icaltimezone*>(start.zone));
            last = std::min(last, WallSeconds(until) + (until.is_date ? 86399 : 0));
        }
        bool cut = false, full = false;
        auto add = [&](long long at) {
            const long long local = LocalDay(at, start);
            if (firsts.size() >= kMostDates && !firsts.count(local)) {
                full = true;
                return false;
            }
            auto [it, added] = firsts.try_emplace(local, at);
            if (!added)
                it->second = std::min(it->second, at);
            return true;
        };
        const long long from = WallSeconds(start);
        if (const std::optional<DayRule> byDay = DayRule::Of(rule, start)) {
            cut = byDay->Expand(
                from, last, rule.count, daySteps_, start.is_date || !start.zone,
                [&](long long localDay) { return Shift(localDay, start); }, add);
        } else {
            // libical steps the clock of the zone-less DTSTART: a time the zone's clocks skip
            // on one date stays the series' time on the others.
            icaltimetype clock = start;
            clock.zone = nullptr;
            if (!icaltime_is_null_time(rule.until)) {
                rule.until = FromWall(last, rule.until);
                rule.until.zone = nullptr;
            }
            icalrecur_iterator* it = icalrecur_iterator_new(rule, clock);
            if (!it)
                throw IcsSyntaxError(line, "libical cannot expand the RRULE");
            for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
                 t = icalrecur_iterator_next(it)) {
                if (++libicalSteps_ > kLibicalSteps) {
                    cut = true;
                    break;
                }
                if (t.year > 9999 || t.year < 1)
                    break;
                const long long at = WallSeconds(t);
                if (at > last)
                    break;
                if (!add(at))
                    break;
            }
            icalrecur_iterator_free(it);
        }
        if (endless && !cut && !full) {
            std::string note = "\"" + heading + "\" repeats without end: imported up to ";
            AppendIsoDate(note, FromChrono(horizon));
            endless_.push_back(note);
        }
        if (cut)
            cutRules_.Add("line " + std::to_string(line) + " \"" + heading + "\"");
        if (full)
            fullRules_.Add("line " + std::to_string(line) + " \"" + heading + "\"");
    }

    // The occurrence starts of an event, in order, the first of each date: DTSTART, its rules,
    // RDATEs, less EXDATEs.
    std::vector<icaltimetype> Starts(icalcomponent* c, icaltimetype start, const Placed* where,
                                     const std::string& heading) {
        std::map<long long, long long> firsts;  // local date -> first start, series' clock
        const long long from = WallSeconds(start);
        firsts.emplace(LocalDay(from, start), from);
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY))
            Rule(p, start, heading, Line(where, "RRULE"), firsts);
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
            icaltimetype t =
                Time(p, icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time,
                     Line(where, "RDATE"));
            if (start.is_date) {
                t.is_date = 1;
                t.hour = t.minute = t.second = 0;
            } else if (t.is_date) {
                t.is_date = 0;
                t.hour = start.hour;
                t.minute = start.minute;
                t.second = start.second;
                t.zone = start.zone;
            } else if (t.zone != start.zone && start.zone && t.zone) {
                t = icaltime_convert_to_zone(t, const_cast<icaltimezone*>(start.zone));
            }
            const long long at = WallSeconds(t);
            auto [it, added] = firsts.try_emplace(LocalDay(at, start), at);
            if (!added)
                it->second = std::min(it->second, at);
            else if (firsts.size() > kMostDates) {
                firsts.erase(it);
                fullRules_.Add("line " + std::to_string(Line(where, "RDATE")) + " \"" + heading +
                               "\"");
                break;
            }
        }
        // EXDATEs in the zone of DTSTART; a DATE among them takes out that whole day.
        std::unordered_set<long long> exDays, exTimes;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
            icaltimetype x = Time(p, icalproperty_get_exdate(p), Line(where, "EXDATE"));
            if (x.is_date || start.is_date) {
                exDays.insert(FloorDiv(WallSeconds(x), 86400));
                continue;
            }
            if (x.zone && start.zone && x.zone != start.zone)
                x = icaltime_convert_to_zone(x, const_cast<icaltimezone*>(start.zone));
            exTimes.insert(WallSeconds(x));
        }
        std::vector<icaltimetype> out;
        out.reserve(firsts.size());
        for (const auto& [localDay, at] : firsts) {
            if (exDays.count(FloorDiv(at, 86400)) || exTimes.count(at))
                continue;
            out.push_back(FromWall(at, start));
        }
        return out;
    }

    // A record of another calendar, unless the file already gave its date one.
    void Keep(ImportedRecord r, std::int64_t key, const std::string& heading) {
        r.SeriesKey = key;
        const std::optional<CalendarDate> date = StoredDate(r.Record.EventDate);
        const long dateKey = date ? DateKey(*date) : 0;
        if (!fileDates_.insert(dateKey).second) {
            std::string name;
            if (date)
                AppendIsoDate(name, *date);
            shared_.Add(name + " \"" + heading + "\"");
            return;
        }
        if (fileDates_.size() > kMostDates) {
            ++overflow_;
            return;
        }
        foreign_.push_back(std::move(r));
    }

    void Event(icalcomponent* c, const Placed* where) {
        const int line = Line(where, "DTSTART");
        icalproperty* dtstart = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        if (!dtstart)
            throw IcsSyntaxError(line, "an event without DTSTART");
        const icaltimetype start = Time(dtstart, icalproperty_get_dtstart(dtstart), line);
        const EventTexts texts = Texts(c);
        const long long length = Length(c, start, where, texts);
        const bool repeats = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) ||
                             icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
        const std::vector<icaltimetype> starts =
            repeats ? Starts(c, start, where, texts.Heading) : std::vector<icaltimetype>{start};
        // The overrides of this event: by the day they name, and by their moment.
        std::map<long long, Place> byDay, byMoment;
        if (const auto overrides = overrides_.find(Uid(c));
            repeats && overrides != overrides_.end()) {
            for (const Place& o : overrides->second) {
                icalproperty* rid =
                    icalcomponent_get_first_property(o.Component, ICAL_RECURRENCEID_PROPERTY);
                const icaltimetype id =
                    Time(rid, icalproperty_get_recurrenceid(rid), Line(o.Where, "RECURRENCE-ID"));
                // The day as written: an all-day series names its days in no zone.
                byDay.try_emplace(FloorDiv(WallSeconds(id), 86400), o);
                if (!id.is_date)
                    byMoment.try_emplace(UtcOf(id), o);
            }
        }
        const std::int64_t key = starts.size() > 1 ? ++lastKey_ : 0;
        std::size_t longOnes = 0;
        std::string firstLong;
        auto keep = [&](ImportedRecord r, bool goesOn) {
            if (goesOn && longOnes++ == 0) {
                AppendIsoDate(firstLong, *StoredDate(r.Record.EventDate));
                firstLong += " \"" + r.Heading + "\"";
            }
            const std::string heading = r.Heading;
            Keep(std::move(r), key, heading);
        };
        for (const icaltimetype& t : starts) {
            const Place* replaced = nullptr;
            if (!byDay.empty()) {
                const auto moment = t.is_date ? byMoment.end() : byMoment.find(UtcOf(t));
                if (moment != byMoment.end()) {
                    replaced = &moment->second;
                } else if (const auto d = byDay.find(FloorDiv(WallSeconds(t), 86400));
                           d != byDay.end()) {
                    icalproperty* rid = icalcomponent_get_first_property(
                        d->second.Component, ICAL_RECURRENCEID_PROPERTY);
                    if (t.is_date || icalproperty_get_recurrenceid(rid).is_date)
                        replaced = &d->second;
                }
            }
            bool goesOn = false;
            if (replaced) {
                icalcomponent* o = replaced->Component;
                usedOverrides_.insert(o);
                icalproperty* os = icalcomponent_get_first_property(o, ICAL_DTSTART_PROPERTY);
                const int oLine = Line(replaced->Where, "DTSTART");
                if (!os)
                    throw IcsSyntaxError(oLine, "an event without DTSTART");
                const icaltimetype oStart = Time(os, icalproperty_get_dtstart(os), oLine);
                const EventTexts oTexts = Texts(o);
                const long long oLength = Length(o, oStart, replaced->Where, oTexts);
                ImportedRecord r = Occurrence(oTexts, oStart, oLength, oLine, goesOn);
                keep(std::move(r), goesOn);
                continue;
            }
            ImportedRecord r = Occurrence(texts, t, length, line, goesOn);
            keep(std::move(r), goesOn);
        }
        if (longOnes > 0) {
            std::string note = firstLong + ": goes on past its first day; kept on that day only";
            if (longOnes > 1)
                note += " (and " + std::to_string(longOnes - 1) + " more occurrences)";
            notes_.push_back(note);
        }
    }

    void FinalNotes() {
        for (std::string& n : endless_)
            notes_.push_back(std::move(n));
        if (backwards_.Count > 0)
            notes_.push_back(std::to_string(backwards_.Count) + " events end before they start (" +
                             backwards_.Listed() + "): kept with their start time only");
        if (cutRules_.Count > 0)
            notes_.push_back("rules that take too long to expand were cut short (" +
                             cutRules_.Listed() + ")");
        if (fullRules_.Count > 0)
            notes_.push_back("events with more dates than the store can hold (" +
                             std::to_string(kMostDates) + ") were cut short (" +
                             fullRules_.Listed() + ")");
        if (shared_.Count > 0)
            notes_.push_back(std::to_string(shared_.Count) +
                             " occurrences fall on a date an earlier event of the file has (" +
                             shared_.Listed() +
                             "); the store keeps one appointment a date, the first");
        if (overflow_ > 0)
            notes_.push_back(std::to_string(overflow_) +
                             " occurrences were left out: the store holds at most " +
                             std::to_string(kMostDates) + " appointments");
        if (offsetAlarms_ > 0)
            notes_.push_back(std::to_string(offsetAlarms_) +
                             " events have reminders before or after their start: Brindle "
                             "reminds at the start, so their offsets were not kept");
    }

    const ScramblingKeys& keys_;
    year_month_day today_;
    const Placed* calendar_ = nullptr;
    std::map<std::string, Zone> zones_;
    std::vector<Component> components_;
    std::optional<SettingsRecord> settings_;
    std::vector<std::pair<long, ImportedRecord>> own_;
    std::vector<ImportedRecord> foreign_;
    std::vector<std::string> notes_, refused_, endless_;
    std::map<std::string, std::vector<Place>> overrides_;
    std::set<icalcomponent*> usedOverrides_;
    std::map<icalcomponent*, const Placed*> places_;
    std::unordered_set<long> fileDates_;
    Tally backwards_, cutRules_, fullRules_, shared_;
    std::size_t overflow_ = 0, offsetAlarms_ = 0, libicalSteps_ = 0;
    long long daySteps_ = kDaySteps;
    std::int64_t lastKey_ = 0;
};

}  // namespace

ImportedCalendar ReadICalendar(std::string_view text, const ScramblingKeys& keys,
                               year_month_day today) {
    return Reader(keys, today).Run(text);
}

}  // namespace brindle::agenda
