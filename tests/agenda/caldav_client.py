#!/usr/bin/python3
"""A CalDAV client for the publish tests, on python3-caldav. The user name and password come
from BRINDLE_CALDAV_USER and BRINDLE_CALDAV_PASSWORD.

usage: caldav_client.py make PRINCIPAL_URL ID    create the calendar ID under the principal
       caldav_client.py add CALENDAR_URL UID SUMMARY    put an event of its own there
       caldav_client.py put CALENDAR_URL UID YYYYMMDD SUMMARY    an event at 12:00 that day
       caldav_client.py save CALENDAR_URL ICALENDAR     put that event there
       caldav_client.py edit RESOURCE_URL SUMMARY       change the SUMMARY of every component
       caldav_client.py plain RESOURCE_URL SUMMARY      the same, dropping X- properties
       caldav_client.py move RESOURCE_URL YYYYMMDD      move the event to that day
       caldav_client.py list CALENDAR_URL               "NAME UID DAY SUMMARY" per resource
       caldav_client.py remove RESOURCE_URL
       caldav_client.py compare CALENDAR_URL EXPORT.ics [FOREIGN_UID...]
compare reads every resource of the calendar back and checks that it holds exactly the
components of one UID of the export, named <UID>.ics, property by property (DTSTAMP aside),
and that besides those only the FOREIGN_UIDs are there. Exit 0 and "N resources match";
otherwise the differences and status 1.
"""
import datetime
import os
import sys
import urllib.parse

import caldav
import icalendar


def client(url):
    return caldav.DAVClient(url, username=os.environ.get("BRINDLE_CALDAV_USER"),
                            password=os.environ.get("BRINDLE_CALDAV_PASSWORD"))


def resource(url):
    """The resource at URL, loaded, as an object of its calendar."""
    calendar_url = url.rsplit("/", 1)[0] + "/"
    calendar = client(calendar_url).calendar(url=calendar_url)
    return calendar.event_by_url(url)


def components(cal):
    return [c for c in cal.walk() if c.name in ("VEVENT", "VJOURNAL", "VTODO")]


def described(component):
    """The component as comparable text: its properties and subcomponents, DTSTAMP aside."""
    lines = [component.name]
    for name, value in component.property_items(recursive=False):
        if name not in ("BEGIN", "END", "DTSTAMP"):
            params = getattr(value, "params", None)
            params = ";" + params.to_ical().decode() if params else ""
            lines.append(name + params + ":" + value.to_ical().decode())
    for sub in component.subcomponents:
        lines.extend("  " + line for line in described(sub))
    return lines


def compare(url, export_path, foreign):
    with open(export_path, "rb") as f:
        export = icalendar.Calendar.from_ical(f.read())
    expected = {}
    for c in components(export):
        expected.setdefault(str(c["UID"]), []).append(described(c))
    calendar = client(url).calendar(url=url)
    problems = []
    seen = set()
    for child, _kind, _name in calendar.children():
        obj = calendar.event_by_url(child)
        name = urllib.parse.unquote(str(obj.url).rstrip("/").rsplit("/", 1)[1])
        found = icalendar.Calendar.from_ical(obj.data)
        uids = {str(c["UID"]) for c in components(found)}
        if len(uids) != 1:
            problems.append(f"{name}: holds {len(uids)} UIDs")
            continue
        uid = uids.pop()
        seen.add(uid)
        if uid in foreign:
            continue
        if name != uid + ".ics":
            problems.append(f"{name}: holds UID {uid}")
        if uid not in expected:
            problems.append(f"{name}: not in the export")
            continue
        got = [described(c) for c in components(found)]
        if sorted(got) != sorted(expected[uid]):
            problems.append(f"{name}: differs\n  server: {got}\n  export: {expected[uid]}")
    for uid in sorted(set(expected) - seen):
        problems.append(f"{uid}: missing on the server")
    for uid in sorted(set(foreign) - seen):
        problems.append(f"{uid}: the foreign event is gone")
    if problems:
        print("\n".join(problems))
        return 1
    print(f"{len(expected)} resources match")
    return 0


def main():
    command, url, *rest = sys.argv[1:]
    if command == "make":
        client(url).principal().make_calendar(name=rest[0], cal_id=rest[0])
    elif command == "add":
        uid, summary = rest
        client(url).calendar(url=url).save_event(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
            f"UID:{uid}\r\nDTSTAMP:20250101T000000Z\r\nDTSTART:20250306T120000\r\n"
            f"SUMMARY:{summary}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
    elif command == "put":
        uid, day, summary = rest
        client(url).calendar(url=url).save_event(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
            f"UID:{uid}\r\nDTSTAMP:20250101T000000Z\r\nDTSTART:{day}T120000\r\n"
            f"DTEND:{day}T130000\r\nSUMMARY:{summary}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
    elif command == "save":
        client(url).calendar(url=url).save_event(rest[0])
    elif command in ("edit", "plain"):
        obj = resource(url)
        cal = icalendar.Calendar.from_ical(obj.data)
        for c in components(cal):
            c["SUMMARY"] = icalendar.vText(rest[0])
            if command == "plain":
                for name in [n for n in c.keys() if n.startswith("X-")]:
                    del c[name]
        obj.data = cal.to_ical()
        obj.save()
    elif command == "move":
        day = datetime.datetime.strptime(rest[0], "%Y%m%d").date()
        obj = resource(url)
        cal = icalendar.Calendar.from_ical(obj.data)
        for c in components(cal):
            for name in ("DTSTART", "DTEND"):
                if name in c:
                    old = c[name].dt
                    new = old.replace(year=day.year, month=day.month, day=day.day)
                    del c[name]
                    c.add(name, new)
        obj.data = cal.to_ical()
        obj.save()
    elif command == "list":
        calendar = client(url).calendar(url=url)
        lines = []
        for child, _kind, _name in calendar.children():
            obj = calendar.event_by_url(child)
            name = urllib.parse.unquote(str(obj.url).rstrip("/").rsplit("/", 1)[1])
            for c in components(icalendar.Calendar.from_ical(obj.data)):
                start = c.get("DTSTART")
                day = start.dt.strftime("%Y%m%d") if start else "-"
                lines.append(f"{name} {c['UID']} {day} {c.get('SUMMARY', '')}")
        print("\n".join(sorted(lines)))
    elif command == "remove":
        resource(url).delete()
    elif command == "compare":
        return compare(url, rest[0], rest[1:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
