/*
 * Builds a time zone from a TZif file or a POSIX TZ text, and writes it out as an iCalendar
 * VTIMEZONE covering a span of years. A zone holds a list of types (offset east of UTC in seconds,
 * name, daylight flag). It also holds transitions (a UTC time and a type index), with type 0 in
 * force before the first transition. An optional yearly rule, taken from a POSIX text or a TZif
 * footer, covers time after the listed transitions. Local chooses the sources from TZ or the
 * system files and falls back to UTC. AppendVTimezone writes the listed changes within the span
 * one by one and hands the rest to RRULE observances.
 */
#include "agenda/SystemZone.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "agenda/TextForms.h"

namespace brindle::agenda {

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

constexpr const char* kZoneFolder = "/usr/share/zoneinfo/";
// FromTzif drops transitions earlier than this instant.
constexpr std::int64_t kYearOne = -62135596800;  // 0001-01-01T00:00:00Z

// Gives nullopt when the file cannot be opened, or when reading fails for any reason other than
// reaching its end.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return std::nullopt;
    return bytes;
}

// Big-endian integers of a TZif file.
std::int64_t BigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < size; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    if (size == 4)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return static_cast<std::int64_t>(v);
}

// Reads a POSIX TZ text piece by piece.
struct PosixReader {
    std::string_view text;
    std::size_t at = 0;

    bool Done() const { return at >= text.size(); }
    bool Take(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // The angle form returns the text between the brackets, "<+03>-3" giving "+03". Otherwise at
    // least three letters are required, "EST5" giving "EST".
    std::optional<std::string> Name() {
        const std::size_t start = at;
        if (Take('<')) {
            const std::size_t end = text.find('>', at);
            if (end == std::string_view::npos)
                return std::nullopt;
            at = end + 1;
            return std::string(text.substr(start + 1, end - start - 1));
        }
        while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])))
            ++at;
        if (at - start < 3)
            return std::nullopt;
        return std::string(text.substr(start, at - start));
    }
    // Reads at most four digits: "12345" yields 1234 and leaves the "5" for the caller.
    std::optional<int> Number() {
        const std::size_t start = at;
        int v = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) &&
               at - start < 4)
            v = v * 10 + (text[at++] - '0');
        if (at == start)
            return std::nullopt;
        return v;
    }
    // [+-]hh[:mm[:ss]] in seconds.
    std::optional<int> Clock() {
        // A leading '+' is consumed and counts as positive, and so does no sign at all. For
        // example, "-5:30" gives -19800 and "2" gives 7200.
        const int sign = Take('-') ? -1 : (Take('+'), 1);
        const std::optional<int> h = Number();
        if (!h)
            return std::nullopt;
        int seconds = *h * 3600;
        for (int unit : {60, 1}) {
            if (!Take(':'))
                break;
            const std::optional<int> n = Number();
            if (!n)
                return std::nullopt;
            seconds += *n * unit;
        }
        return sign * seconds;
    }
};

// Writes the sign, then hours and minutes, and seconds only when there are any: -18000 writes '-',
// 5 hours and 0 minutes, while 3661 adds a seconds field of 1.
void AppendOffset(std::string& out, int offset) {
    out += offset < 0 ? '-' : '+';
    const int a = offset < 0 ? -offset : offset;
    AppendPadded(out, a / 3600, 2);
    AppendPadded(out, a / 60 % 60, 2);
    if (a % 60 != 0)
        AppendPadded(out, a % 60, 2);
}

// `seconds` is a local wall-clock time counted like UTC. floor keeps times before the epoch on the
// right day, and `rest` is the time of day in the form YYYYMMDDTHHMMSS, with no zone mark.
void AppendLocal(std::string& out, std::int64_t seconds) {
    const sys_days day = floor<days>(sys_seconds{std::chrono::seconds{seconds}});
    const year_month_day d{day};
    const std::int64_t rest = seconds - sys_seconds{day}.time_since_epoch().count();
    AppendPadded(out, static_cast<int>(d.year()), 4);
    AppendPadded(out, static_cast<unsigned>(d.month()), 2);
    AppendPadded(out, static_cast<unsigned>(d.day()), 2);
    out += 'T';
    AppendPadded(out, rest / 3600, 2);
    AppendPadded(out, rest / 60 % 60, 2);
    AppendPadded(out, rest % 60, 2);
}

// Seconds from the epoch to midnight UTC on 1 January of `y`.
std::int64_t YearStart(int y) {
    return sys_seconds{sys_days{year{y} / 1 / 1}}.time_since_epoch().count();
}

}  // namespace

// POSIX offsets count west of UTC, so they are negated: "EST5" gives an offset of -18000. A text
// with no daylight part yields one type and no rule. Daylight defaults to one hour ahead of
// standard. With no comma part, the rule defaults to month 3 week 2 and month 11 week 1, both on
// weekday 0.
std::optional<SystemZone> SystemZone::FromPosix(std::string id, std::string_view text) {
    PosixReader r{text};
    SystemZone z;
    z.id_ = std::move(id);
    Type standard;
    const std::optional<std::string> stdName = r.Name();
    const std::optional<int> stdOffset = stdName ? r.Clock() : std::nullopt;
    if (!stdOffset)
        return std::nullopt;
    standard.Name = *stdName;
    standard.Offset = -*stdOffset;
    z.types_.push_back(standard);
    if (r.Done())
        return z;
    Type daylight;
    const std::optional<std::string> dstName = r.Name();
    if (!dstName)
        return std::nullopt;
    daylight.Name = *dstName;
    daylight.Dst = true;
    daylight.Offset = standard.Offset + 3600;
    // An explicit daylight offset may follow the name only when the next character is not a comma.
    if (!r.Done() && r.text[r.at] != ',') {
        const std::optional<int> offset = r.Clock();
        if (!offset)
            return std::nullopt;
        daylight.Offset = -*offset;
    }
    Rule rule{standard, daylight, {3, 2, 0}, {11, 1, 0}};
    if (r.Take(',')) {
        for (RuleDay* day : {&rule.Start, &rule.End}) {
            if (day == &rule.End && !r.Take(','))
                return std::nullopt;
            if (!r.Take('M'))
                return std::nullopt;  // only the month-week-day form is kept
            const int m = r.Number().value_or(-1);
            const int w = r.Take('.') ? r.Number().value_or(-1) : -1;
            const int d = r.Take('.') ? r.Number().value_or(-1) : -1;
            // Week 5 stands for the last such weekday of the month, and days run 0 to 6, with 0
            // written as SU below. The change time defaults to 7200 seconds after local midnight.
            if (m < 1 || m > 12 || w < 1 || w > 5 || d < 0 || d > 6)
                return std::nullopt;
            *day = {m, w, d, 7200};
            // The time may be negative or reach past a day; AppendVTimezone writes such changes
            // year by year.
            if (r.Take('/')) {
                const std::optional<int> time = r.Clock();
                if (!time)
                    return std::nullopt;
                day->Time = *time;
            }
        }
    }
    // Any text left over rejects the whole zone.
    if (!r.Done())
        return std::nullopt;
    z.types_.push_back(daylight);
    z.rule_ = rule;
    return z;
}

// A TZif file starts with a 44-byte header whose six 32-bit counts begin at byte 20. Files of
// version 2 or later repeat the data with 8-byte times after the first block, and only that second
// block is read.
std::optional<SystemZone> SystemZone::FromTzif(std::string id, std::string_view bytes) {
    auto counts = [&](std::size_t at, std::size_t(&c)[6]) {
        if (bytes.size() < at + 44 || bytes.substr(at, 4) != "TZif")
            return false;
        for (std::size_t i = 0; i < 6; ++i)
            c[i] = static_cast<std::size_t>(BigEndian(bytes, at + 20 + 4 * i, 4)) & 0xFFFFFFFF;
        return true;
    };
    std::size_t c[6];  // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
    if (!counts(0, c))
        return std::nullopt;
    std::size_t at = 44;
    std::size_t timeSize = 4;
    // Byte 4 is the version. Version 1 has 0 there, so only digits 2 and up lead to the 64-bit
    // block.
    if (bytes[4] >= '2') {
        // Skips the first block: each transition takes 4+1 bytes, each type 6, each name character
        // 1, each leap record 4+4, and each indicator 1.
        at += c[3] * 5 + c[4] * 6 + c[5] + c[2] * 8 + c[1] + c[0];
        if (!counts(at, c))
            return std::nullopt;
        at += 44;
        timeSize = 8;
    }
    const std::size_t need =
        c[3] * (timeSize + 1) + c[4] * 6 + c[5] + c[2] * (timeSize + 4) + c[1] + c[0];
    // Refuses a zone with no types, or a file too short for every record the counts announce.
    if (c[4] == 0 || bytes.size() < at + need)
        return std::nullopt;
    SystemZone z;
    z.id_ = std::move(id);
    const std::size_t times = at, indexes = times + c[3] * timeSize, types = indexes + c[3];
    const std::size_t names = types + c[4] * 6;
    for (std::size_t i = 0; i < c[4]; ++i) {
        const std::size_t t = types + i * 6;
        Type type;
        type.Offset = static_cast<int>(BigEndian(bytes, t, 4));
        type.Dst = bytes[t + 4] != 0;
        const std::size_t name = static_cast<unsigned char>(bytes[t + 5]);
        // A name index past the name bytes leaves the name empty. Otherwise the name runs up to a
        // NUL or the end of the name bytes.
        if (name < c[5]) {
            const std::string_view all = bytes.substr(names + name, c[5] - name);
            type.Name = std::string(all.substr(0, all.find('\0')));
        }
        z.types_.push_back(type);
    }
    for (std::size_t i = 0; i < c[3]; ++i) {
        const std::int64_t when = BigEndian(bytes, times + i * timeSize, timeSize);
        const std::size_t type = static_cast<unsigned char>(bytes[indexes + i]);
        if (type >= z.types_.size())
            return std::nullopt;
        // A change to the same offset, name and kind (a file's end-of-32-bit-time mark) changes
        // nothing.
        const Type& before =
            z.transitions_.empty() ? z.types_.front() : z.types_[z.transitions_.back().Type];
        const Type& after = z.types_[type];
        const bool same =
            before.Offset == after.Offset && before.Dst == after.Dst && before.Name == after.Name;
        if (when >= kYearOne && !same)
            z.transitions_.push_back({when, type});
    }
    if (timeSize == 8) {
        // The footer: the rule after the last transition.
        std::string_view footer = bytes.substr(at + need);
        if (footer.size() >= 2 && footer.front() == '\n') {
            footer = footer.substr(1, footer.find('\n', 1) - 1);
            // Only the footer's rule is kept; its types come along inside the rule, and `types_`
            // stays as the file gave it.
            if (std::optional<SystemZone> posix = FromPosix(z.id_, footer); posix && posix->rule_)
                z.rule_ = posix->rule_;
        }
    }
    return z;
}

// With TZ set, a leading ':' is dropped and an empty value means UTC. A name is read as a file
// (absolute, or under the zone folder), then as a POSIX text, then UTC is used. Without TZ,
// /etc/localtime gives the data and its link target or /etc/timezone gives the id, with "Local" as
// the id when neither does.
SystemZone SystemZone::Local() {
    // "UTC0" always parses, so the dereference cannot fail.
    auto utc = [] { return *FromPosix("UTC", "UTC0"); };
    const char* tz = std::getenv("TZ");
    if (tz) {
        std::string name = tz;
        if (!name.empty() && name[0] == ':')
            name.erase(0, 1);
        if (name.empty())
            return utc();
        const fs::path file = name[0] == '/' ? fs::path(name) : fs::path(kZoneFolder) / name;
        if (const std::optional<std::string> bytes = ReadFile(file)) {
            const std::size_t in = name.find("zoneinfo/");
            // The id is whatever follows "zoneinfo/" in the name, or the whole name.
            std::string id = in == std::string::npos ? name : name.substr(in + 9);
            if (std::optional<SystemZone> z = FromTzif(std::move(id), *bytes))
                return *z;
        }
        if (std::optional<SystemZone> z = FromPosix(name, name))
            return *z;
        return utc();
    }
    std::error_code ec;
    const fs::path link = fs::read_symlink("/etc/localtime", ec);
    std::string id;
    if (!ec && link.string().find("zoneinfo/") != std::string::npos)
        id = link.string().substr(link.string().find("zoneinfo/") + 9);
    if (id.empty()) {
        if (const std::optional<std::string> named = ReadFile("/etc/timezone"))
            id = named->substr(0, named->find('\n'));
    }
    const std::optional<std::string> bytes = ReadFile("/etc/localtime");
    if (!bytes)
        return utc();
    if (std::optional<SystemZone> z = FromTzif(id.empty() ? "Local" : id, *bytes))
        return *z;
    return utc();
}

// iCalendar parameter values holding ',', ';' or ':' must be quoted, and a quoted value may not
// hold a double quote, so any double quotes are dropped: "A:B" becomes "\"A:B\"".
std::string SystemZone::IdParameter() const {
    if (id_.find_first_of(",;:\"") == std::string::npos)
        return id_;
    std::string quoted = "\"";
    for (const char c : id_) {
        if (c != '"')
            quoted += c;
    }
    return quoted + "\"";
}

// Transition i counts as the rule's work only if three things hold. Its type must match the rule's
// type of that kind in offset and name. The offset before it must match the rule's other type. And
// it must fall exactly when the rule changes in that local year. Transition 0 never counts,
// because it has no listed predecessor.
bool SystemZone::FollowsRule(std::size_t i) const {
    if (!rule_ || i == 0)
        return false;
    const Rule& r = *rule_;
    const Type& to = types_[transitions_[i].Type];
    const int before = types_[transitions_[i - 1].Type].Offset;
    const Type& ruleTo = to.Dst ? r.Daylight : r.Standard;
    const int ruleBefore = to.Dst ? r.Standard.Offset : r.Daylight.Offset;
    if (to.Offset != ruleTo.Offset || to.Name != ruleTo.Name || before != ruleBefore)
        return false;
    // The year is taken in local time before the change, so a change near New Year is checked
    // against the year the rule means.
    const std::int64_t local = transitions_[i].At + before;
    const int y = static_cast<int>(
        year_month_day{floor<days>(sys_seconds{std::chrono::seconds{local}})}.year());
    return RuleChange(y, to.Dst ? r.Start : r.End, before) == transitions_[i].At;
}

// Finds the nth, or the last, weekday of the month, adds the local time of day, then subtracts the
// offset in force to get UTC. For a rule of month 3, week 2, weekday 0 at 7200 in 2024 with offset
// -18000, the day is 10 March, and the change comes at 00:00 + 7200 + 18000 seconds, which is
// 07:00 UTC.
std::int64_t SystemZone::RuleChange(int y, const RuleDay& d, int offsetBefore) const {
    const year_month ym = year{y} / month{unsigned(d.Month)};
    const weekday wd{unsigned(d.Weekday)};
    const sys_days day =
        d.Week == 5 ? sys_days{ym / wd[last]} : sys_days{ym / wd[unsigned(d.Week)]};
    return sys_seconds{day}.time_since_epoch().count() + d.Time - offsetBefore;
}

void SystemZone::AppendVTimezone(std::string& out, int fromYear, int toYear) const {
    // Two days of margin on each side keep changes near the span's edges when local time and UTC
    // fall in different years.
    const std::int64_t lo = YearStart(fromYear) - 2 * 86400;
    const std::int64_t hi = YearStart(toYear + 1) + 2 * 86400;
    auto observance = [&](const Type& to, int fromOffset, std::int64_t at, const char* rrule) {
        const char* kind = to.Dst ? "DAYLIGHT" : "STANDARD";
        out += "BEGIN:";
        out += kind;
        out += "\r\nDTSTART:";
        AppendLocal(out, at + fromOffset);
        out += "\r\nTZOFFSETFROM:";
        AppendOffset(out, fromOffset);
        out += "\r\nTZOFFSETTO:";
        AppendOffset(out, to.Offset);
        if (!to.Name.empty()) {
            out += "\r\nTZNAME:";
            out += to.Name;
        }
        if (rrule) {
            out += "\r\nRRULE:";
            out += rrule;
        }
        out += "\r\nEND:";
        out += kind;
        out += "\r\n";
    };
    out += "BEGIN:VTIMEZONE\r\nTZID:";
    out += id_;
    out += "\r\n";
    // The changes listed that the yearly rule also gives go out as the rule.
    std::size_t listed = transitions_.size();
    while (listed > 0 && FollowsRule(listed - 1))
        --listed;
    // The change in force when the span begins, and every change in it.
    std::size_t first = 0;
    while (first < listed && transitions_[first].At < lo)
        ++first;
    // When no listed change precedes the span, the initial type gets an observance from local
    // midnight on 1 January of the year before `fromYear` (never before year 1). The subtraction
    // undoes the offset that the observance adds back when it writes the start.
    if (first == 0 && (listed > 0 || transitions_.empty() || transitions_[0].At > lo)) {
        const Type& initial = types_.front();
        observance(initial, initial.Offset, YearStart(std::max(fromYear - 1, 1)) - initial.Offset,
                   nullptr);
    }
    // Starts one change early, so the change in force at `lo` is included, and stops after `hi`.
    for (std::size_t i = first == 0 ? 0 : first - 1; i < listed && transitions_[i].At <= hi; ++i) {
        const int before = i == 0 ? types_.front().Offset : types_[transitions_[i - 1].Type].Offset;
        observance(types_[transitions_[i].Type], before, transitions_[i].At, nullptr);
    }
    if (!rule_) {
        out += "END:VTIMEZONE\r\n";
        return;
    }
    // The rule from the first change it gives, or the first year after the last change listed.
    auto yearOf = [](std::int64_t at) {
        return static_cast<int>(
            year_month_day{floor<days>(sys_seconds{std::chrono::seconds{at}})}.year());
    };
    // The rule starts at the first change it reproduces. With no changes at all, it starts the
    // year before `fromYear`; otherwise it starts the year after the last listed change.
    const int ruleYear = listed < transitions_.size() ? yearOf(transitions_[listed].At)
                         : transitions_.empty()       ? fromYear - 1
                                                      : yearOf(transitions_.back().At) + 1;
    const Rule& r = *rule_;
    for (const bool daylight : {true, false}) {
        const RuleDay& d = daylight ? r.Start : r.End;
        const Type& to = daylight ? r.Daylight : r.Standard;
        const int before = daylight ? r.Standard.Offset : r.Daylight.Offset;
        // A change time outside one day cannot be expressed by a yearly rule, so each year's
        // change is written from the rule's start year, or `fromYear` - 1, through `toYear` + 1.
        if (d.Time < 0 || d.Time >= 86400) {
            // No yearly rule keeps such a day: each change on its own.
            for (int y = std::max(ruleYear, fromYear - 1); y <= toYear + 1; ++y)
                observance(to, before, RuleChange(y, d, before), nullptr);
            continue;
        }
        const std::int64_t at = RuleChange(ruleYear, d, before);
        // A rule whose first change comes after the span adds nothing to it.
        if (at > hi)
            continue;
        static const char* const kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
        // Month 3, week 2, weekday 0 gives "FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", and week 5 gives
        // "-1SU".
        std::string rrule = "FREQ=YEARLY;BYMONTH=" + std::to_string(d.Month) +
                            ";BYDAY=" + (d.Week == 5 ? std::string("-1") : std::to_string(d.Week)) +
                            kDays[d.Weekday];
        observance(to, before, at, rrule.c_str());
    }
    out += "END:VTIMEZONE\r\n";
}

}  // namespace brindle::agenda
