# A Wayland desktop without any X server, for cases run with --desktop wayland: a headless
# sway (no XWayland, no DISPLAY), its windows as sway lists them, and keys typed into it with
# wtype. Sourced by lib/run.sh.

# start_sway: starts sway on the case's runtime folder and points WAYLAND_DISPLAY and SWAYSOCK
# at it. sway will not run as root (it cannot give up root for good); run as root, it runs in
# a user namespace of its own, where it is nobody, while the files it opens stay the caller's.
start_sway() {
  unset DISPLAY WAYLAND_DISPLAY
  export XDG_SESSION_TYPE=wayland
  # Qt chooses its Wayland platform itself, as on a Wayland desktop (XDG_SESSION_TYPE).
  unset QT_QPA_PLATFORM
  local -a as_user=()
  [ "$(id -u)" = 0 ] && as_user=(unshare --user)
  printf 'xwayland disable\n' >"$work/sway.conf"
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_user[@]}" sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  sway_up() {
    kill -0 "$sway_pid" 2>/dev/null || fail "sway ended: $(tail -n5 "$work/sway.log")"
    compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" >/dev/null &&
      compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" >/dev/null
  }
  wait_for 20 "sway" sway_up
  SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" | head -n1)
  WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" | head -n1)" .lock)
  export SWAYSOCK WAYLAND_DISPLAY
  note "sway on $WAYLAND_DISPLAY, no DISPLAY"
}

stop_sway() {
  [ -n "${sway_pid:-}" ] || return 0
  kill "$sway_pid" 2>/dev/null
  wait "$sway_pid" 2>/dev/null
  sway_pid=""
}

# sway_windows: the windows as sway lists them, a "name|app_id|pid|focused" line each.
sway_windows() {
  swaymsg -t get_tree -r 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    if node.get("pid"):
        print("%s|%s|%s|%s" % (node.get("name"), node.get("app_id"), node["pid"], node.get("focused")))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
sway_window_named() { sway_windows | grep -q "^$1|"; }
sway_focused_named() { sway_windows | grep -q "^$1|.*|True$"; }

# press WTYPE-ARGS...: keys typed into the focused window. Every wtype gives the desktop a
# keyboard of its own, whose layout the window takes in before it reads keys from it: each
# first waits 300 ms.
press() { wtype -s 300 "$@"; }
