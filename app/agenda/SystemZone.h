#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle::agenda {

// A time zone as the system keeps it (a compiled tzdata file, or a POSIX TZ text): its offsets
// from UTC through history and the rule that goes on after the last change it lists. The export
// names it with TZID and describes it in a VTIMEZONE, so that a reader anywhere finds the
// moment the system gives a stored wall time.
class SystemZone {
  public:
    struct Type {
        int Offset = 0;  // seconds east of UTC
        bool Dst = false;
        std::string Name;  // the abbreviation (CET, EDT, +0530)
    };

    // The zone the system's local time follows: TZ (a zone name, a file, or a POSIX rule) or
    // else /etc/localtime, named as tzdata names it; UTC when there is none.
    static SystemZone Local();
    // A zone from the bytes of a compiled tzdata file ("TZif"); none when they are no such file.
    static std::optional<SystemZone> FromTzif(std::string id, std::string_view bytes);
    // A zone from a POSIX TZ text ("CET-1CEST,M3.5.0,M10.5.0/3"); none when it is no such text.
    static std::optional<SystemZone> FromPosix(std::string id, std::string_view text);

    // The TZID: the zone's tzdata name, or the text that gave it.
    const std::string& Id() const { return id_; }
    // The TZID as a parameter value: quoted when it holds a character a bare one cannot.
    std::string IdParameter() const;

    // The VTIMEZONE for wall times of the years `fromYear` to `toYear`: every change of offset in
    // that span (and the one in force when it begins) as an observance of its own, but for those
    // the zone's yearly rule gives from some year on: that rule as two observances with an RRULE.
    void AppendVTimezone(std::string& out, int fromYear, int toYear) const;

  private:
    struct Transition {
        std::int64_t At = 0;  // UTC seconds
        std::size_t Type = 0;
    };
    // A POSIX rule's day: the week-th (5: last) weekday of a month, at a time of that day.
    struct RuleDay {
        int Month = 0, Week = 0, Weekday = 0;
        int Time = 7200;  // seconds, in the local time before the change
    };
    struct Rule {
        Type Standard, Daylight;
        RuleDay Start, End;  // of daylight saving time
    };

    std::int64_t RuleChange(int year, const RuleDay& day, int offsetBefore) const;
    // Whether transition i is one the rule gives (the rule then stands for it).
    bool FollowsRule(std::size_t i) const;

    std::string id_;
    std::vector<Type> types_;  // types_[0] is in force before the first transition
    std::vector<Transition> transitions_;
    std::optional<Rule> rule_;  // after the last transition
};

}  // namespace brindle::agenda
