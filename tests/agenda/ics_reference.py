#!/usr/bin/python3
"""Lists the appointments a calendar file gives, the way `brindle-agenda list` shows a store, as
an independent reference: python-icalendar reads the file and recurring-ical-events expands
it; times are shown in the zone of the TZ environment variable.

usage: ics_reference.py FILE.ics FROM TO      (FROM, TO: YYYY-MM-DD, TO excluded)

One line an appointment: "YYYY-MM-DD  HH:MM-HH:MM  SUMMARY" or "YYYY-MM-DD  all day  SUMMARY",
in date order. An appointment is kept on its first day (it ends there at 23:59 when it goes on);
a date is listed once, for the event the file gives first.
"""
import datetime as dt
import sys

import icalendar
import recurring_ical_events


def clock(t):
    text = f"{t.hour:02d}:{t.minute:02d}"
    return text + (f":{t.second:02d}" if t.second else "")


def local(t):
    return t.astimezone() if t.tzinfo is not None else t


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    calendars = icalendar.Calendar.from_ical(raw, multiple=True)
    merged = icalendar.Calendar()
    for cal in calendars:
        for sub in cal.subcomponents:
            merged.add_component(sub)
    start = dt.date.fromisoformat(sys.argv[2])
    end = dt.date.fromisoformat(sys.argv[3])
    order = {}
    for n, sub in enumerate(merged.walk("VEVENT")):
        order.setdefault(str(sub.get("UID")), n)
    found = {}
    for e in recurring_ical_events.of(merged).between(start, end):
        begin = e.decoded("DTSTART")
        finish = e.decoded("DTEND") if "DTEND" in e else None
        summary = str(e.get("SUMMARY", ""))
        if not isinstance(begin, dt.datetime):
            day, shown = begin, "all day"
        else:
            begin = local(begin)
            finish = local(finish) if finish is not None else begin
            day = begin.date()
            if finish.date() == day:
                shown = f"{clock(begin)}-{clock(finish)}"
            else:
                shown = f"{clock(begin)}-23:59"
        rank = (order.get(str(e.get("UID")), 0), begin if isinstance(begin, dt.datetime)
                else dt.datetime(begin.year, begin.month, begin.day))
        line = f"{day.isoformat()}  {shown}  {summary}"
        if day not in found or rank < found[day][0]:
            found[day] = (rank, line)
    for day in sorted(found):
        print(found[day][1])


if __name__ == "__main__":
    main()
