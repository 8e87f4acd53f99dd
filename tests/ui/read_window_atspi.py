#!/usr/bin/python3
"""Reads the real velquist window as a screen reader does, through AT-SPI: the buttons, both
boxes and the position line found by role and name, the buttons that steer the list not yet
pressable, and the name box's items and the position's text read after a list is opened.

    read_window_atspi.py VELQUIST LIST

Runs inside an X server and a session bus of its own, with the accessibility bus started
(run-atspi-test.sh). Exits non-zero when something is not there.
"""
import os
import subprocess
import sys
import time

import pyatspi

velquist, list_path = sys.argv[1], sys.argv[2]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    fail("no " + what)
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def the_application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Velquist":
            return app
    return None


def find(app, role, name):
    for node in descendants(app):
        if node.getRole() == role and node.name == name:
            return node
    return None


def editable_field(node):
    for child in descendants(node):
        if child.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and \
                child.getState().contains(pyatspi.STATE_EDITABLE):
            return child
    return None


def enabled_button(node, name):
    button = find(node, pyatspi.ROLE_PUSH_BUTTON, name)
    if button is not None and button.getState().contains(pyatspi.STATE_ENABLED):
        return button
    return None


def open_through_dialog(app, path):
    """Puts `path` in the Open dialog's file-name field and presses its Open button, through
    AT-SPI as a screen reader does: nothing depends on which window has the keyboard, which a
    busy machine hands over late (typed text then went elsewhere)."""
    dialog = wait_for("dialog \"Open Spc List\"",
                      lambda: next((c for c in app if c is not None and c.name == "Open Spc List"),
                                   None))
    if dialog is None:
        return
    field = wait_for("file name field in the dialog", lambda: editable_field(dialog), 10)
    if field is None:
        return
    field.queryEditableText().setTextContents(path)
    accept = wait_for("enabled push button \"Open\" in the dialog",
                      lambda: enabled_button(dialog, "Open"), 10)
    if accept is not None:
        accept.queryAction().doAction(0)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def texts_of_items(box):
    return [node.name for node in descendants(box)
            if node.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL)]


program = subprocess.Popen([velquist], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    app = wait_for("application \"velquist\" on the accessibility bus", the_application)
    if app is not None:
        # The window: the application's child named by its caption (Qt gives a plain top-level
        # widget the role "filler").
        wait_for("window \"Velquist\"",
                 lambda: any(child is not None and child.name == "Velquist" for child in app))
        controls = {}
        for role, role_name, name in [(pyatspi.ROLE_PUSH_BUTTON, "push button", "Open Spc List"),
                                      (pyatspi.ROLE_PUSH_BUTTON, "push button", "Play"),
                                      (pyatspi.ROLE_COMBO_BOX, "combo box", "Play time"),
                                      (pyatspi.ROLE_COMBO_BOX, "combo box", "SPC file"),
                                      (pyatspi.ROLE_PUSH_BUTTON, "push button", "Pause"),
                                      (pyatspi.ROLE_PUSH_BUTTON, "push button", "Previous"),
                                      (pyatspi.ROLE_PUSH_BUTTON, "push button", "Stop"),
                                      (pyatspi.ROLE_PUSH_BUTTON, "push button", "Next"),
                                      (pyatspi.ROLE_LABEL, "label", "Position")]:
            controls[name] = wait_for("%s named \"%s\"" % (role_name, name),
                                      lambda: find(app, role, name), 5)
        # Nothing plays: the buttons that steer the list cannot be pressed yet.
        for name in ["Pause", "Previous", "Stop", "Next"]:
            if controls.get(name) is not None and \
                    controls[name].getState().contains(pyatspi.STATE_ENABLED):
                fail("push button \"%s\" is enabled while nothing plays" % name)
        position = controls.get("Position")
        if position is not None and text_of(position) != "No list opened":
            fail("the position reads \"%s\" before a list is opened" % text_of(position))
        if controls.get("Open Spc List") is not None:
            # The buttons are pressed and the path is written as a screen reader does.
            controls["Open Spc List"].queryAction().doAction(0)
            open_through_dialog(app, list_path)
            expected = ["first.spc", "second.spc", "third.spc"]
            names_box = controls.get("SPC file")
            if names_box is not None and wait_for(
                    "items %s in the name box" % expected,
                    lambda: texts_of_items(names_box) == expected, 15) is None:
                print("the name box's items read: %s" % texts_of_items(names_box))
            # Three entries of 120, 130 and 140 seconds.
            if position is not None and wait_for(
                    "position \"3 entries, 6:30\"",
                    lambda: text_of(position) == "3 entries, 6:30", 15) is None:
                print("the position reads: %s" % text_of(position))
finally:
    program.terminate()
    try:
        program.wait(10)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()

print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
