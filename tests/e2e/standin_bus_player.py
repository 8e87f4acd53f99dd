#!/usr/bin/env python3
"""A stand-in for an SPC player that the session bus starts (a D-Bus-activated desktop
entry), for the end-to-end tests.

    standin_bus_player.py [--window STANDIN] [--refuse] APPLICATION_ID [FILE]

Owns APPLICATION_ID on the session bus and takes files through org.freedesktop.Application's
Open, as the desktop hands them to such an entry. Given a FILE, it behaves as a player that
keeps one copy running: when a copy already owns the name, it hands that copy the file and
exits at once; otherwise it becomes that copy and plays the file itself. Shows no window: it offers the media player
control org.mpris.MediaPlayer2.<last part of the ID, lower case>, whose current track is the
file opened. Appends to the log named by VELQUIST_STANDIN_LOG, one line each:
    start <file> <current directory> <milliseconds since the Unix epoch>
    close <file> <milliseconds since the Unix epoch>   (asked to quit)
    stop <file> <milliseconds since the Unix epoch>    (asked to stop)
the same log as the other stand-ins.

Its control pauses and plays when asked (Pause, Play, PlayPause), and the listener pauses or
plays it "in its own window" with SIGUSR1 and SIGUSR2; each change is told on the bus
(PropertiesChanged), as players do, and logged:
    pause <file> <milliseconds since the Unix epoch>
    play <file> <milliseconds since the Unix epoch>

With --refuse it refuses every file handed to it and goes on playing its own (the user's
own music), logging
    refuse <file> <milliseconds since the Unix epoch>

With --window it offers no media player control and plays each file it is handed in a window:
the X11 stand-in STANDIN, started as its child, which logs the file's start and close itself.
When its last window has closed it quits, as an application does, a little later
(LINGER_MS): a file handed to it meanwhile is lost, and logged as
    lost <file> <milliseconds since the Unix epoch>
"""

import os
import signal
import sys
import time

from gi.repository import Gio, GLib

APPLICATION_XML = """
<node>
  <interface name="org.freedesktop.Application">
    <method name="Activate"><arg type="a{sv}" direction="in"/></method>
    <method name="Open">
      <arg type="as" direction="in"/><arg type="a{sv}" direction="in"/>
    </method>
    <method name="ActivateAction">
      <arg type="s" direction="in"/><arg type="av" direction="in"/>
      <arg type="a{sv}" direction="in"/>
    </method>
  </interface>
</node>
"""

MPRIS_XML = """
<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Quit"/>
    <method name="Raise"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Stop"/>
    <method name="Pause"/>
    <method name="Play"/>
    <method name="PlayPause"/>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
  </interface>
</node>
"""


LINGER_MS = 500


def now_ms():
    return int(time.time() * 1000)


def log(line):
    path = os.environ.get("VELQUIST_STANDIN_LOG")
    text = (line + "\n").encode()
    if not path:
        sys.stderr.buffer.write(text)
        return
    fd = os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
    try:
        os.write(fd, text)
    finally:
        os.close(fd)


class Player:
    def __init__(self, application_id, window_program=None, refuse=False):
        self.application_id = application_id
        self.window_program = window_program
        self.refuse = refuse
        self.windows = 0
        self.quitting = False
        self.object_path = "/" + application_id.replace(".", "/")
        self.file = None
        self.url = None
        self.status = "Stopped"
        self.connection = None
        self.loop = GLib.MainLoop()

    def on_bus(self, connection, _name):
        self.connection = connection
        app = Gio.DBusNodeInfo.new_for_xml(APPLICATION_XML).interfaces[0]
        connection.register_object(self.object_path, app, self.on_application_call, None, None)
        if self.window_program:
            return
        mpris = Gio.DBusNodeInfo.new_for_xml(MPRIS_XML)
        for interface in mpris.interfaces:
            connection.register_object("/org/mpris/MediaPlayer2", interface, self.on_mpris_call,
                                       self.on_mpris_property, None)
        short = self.application_id.rsplit(".", 1)[-1].lower()
        Gio.bus_own_name_on_connection(connection, "org.mpris.MediaPlayer2." + short,
                                       Gio.BusNameOwnerFlags.NONE, None, None)

    def on_application_call(self, _conn, _sender, _path, _iface, method, params, invocation):
        if method == "Open":
            uris = params.unpack()[0]
            if uris and self.refuse:
                log("refuse %s %d" % (Gio.File.new_for_uri(uris[0]).get_path(), now_ms()))
            elif uris and self.window_program:
                self.open_in_window(Gio.File.new_for_uri(uris[0]).get_path())
            elif uris:
                self.url = uris[0]
                self.file = Gio.File.new_for_uri(self.url).get_path()
                self.set_status("Playing")
                self.tell_track()
                log("start %s %s %d" % (self.file, os.getcwd(), now_ms()))
        invocation.return_value(None)

    def open_in_window(self, path):
        if self.quitting:
            log("lost %s %d" % (path, now_ms()))
            return
        pid, _, _, _ = GLib.spawn_async([self.window_program, path],
                                        flags=GLib.SpawnFlags.DO_NOT_REAP_CHILD)
        self.windows += 1
        GLib.child_watch_add(GLib.PRIORITY_DEFAULT, pid, self.on_window_closed)

    def on_window_closed(self, pid, _status):
        GLib.spawn_close_pid(pid)
        self.windows -= 1
        if self.windows == 0:
            self.quitting = True
            GLib.timeout_add(LINGER_MS, self.loop.quit)

    def on_mpris_call(self, _conn, _sender, _path, _iface, method, _params, invocation):
        invocation.return_value(None)
        if method == "Quit":
            log("close %s %d" % (self.file, now_ms()))
            GLib.idle_add(self.loop.quit)
        elif method == "Stop":
            self.set_status("Stopped")
            log("stop %s %d" % (self.file, now_ms()))
        elif method == "Pause" or (method == "PlayPause" and self.status == "Playing"):
            self.pause()
        elif method in ("Play", "PlayPause"):
            self.play()

    def set_status(self, status):
        """The status, told on the bus as players tell it."""
        self.status = status
        if self.connection is None:
            return
        changed = {"PlaybackStatus": GLib.Variant("s", status)}
        self.connection.emit_signal(None, "/org/mpris/MediaPlayer2",
                                    "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                    GLib.Variant("(sa{sv}as)",
                                                 ("org.mpris.MediaPlayer2.Player", changed, [])))

    def tell_track(self):
        """The new track, told on the bus as players tell it."""
        if self.connection is None:
            return
        changed = {"Metadata": self.on_mpris_property(None, None, None, None, "Metadata")}
        self.connection.emit_signal(None, "/org/mpris/MediaPlayer2",
                                    "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                    GLib.Variant("(sa{sv}as)",
                                                 ("org.mpris.MediaPlayer2.Player", changed, [])))

    def pause(self):
        if self.status == "Playing":
            self.set_status("Paused")
            log("pause %s %d" % (self.file, now_ms()))
        return GLib.SOURCE_CONTINUE

    def play(self):
        if self.status == "Paused":
            self.set_status("Playing")
            log("play %s %d" % (self.file, now_ms()))
        return GLib.SOURCE_CONTINUE

    def on_mpris_property(self, _conn, _sender, _path, _iface, name):
        values = {
            "CanQuit": GLib.Variant("b", True),
            "CanRaise": GLib.Variant("b", False),
            "HasTrackList": GLib.Variant("b", False),
            "Identity": GLib.Variant("s", "Stand-in bus player"),
            "SupportedUriSchemes": GLib.Variant("as", ["file"]),
            "SupportedMimeTypes": GLib.Variant("as", ["audio/x-spc"]),
            "PlaybackStatus": GLib.Variant("s", self.status),
            "CanPause": GLib.Variant("b", True),
            "CanPlay": GLib.Variant("b", True),
        }
        if name == "Metadata":
            metadata = {"mpris:trackid": GLib.Variant("o", "/org/velquist/track/1")}
            if self.url:
                metadata["xesam:url"] = GLib.Variant("s", self.url)
            return GLib.Variant("a{sv}", metadata)
        return values.get(name)

    def hand_over(self, path):
        """Hands `path` to the copy that runs already; False when none runs."""
        connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        try:
            connection.call_sync(self.application_id, self.object_path,
                                 "org.freedesktop.Application", "Open",
                                 GLib.Variant("(asa{sv})", ([Gio.File.new_for_path(path).get_uri()], {})),
                                 None, Gio.DBusCallFlags.NO_AUTO_START, 2000, None)
            return True
        except GLib.Error:
            return False

    def open_own(self, path):
        self.url = Gio.File.new_for_path(path).get_uri()
        self.file = path
        self.status = "Playing"
        log("start %s %s %d" % (self.file, os.getcwd(), now_ms()))

    def run(self):
        # The listener's pause and play in the player's own window.
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, self.pause)
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, self.play)
        Gio.bus_own_name(Gio.BusType.SESSION, self.application_id, Gio.BusNameOwnerFlags.NONE,
                         self.on_bus, None, lambda *_: self.loop.quit())
        self.loop.run()
        if self.window_program:
            # What the next entry waits for: this copy gone, with the names it held.
            log("quit %d" % now_ms())


if __name__ == "__main__":
    args = sys.argv[1:]
    window_program = None
    if args[:1] == ["--window"] and len(args) >= 2:
        window_program = args[1]
        args = args[2:]
    refuse = args[:1] == ["--refuse"]
    if refuse:
        args = args[1:]
    if len(args) not in (1, 2):
        sys.exit(2)
    player = Player(args[0], window_program, refuse)
    if len(args) == 2:
        path = os.path.abspath(args[1])
        if player.hand_over(path):
            sys.exit(0)
        player.open_own(path)
    player.run()
