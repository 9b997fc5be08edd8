#!/usr/bin/python3
"""Writes a calendar as another program would, with the icalendar package: a daily meeting three
times (RRULE COUNT=3, one day excluded and one added), an all-day event, a call at 09:00 in
Berlin, a trip of three days, a timed event with a reminder, and a weekly class with one week
left out, one day added and one occurrence moved.

usage: foreign_calendar.py OUT.ics
"""
import datetime as dt
import sys

import icalendar
import pytz


def event(cal, uid, summary, start, end=None, **extra):
    e = icalendar.Event()
    e.add("uid", uid)
    e.add("dtstamp", dt.datetime(2025, 1, 1, tzinfo=pytz.utc))
    e.add("summary", summary)
    e.add("dtstart", start)
    if end is not None:
        e.add("dtend", end)
    for name, value in extra.items():
        e.add(name.replace("_", "-"), value)
    cal.add_component(e)
    return e


def main():
    cal = icalendar.Calendar()
    cal.add("prodid", "-//Another calendar//EN")
    cal.add("version", "2.0")
    berlin = pytz.timezone("Europe/Berlin")
    event(cal, "standup@elsewhere", "Stand-up", dt.datetime(2025, 3, 3, 9, 30),
          dt.datetime(2025, 3, 3, 9, 45), rrule={"freq": "daily", "count": 3},
          description="Daily; three times")
    event(cal, "holiday@elsewhere", "Holiday", dt.date(2025, 3, 8), dt.date(2025, 3, 9))
    event(cal, "berlin@elsewhere", "Call with Berlin", berlin.localize(dt.datetime(2025, 3, 11, 9)),
          berlin.localize(dt.datetime(2025, 3, 11, 10)))
    event(cal, "trip@elsewhere", "Trip", dt.date(2025, 3, 20), dt.date(2025, 3, 23))
    e = event(cal, "dentist@elsewhere", "Dentist", dt.datetime(2025, 3, 25, 14, 0, tzinfo=pytz.utc),
              dt.datetime(2025, 3, 25, 14, 30, tzinfo=pytz.utc))
    alarm = icalendar.Alarm()
    alarm.add("action", "DISPLAY")
    alarm.add("trigger", dt.timedelta(minutes=-10))
    alarm.add("description", "Dentist")
    e.add_component(alarm)
    event(cal, "yoga@elsewhere", "Yoga", dt.datetime(2025, 4, 1, 18), dt.datetime(2025, 4, 1, 19),
          rrule={"freq": "weekly", "count": 4}, exdate=dt.datetime(2025, 4, 8, 18),
          rdate=dt.datetime(2025, 4, 10, 18))
    event(cal, "yoga@elsewhere", "Yoga (late)", dt.datetime(2025, 4, 15, 19),
          dt.datetime(2025, 4, 15, 20), recurrence_id=dt.datetime(2025, 4, 15, 18))
    with open(sys.argv[1], "wb") as f:
        f.write(cal.to_ical())


if __name__ == "__main__":
    main()
