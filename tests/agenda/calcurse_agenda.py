#!/usr/bin/python3
"""Imports brindle-agenda's iCalendar export into an empty calcurse data folder and compares
calcurse's agenda with brindle-agenda's own list of the same days.

usage: calcurse_agenda.py EXPORT.ics LIST.json WORKDIR FROM TO
LIST.json is `brindle-agenda --json --today FROM list`. Exit 0 when both list the same
appointments (day, times or all day, heading); otherwise the differences and status 1.
"""
import json
import os
import subprocess
import sys


def main():
    ics, listing, work, first, last = sys.argv[1:6]
    data = os.path.join(work, "calcurse")
    os.makedirs(data)
    with open(os.path.join(data, "conf"), "w") as f:
        f.write("general.autosave=no\ngeneral.confirmquit=no\nformat.inputdate=4\n"
                "format.outputdate=%Y-%m-%d\n")
    imported = subprocess.run(["calcurse", "-D", data, "-i", ics], capture_output=True,
                              text=True, stdin=subprocess.DEVNULL)
    if imported.returncode != 0 or "0 skipped" not in imported.stdout:
        print("calcurse -i:", imported.returncode, imported.stdout, imported.stderr)
        return 1
    query = subprocess.run(
        ["calcurse", "-D", data, "--read-only", "-Q", "--from", first, "--to", last,
         "--format-apt", "%(start:%Y-%m-%d)|%(start:%H:%M)-%(end:%H:%M)|%m\n",
         "--format-event", "EVENT|all day|%m\n",
         "--format-recur-apt", "%(start:%Y-%m-%d)|%(start:%H:%M)-%(end:%H:%M)|%m\n",
         "--format-recur-event", "EVENT|all day|%m\n"],
        capture_output=True, text=True, stdin=subprocess.DEVNULL, check=True)
    got = []
    day = None
    for line in query.stdout.splitlines():
        if line.endswith(":") and len(line) == 11:
            day = line[:-1]
        elif line.startswith("EVENT|"):
            got.append(f"{day}|{line[6:]}")
        elif line:
            got.append(line)
    with open(listing, encoding="utf-8") as f:
        want = [f"{e['date']}|" + ("all day" if e["allDay"] else f"{e['start']}-{e['end']}") +
                f"|{e['heading']}" for e in json.load(f)]
    if sorted(got) != sorted(want):
        print("calcurse lists:", *got, "brindle-agenda lists:", *want, sep="\n  ")
        return 1
    print(f"{len(got)} appointments listed alike")
    return 0


if __name__ == "__main__":
    sys.exit(main())
