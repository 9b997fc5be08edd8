#!/usr/bin/env python3
"""Prints what a screen reader finds of one running program through AT-SPI: one line per
accessible object, "depth<TAB>role<TAB>name<TAB>showing<TAB>labelled by<TAB>modal<TAB>description<TAB>selected"
(showing, modal and selected 1 or 0; the names of the objects that label it, joined by "|"), depth-first.

usage: dump_tree.py PID [SECONDS]  -- waits up to SECONDS (default 10) for the program to appear.
"""
import sys
import time

import pyatspi


def find_application(pid, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:  # an application going away while listed
                continue
        time.sleep(0.2)
    return None


def flat(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def dump(node, depth, out):
    name = flat(node.name)
    states = node.getState()
    showing = 1 if states.contains(pyatspi.STATE_SHOWING) else 0
    modal = 1 if states.contains(pyatspi.STATE_MODAL) else 0
    selected = 1 if states.contains(pyatspi.STATE_SELECTED) else 0
    labels = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            labels += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    out.append(f"{depth}\t{node.getRoleName()}\t{name}\t{showing}\t{'|'.join(labels)}"
               f"\t{modal}\t{flat(node.description)}\t{selected}")
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1, out)


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    app = find_application(pid, seconds)
    if app is None:
        print(f"no accessible application with process id {pid}", file=sys.stderr)
        return 1
    out = []
    dump(app, 0, out)
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
