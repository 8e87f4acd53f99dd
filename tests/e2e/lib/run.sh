# The end-to-end tests' library: the real velquist program driven as a user would, against a
# stand-in SPC player or the real mpv, checking what the player saw. Each scenario is a file
# of its own in tests/e2e/scenarios/, which sources this file, defines its case and runs it in
# an X session of its own, with a window manager or (mpv only) without:
#
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/NAME.sh --velquist PATH
#       --player native|wine|mpv|mpv-nowindow|dialog|bus|bus-window|handover|audacious
#       [--standin PATH]
#       [--source-dir DIR]
#       [--wine PATH --wineserver PATH] [--times T1,T2,T3] [--program linux|windows]
#       [--mklist PATH] [--dropper PATH] [--hung N] [--sound pulseaudio|pipewire]
#       [--desktop x11|wayland]
#
# With --desktop wayland the case runs on a headless sway with no X server at all (see
# sway.sh), under a session bus of its own rather than with-x.sh:
#   dbus-run-session -- tests/e2e/scenarios/NAME.sh --desktop wayland --player mpv-wayland ...
#
# tests/e2e/run-e2e.sh takes the same arguments and --case NAME[,NAME...]: several cases given
# with commas run one after another in the same desktop and Wine prefix, each with a fresh
# start of the program. With --program windows, --velquist is velquist.exe, run under Wine
# (--player wine) with the stand-in registered for ".spc" in the prefix's registry. Each
# scenario file's head says what its case checks.
#
# From a build folder the cases run as "ctest -L e2e" (add -V to see the measured times), one
# of them as, for example, "ctest --test-dir build -R '^e2e_plays-list$' -V".
#
#
# Players: "native" is the stand-in (--standin); "dialog" the same stand-in showing a main
# window of its own title and a dialog above it; "bus" the stand-in of standin_bus_player.py,
# which the session bus starts (a D-Bus-activated desktop entry; the case gets a bus of its
# own that knows the service) and which shows no window; "bus-window" the same, started by the
# bus, but playing each file in a window of the stand-in and quitting a moment after its last
# window closes (a file handed to it meanwhile is lost); "handover" the same stand-in as a
# player that keeps one copy running (a new start hands the file to it and exits); "mpv"
# the real mpv with a window;
# "mpv-wayland" the same as a native Wayland client (--desktop wayland); "mpv-nowindow" mpv
# without one; "mpv-sound" the same, playing through the case's own sound
# server (--sound); "audacious" the real audacious, which keeps one copy running
# and hands it the files (own-copy only); "wine" the Windows stand-in under Wine.
#
# Every case gets its own desktop (XDG folders) in which the player is the default program
# for audio/x-spc. The stand-in logs "start <file> <cwd> <ms>" and "close <file> <ms>" to
# $VELQUIST_STANDIN_LOG. mpv titles its window its own way and logs nothing: a watcher
# writes the same lines for it, "start" when an mpv process for a file appears and "close"
# when that process's window has gone. Set VELQUIST_E2E_KEEP=1 to keep the case's folder.
#
# The library, one job a file: clock.sh (notes and waiting), xdg.sh (the XDG folders),
# desk.sh (arguments, the case's folder and desktop, failing and cleaning up), spc-files.sh
# (SPC files and lists), players.sh (the players and their watchers), wine.sh (Wine),
# sound.sh (a sound server of the case's own and the players' volumes), sway.sh (a Wayland
# desktop),
# velquist.sh (the user's actions) and checks.sh (what the player saw).

# Loaded once, however many scenario files source it.
[ -n "${e2e_lib:-}" ] && return 0
e2e_lib=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
e2e_dir=$(dirname "$e2e_lib")
# shellcheck source=clock.sh
. "$e2e_lib/clock.sh"
# shellcheck source=xdg.sh
. "$e2e_lib/xdg.sh"
# shellcheck source=desk.sh
. "$e2e_lib/desk.sh"
# shellcheck source=spc-files.sh
. "$e2e_lib/spc-files.sh"
# shellcheck source=players.sh
. "$e2e_lib/players.sh"
# shellcheck source=wine.sh
. "$e2e_lib/wine.sh"
# shellcheck source=sound.sh
. "$e2e_lib/sound.sh"
# shellcheck source=sway.sh
. "$e2e_lib/sway.sh"
# shellcheck source=velquist.sh
. "$e2e_lib/velquist.sh"
# shellcheck source=checks.sh
. "$e2e_lib/checks.sh"

# The scenarios loaded: the command that runs each, by its name.
declare -gA scenario_command=()
scenario_name=""
scenario_loading=""

# scenario NAME FUNCTION [ARG...]: the case NAME runs as FUNCTION ARG...
scenario() {
  scenario_name=$1
  shift
  scenario_command[$scenario_name]=$(printf '%q ' "$@")
}

# load_scenario NAME: defines the case NAME from its file in scenarios/, without running it.
load_scenario() {
  [ -n "${scenario_command[$1]:-}" ] && return 0
  local file=$e2e_dir/scenarios/$1.sh was_loading=$scenario_loading
  [ -f "$file" ] || fail "no case named $1"
  scenario_loading=1
  # shellcheck source=/dev/null
  . "$file"
  scenario_loading=$was_loading
  [ -n "${scenario_command[$1]:-}" ] || fail "$file defines no case named $1"
}

# scenario_main ARG...: the last line of a scenario file. Run by hand or by CTest, the file
# runs its own case with ARGs; loaded by load_scenario, it only defines it.
scenario_main() {
  [ -n "$scenario_loading" ] && return 0
  run_e2e --case "$scenario_name" "$@"
}

# run_e2e ARG...: sets up the desk from the arguments and runs the cases named by --case, one
# after another; ends the run with its result.
run_e2e() {
  desk_begin "$@"
  setup_desktop
  [ "$desktop" = wayland ] && start_sway
  [ -n "$sound" ] && start_sound_server "$sound"
  [ "$player" = wine ] && setup_wine
  if mpv_like; then
    watch_mpv &
    watcher_pid=$!
  fi
  if [ "$program" = windows ]; then
    register_windows_player
    registry_snapshot "$work/registry.before"
  fi
  all_cases=$case_name
  for case_name in ${all_cases//,/ }; do
    note "case $case_name: the $program program with the $player player in $work"
    load_scenario "$case_name"
    eval "${scenario_command[$case_name]}"
    note "PASS $case_name"
  done
  if [ "$program" = windows ]; then
    # The program keeps no settings: the Open dialog, the message boxes and the plays left the
    # prefix's registry as it was.
    registry_snapshot "$work/registry.after"
    diff "$work/registry.before" "$work/registry.after" >"$work/registry.diff" ||
      fail "the program changed the registry: $(cat "$work/registry.diff")"
    note "the registry is as it was"
  fi
  exit 0
}
