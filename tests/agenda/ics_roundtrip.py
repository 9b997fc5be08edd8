#!/usr/bin/python3
"""Reads brindle-agenda's iCalendar export with the icalendar package and compares it with the
store it came from, field by field.

usage: ics_roundtrip.py EXPORT.ics EXPECTED.json
EXPECTED.json: {"settings": {...}, "records": [{field: value, ...}, ...]} as the test wrote the
store (texts plain, and in their stored scrambled form). Exit 0 when everything is found again;
otherwise every difference is printed and the exit status is 1.
"""
import datetime as dt
import json
import struct
import sys

import icalendar
from dateutil import rrule, tz

problems = []


def fail(what):
    problems.append(what)


def f32(x):
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]


def text(component, name):
    value = component.get(name)
    return None if value is None else str(value)


def time_of_day(s):
    """A stored time text (H:MM, HH:MM or HH:MM:SS) as a timedelta, or None."""
    parts = s.split(":")
    if not 2 <= len(parts) <= 3 or not all(p.isdigit() for p in parts):
        return None
    if len(parts[0]) > 2 or any(len(p) != 2 for p in parts[1:]):
        return None
    h, m, sec = (list(map(int, parts)) + [0])[:3]
    if h > 23 or m > 59 or sec > 59:
        return None
    return dt.timedelta(hours=h, minutes=m, seconds=sec)


def values(component, name):
    """All values of a property that may repeat, as texts."""
    value = component.get(name)
    if value is None:
        return []
    return [str(v) for v in value] if isinstance(value, list) else [str(value)]


def wall(value):
    """A time as the local wall clock shows it: a zoned one moved into the local zone (the one the
    store was exported in), a floating one as it is."""
    if isinstance(value, dt.datetime) and value.tzinfo is not None:
        return value.astimezone(tz.tzlocal()).replace(tzinfo=None)
    return value


def days_of(c):
    """The days a VEVENT occurs on: DTSTART, its RRULE and its RDATEs."""
    start = wall(c.decoded("DTSTART"))
    first = start if isinstance(start, dt.datetime) else dt.datetime(start.year, start.month,
                                                                      start.day)
    found = {first.date()}
    if "RRULE" in c:
        found |= {d.date() for d in rrule.rrulestr(c["RRULE"].to_ical().decode(), dtstart=first)}
    rdates = c.get("RDATE")
    for r in (rdates if isinstance(rdates, list) else [rdates] if rdates else []):
        for d in r.dts:
            found.add(d.dt.date() if isinstance(d.dt, dt.datetime) else d.dt)
    return found


def exact(s):
    """iCalendar carries the text exactly: UTF-8 without control characters other than TAB/LF."""
    return not any((ord(c) < 32 and c not in "\t\n") or ord(c) == 127 or c == "\ufffd" for c in s)


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    for n, line in enumerate(raw.split(b"\r\n")[:-1], start=1):
        if len(line) > 75:
            fail(f"line {n} has {len(line)} octets")
        line.decode("utf-8")  # raises on a fold inside a UTF-8 sequence
    if not raw.endswith(b"END:VCALENDAR\r\n") or b"\n" in raw.replace(b"\r\n", b""):
        fail("lines do not all end in CRLF")
    with open(sys.argv[2], encoding="utf-8") as f:
        expected = json.load(f)

    cal = icalendar.Calendar.from_ical(raw)
    settings = expected["settings"]
    for name, key in [("X-BRINDLE-SIZE-LETTER", "sizeLetter"),
                      ("X-BRINDLE-APPOINTMENT-COUNT", "appointmentCount"),
                      ("X-BRINDLE-LAST-SERIES", "lastSeries"),
                      ("X-BRINDLE-AUTO-RETURN", "autoReturn"),
                      ("X-BRINDLE-SNOOZE-MINUTES", "snoozeMinutes")]:
        if text(cal, name) != str(settings[key]):
            fail(f"calendar {name}: {text(cal, name)!r} != {settings[key]!r}")

    items = [c for c in cal.subcomponents if c.name in ("VEVENT", "VJOURNAL")]
    # A series' VEVENT stands for several records: one X-BRINDLE-INDEX (and event date) each.
    by_index = {}
    for c in items:
        indexes, dates = values(c, "X-BRINDLE-INDEX"), values(c, "X-BRINDLE-EVENT-DATE")
        if len(indexes) != len(dates) or not indexes:
            fail(f"{text(c, 'UID')}: {len(indexes)} indexes for {len(dates)} event dates")
        for i, date in zip(indexes, dates):
            by_index[int(i)] = (c, date)
    records = expected["records"]
    if len(by_index) != len(records):
        fail(f"{len(by_index)} records exported of {len(records)}")
    uids = [(text(c, "UID"), text(c, "RECURRENCE-ID")) for c in items]
    if len(set(uids)) != len(uids):
        fail(f"UIDs are not unique: {uids}")

    for r in records:
        i = r["index"]
        c, event_date = by_index.get(i, (None, None))
        if c is None:
            fail(f"record {i} is missing")
            continue
        if event_date != r["eventDate"]:
            fail(f"record {i}: X-BRINDLE-EVENT-DATE {event_date!r} != {r['eventDate']!r}")
        where = f"record {i} ({r['eventDate']})"
        if not text(c, "DTSTAMP"):
            fail(f"{where}: no DTSTAMP")
        if r["eventDate"] == "00/00/00":
            if c.name != "VJOURNAL" or text(c, "X-BRINDLE-KIND") != "MAIN-VIDEO":
                fail(f"{where}: the main video record is a {c.name} {text(c, 'X-BRINDLE-KIND')}")
        elif r.get("day"):
            if c.name != "VEVENT":
                fail(f"{where}: is a {c.name}")
            day = dt.date.fromisoformat(r["day"])
            if day not in days_of(c):
                fail(f"{where}: {day} is none of the event's days {sorted(days_of(c))}")
            # The times, on the event's own first day.
            start = wall(c.decoded("DTSTART"))
            end = wall(c.decoded("DTEND")) if "DTEND" in c else None
            first = start.date() if isinstance(start, dt.datetime) else start
            day = first
            begins, ends = time_of_day(r["startTime"]), time_of_day(r["endTime"])
            if r["allDay"] or begins is None:
                want = (day, day + dt.timedelta(days=1))
            else:
                at = dt.datetime(day.year, day.month, day.day)
                want = (at + begins,
                        at + ends if ends is not None and ends > begins else None)
            if (start, end) != want or getattr(start, "tzinfo", None) is not None:
                fail(f"{where}: DTSTART/DTEND {start!r} {end!r} != {want!r}")
            if (text(c, "STATUS") == "CANCELLED") != bool(r["cancelled"]):
                fail(f"{where}: STATUS {text(c, 'STATUS')!r}, cancelled {r['cancelled']}")
            alarms = sorted(text(a, "X-BRINDLE-REMINDER") for a in c.subcomponents
                            if a.name == "VALARM")
            want_alarms = sorted((["VIDEO"] if r["videoReminder"] else []) +
                                 (["MEMO"] if r["memoReminder"] else []))
            if alarms != want_alarms:
                fail(f"{where}: alarms {alarms} != {want_alarms}")
            for a in c.subcomponents:
                if a.name == "VALARM" and (text(a, "ACTION") != "DISPLAY" or "TRIGGER" not in a):
                    fail(f"{where}: an alarm lacks ACTION:DISPLAY or TRIGGER")

        for prop, stored_prop, key in [("SUMMARY", "X-BRINDLE-HEADING-STORED", "heading"),
                                       ("DESCRIPTION", "X-BRINDLE-BODY-STORED", "body"),
                                       ("X-BRINDLE-VIDEO-FILE", "X-BRINDLE-VIDEO-FILE-STORED",
                                        "videoFile")]:
            plain = r[key]
            got = text(c, prop) or ""
            if exact(plain):
                if got != plain or stored_prop in c:
                    fail(f"{where}: {prop} {got!r} != {plain!r}")
            elif text(c, stored_prop) != r[key + "Stored"]:
                fail(f"{where}: {stored_prop} {text(c, stored_prop)!r} != {r[key + 'Stored']!r}")

        for prop, key in [("X-BRINDLE-START-TIME", "startTime"),
                          ("X-BRINDLE-END-TIME", "endTime")]:
            if text(c, prop) != r[key]:
                fail(f"{where}: {prop} {text(c, prop)!r} != {r[key]!r}")
        for prop, key in [("X-BRINDLE-ALL-DAY", "allDay"), ("X-BRINDLE-FULL-SCREEN", "fullScreen"),
                          ("X-BRINDLE-VIDEO-ASPECT", "videoAspect"),
                          ("X-BRINDLE-LOOP-VIDEO", "loopVideo"),
                          ("X-BRINDLE-VIDEO-REMINDER", "videoReminder"),
                          ("X-BRINDLE-MEMO-REMINDER", "memoReminder"),
                          ("X-BRINDLE-CANCELLED", "cancelled"), ("X-BRINDLE-SERIES", "series")]:
            if int(text(c, prop)) != r[key]:
                fail(f"{where}: {prop} {text(c, prop)!r} != {r[key]!r}")
        for prop, key in [("X-BRINDLE-CLIP-START", "clipStart"),
                          ("X-BRINDLE-CLIP-END", "clipEnd")]:
            if f32(text(c, prop)) != f32(r[key]):
                fail(f"{where}: {prop} {text(c, prop)!r} != {r[key]!r}")

    for p in problems:
        print(p)
    print(f"{len(records)} records compared, {len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
