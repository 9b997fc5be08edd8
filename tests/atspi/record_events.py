#!/usr/bin/env python3
"""Records what a screen reader hears of one running program through AT-SPI: the focus and
selection events it sends, one line per event, "event type<TAB>name of its object".

usage: record_events.py PID SECONDS  -- prints "listening" once registered, then the events until
SECONDS have passed.
"""
import sys

import pyatspi
from gi.repository import GLib


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2])

    def heard(event):
        try:
            if event.source.get_process_id() != pid:
                return
            # Names are kept up to date by their change events, as a reader's are; a state
            # left (detail 0) is not a move.
            if event.type.startswith("object:property-change") or (
                event.type.startswith("object:state-changed") and event.detail1 != 1
            ):
                return
            name = (event.source.name or "").replace("\t", " ").replace("\n", " ")
        except Exception:  # an object gone before it was read
            return
        print(f"{event.type}\t{name}", flush=True)

    kinds = [
        "object:state-changed:focused",
        "focus:",
        "object:selection-changed",
        "object:property-change:accessible-name",
    ]
    for kind in kinds:
        pyatspi.Registry.registerEventListener(heard, kind)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    GLib.idle_add(lambda: print("listening", flush=True) and False)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
