#!/usr/bin/python3
"""Walks the program as a screen reader meets it: over the real AT-SPI bus.

Finds the program among the bus's applications, then walks the main
window, Channel Edit, Function Setting and Clone Station, each opened by
its menu item's action as Orca's user would, and fails on a control that
a screen reader could reach but not name, or a grid cell that does not
say its value.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

failures = []


def fail(text):
    failures.append(text)
    print("FAIL:", text, file=sys.stderr)


def wait_for(what, find, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    print("FAIL:", what, "did not appear", file=sys.stderr)
    sys.exit(1)


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def program():
    desktop = Atspi.get_desktop(0)
    for application in children(desktop):
        if "veltrax" in (application.get_name() or "").lower():
            return application
    return None


def window(application, role, name):
    for top in children(application):
        if top.get_role() == role and top.get_name() == name:
            return top
    return None


# Roles whose controls a screen reader says by their name.
NAMED = {
    Atspi.Role.PUSH_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON,
    Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.SPIN_BUTTON, Atspi.Role.COMBO_BOX,
    Atspi.Role.TABLE, Atspi.Role.LIST, Atspi.Role.TREE, Atspi.Role.SLIDER,
}


def check_names(top, where):
    checked = 0
    for node in walk(top):
        states = node.get_state_set()
        if node.get_role() not in NAMED or not states.contains(Atspi.StateType.SHOWING):
            continue
        if not states.contains(Atspi.StateType.FOCUSABLE):
            continue
        checked += 1
        if not (node.get_name() or "").strip():
            fail(f"{where}: a {node.get_role_name()} without a name")
    if checked == 0:
        fail(f"{where}: no control found")
    return checked


def press(item):
    # A menu item that opens a dialog answers only when the dialog closes:
    # the call is left to time out (after 0.8 s) while the dialog is walked.
    Atspi.set_timeout(800, 800)
    try:
        Atspi.Action.do_action(item, 0)
    except GLib.Error:
        pass
    finally:
        Atspi.set_timeout(CALL_TIMEOUT_MS, CALL_TIMEOUT_MS)


def menu_item(application, name):
    for node in walk(application):
        if node.get_role() == Atspi.Role.MENU_ITEM and node.get_name() == name:
            return node
    return None


def button(top, names):
    for node in walk(top):
        if node.get_role() == Atspi.Role.PUSH_BUTTON and node.get_name() in names:
            return node
    return None


def open_and_check(application, item_name, role, title, check=None):
    item = wait_for(f"menu item {item_name}", lambda: menu_item(application, item_name))
    press(item)
    dialog = wait_for(f"window {title}", lambda: window(application, role, title))
    count = check_names(dialog, title)
    if check:
        check(dialog)
    close = button(dialog, {"Close", "Cancel"})
    if close is None:
        fail(f"{title}: no Close or Cancel button")
    else:
        press(close)
    wait_for(f"{title} closed", lambda: None if window(application, role, title) else True)
    print(f"{title}: {count} controls, each named ({time.monotonic() - START:.1f} s)")


def check_grid(main):
    grid = wait_for("a table named Channels in the main window",
                    lambda: next((n for n in walk(main) if n.get_role() == Atspi.Role.TABLE
                                  and n.get_name() == "Channels"), None))
    first = Atspi.Table.get_accessible_at(grid, 0, 1).get_name()
    if first != "462.56250":
        fail(f"channel 1's RX cell says {first!r}")
    print(f"grid: channel 1 RX says {first!r} ({time.monotonic() - START:.1f} s)")


def check_station(dialog):
    groups = [n for n in walk(dialog) if n.get_role() == Atspi.Role.GROUPING and n.get_name()]
    print(f"Clone Station: {len(groups)} named groups (port tiles and option groups)")


START = time.monotonic()
# How long a call to the program may take: long, so that a machine busy with
# other work does not make a control seem missing.
CALL_TIMEOUT_MS = 10000


def main():
    Atspi.set_timeout(CALL_TIMEOUT_MS, CALL_TIMEOUT_MS)
    application = wait_for("the program on the bus", program)
    main_window = wait_for("the main window",
                           lambda: next((w for w in children(application)
                                         if w.get_role() == Atspi.Role.FRAME), None))
    check_names(main_window, "main window")
    check_grid(main_window)
    open_and_check(application, "Channel Edit", Atspi.Role.DIALOG, "Channel Edit")
    open_and_check(application, "Function Setting", Atspi.Role.DIALOG, "Function Setting")
    open_and_check(application, "Clone Station...", Atspi.Role.DIALOG, "Clone Station",
                   check_station)
    if failures:
        sys.exit(1)
    print("every control walked has a name")


main()
