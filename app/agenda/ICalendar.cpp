#include "agenda/ICalendar.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <unordered_map>

#include "agenda/Agenda.h"
#include "agenda/TextForms.h"
#include "store/AppointmentRecord.h"

namespace brindle::agenda {

using namespace std::chrono;

bool AppendIcsText(std::string& out, std::string_view text) {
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
            case '\r':
                // CR LF and a lone CR are one line break; it reads back as LF.
                if (i < text.size() && text[i] == '\n')
                    ++i;
                out += "\\n";
                exact = false;
                break;
            case '\t':
                out += '\t';
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    exact = false;  // iCalendar text holds no control characters
                else
                    out += static_cast<char>(c);
        }
    }
    return exact;
}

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

namespace {

void AppendDate(std::string& out, year_month_day d) {
    AppendPadded(out, static_cast<int>(d.year()), 4);
    AppendPadded(out, static_cast<unsigned>(d.month()), 2);
    AppendPadded(out, static_cast<unsigned>(d.day()), 2);
}

void AppendTime(std::string& out, int seconds) {
    out += 'T';
    AppendPadded(out, seconds / 3600, 2);
    AppendPadded(out, seconds / 60 % 60, 2);
    AppendPadded(out, seconds % 60, 2);
}

// The day of the world's calendar: 29 February of a year the calendar gives one where the rest
// of the world has none is 1 March.
year_month_day RealDay(const CalendarDate& d) {
    return year_month_day{sys_days{year{d.Year} / month{unsigned(d.Month)} / 1} + days{d.Day - 1}};
}

std::string FloatText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

class Writer {
  public:
    Writer(const AgendaStore& store, const ScramblingKeys& keys, Output& out)
        : store_(store), keys_(keys), out_(out) {}

    void Run() {
        Line("BEGIN:VCALENDAR");
        Line("VERSION:2.0");
        Line("PRODID:-//Brindle//brindle-agenda//EN");
        Line("CALSCALE:GREGORIAN");
        Text("X-WR-CALNAME", "Brindle");
        const SettingsRecord& s = store_.Settings;
        Text("X-BRINDLE-SIZE-LETTER", s.SizeLetter);
        Number("X-BRINDLE-APPOINTMENT-COUNT", s.AppointmentCount);
        Number("X-BRINDLE-LAST-SERIES", s.LastSeriesNumber);
        Number("X-BRINDLE-AUTO-RETURN", s.AutoReturn);
        Number("X-BRINDLE-SNOOZE-MINUTES", s.SnoozeMinutes);
        stamp_ = Stamp();
        for (std::size_t i = 0; i < store_.Count; ++i)
            Record(i);
        Line("END:VCALENDAR");
    }

  private:
    void Line(std::string_view line) {
        AppendFoldedLine(out_.Buffer(), line);
        out_.Written();
    }
    // A TEXT property; tells whether it carries the text exactly.
    bool Text(std::string_view name, std::string_view text) {
        line_.assign(name);
        line_ += ':';
        const bool exact = AppendIcsText(line_, text);
        Line(line_);
        return exact;
    }
    void Number(std::string_view name, long long value) {
        line_.assign(name);
        line_ += ':';
        AppendNumber(line_, value);
        Line(line_);
    }

    std::string Stamp() const {
        const std::time_t t = static_cast<std::time_t>(store_.ChangedAt);
        std::tm utc{};
        gmtime_r(&t, &utc);
        char buf[32];
        std::strftime(buf, sizeof buf, "DTSTAMP:%Y%m%dT%H%M%SZ", &utc);
        return buf;
    }

    std::string Uid(std::size_t i, std::string_view date, const std::optional<CalendarDate>& d) {
        std::string uid = "UID:brindle-";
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

    // A scrambled text, readable, and in its stored form when the readable one is not exact.
    void Scrambled(std::string_view name, std::string_view storedName, std::string_view key,
                   std::string_view stored) {
        const std::string plain = DecodeText(key, stored);
        if (plain.empty() && stored.empty())
            return;
        if (!Text(name, plain) || EncodeText(key, plain) != stored)
            Text(storedName, stored);
    }

    void Alarm(const char* kind, const std::string& heading) {
        Line("BEGIN:VALARM");
        Line("ACTION:DISPLAY");
        Line("TRIGGER;RELATED=START:PT0S");
        Text("DESCRIPTION", heading.empty() ? std::string_view("Appointment") : heading);
        line_ = "X-BRINDLE-REMINDER:";
        line_ += kind;
        Line(line_);
        Line("END:VALARM");
    }

    void When(const AppointmentRecord& r, const CalendarDate& date) {
        const year_month_day day = RealDay(date);
        const std::optional<int> start = TimeOfDay(r.StartTime);
        if (r.AllDay != 0 || !start) {
            line_ = "DTSTART;VALUE=DATE:";
            AppendDate(line_, day);
            Line(line_);
            line_ = "DTEND;VALUE=DATE:";
            AppendDate(line_, year_month_day{sys_days{day} + days{1}});
            Line(line_);
            return;
        }
        line_ = "DTSTART:";
        AppendDate(line_, day);
        AppendTime(line_, *start);
        Line(line_);
        const std::optional<int> end = TimeOfDay(r.EndTime);
        if (end && *end > *start) {
            line_ = "DTEND:";
            AppendDate(line_, day);
            AppendTime(line_, *end);
            Line(line_);
        }
    }

    void Record(std::size_t i) {
        const AppointmentRecord r = store_.Records.Get(i);
        const std::optional<CalendarDate> date = StoredDate(r.EventDate);
        const bool mainVideo = r.EventDate == kMainVideoDate;
        const char* component = date ? "VEVENT" : "VJOURNAL";
        line_ = "BEGIN:";
        line_ += component;
        Line(line_);
        Line(Uid(i, r.EventDate, date));
        Line(stamp_);
        if (date)
            When(r, *date);
        Scrambled("SUMMARY", "X-BRINDLE-HEADING-STORED", keys_.TextKey, r.Heading);
        Scrambled("DESCRIPTION", "X-BRINDLE-BODY-STORED", keys_.TextKey, r.Body);
        if (date && r.Cancelled != 0)
            Line("STATUS:CANCELLED");
        if (mainVideo) {
            Line("X-BRINDLE-KIND:MAIN-VIDEO");
            Text("COMMENT", "Brindle's main video record; its description is the ToDo list");
        } else if (!date) {
            Line("X-BRINDLE-KIND:UNDATED");
            Text("COMMENT", "Brindle record whose stored date names no day");
        }
        Number("X-BRINDLE-INDEX", static_cast<long long>(i));
        Text("X-BRINDLE-EVENT-DATE", r.EventDate);
        Text("X-BRINDLE-START-TIME", r.StartTime);
        Text("X-BRINDLE-END-TIME", r.EndTime);
        Number("X-BRINDLE-ALL-DAY", r.AllDay);
        Scrambled("X-BRINDLE-VIDEO-FILE", "X-BRINDLE-VIDEO-FILE-STORED", keys_.PathKey,
                  r.VideoFile);
        line_ = "X-BRINDLE-CLIP-START:" + FloatText(r.ClipStart);
        Line(line_);
        line_ = "X-BRINDLE-CLIP-END:" + FloatText(r.ClipEnd);
        Line(line_);
        Number("X-BRINDLE-FULL-SCREEN", r.FullScreen);
        Number("X-BRINDLE-VIDEO-ASPECT", r.VideoAspect);
        Number("X-BRINDLE-LOOP-VIDEO", r.LoopVideo);
        Number("X-BRINDLE-VIDEO-REMINDER", r.VideoReminder);
        Number("X-BRINDLE-MEMO-REMINDER", r.MemoReminder);
        Number("X-BRINDLE-CANCELLED", r.Cancelled);
        Number("X-BRINDLE-SERIES", r.SeriesNumber);
        if (date) {
            const std::string heading = DecodeText(keys_.TextKey, r.Heading);
            if (r.VideoReminder != 0)
                Alarm("VIDEO", heading);
            if (r.MemoReminder != 0)
                Alarm("MEMO", heading);
        }
        line_ = "END:";
        line_ += component;
        Line(line_);
    }

    const AgendaStore& store_;
    const ScramblingKeys& keys_;
    Output& out_;
    std::string line_;
    std::string stamp_;
    std::unordered_map<std::string, int> seen_;
};

}  // namespace

void WriteICalendar(const AgendaStore& store, const ScramblingKeys& keys, Output& out) {
    Writer(store, keys, out).Run();
}

}  // namespace brindle::agenda
