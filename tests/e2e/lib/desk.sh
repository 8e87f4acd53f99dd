# The desk a case runs on: its arguments, its folder (a home, XDG folders and a desktop in
# which the player is the default program for audio/x-spc), what it reports when it fails,
# and the cleanup that ends every process it started. Sourced by lib/run.sh.

# desk_begin ARG...: reads the arguments (see lib/run.sh), checks what they need, and makes
# the case's folder, which the cleanup removes when the run ends (unless VELQUIST_E2E_KEEP=1).
desk_begin() {
  case_name="" velquist="" player="native" standin="" source_dir="" wine="" wineserver=""
  mklist="" dropper="" hung=0 sound="" desktop=x11
  times="002 001 003" program="linux"
  while [ $# -gt 0 ]; do
    case "$1" in
      --case) case_name=$2; shift 2 ;;
      --velquist) velquist=$2; shift 2 ;;
      --player) player=$2; shift 2 ;;
      --standin) standin=$2; shift 2 ;;
      --source-dir) source_dir=$2; shift 2 ;;
      --wine) wine=$2; shift 2 ;;
      --wineserver) wineserver=$2; shift 2 ;;
      --times) times=${2//,/ }; shift 2 ;;
      --program) program=$2; shift 2 ;;
      --mklist) mklist=$2; shift 2 ;;
      --dropper) dropper=$(realpath "$2"); shift 2 ;;
      --hung) hung=$2; shift 2 ;;
      --sound) sound=$2; shift 2 ;;
      --desktop) desktop=$2; shift 2 ;;
      *) echo "run-e2e: unknown argument $1" >&2; exit 2 ;;
    esac
  done
  if [ -z "$case_name" ] || [ ! -x "$velquist" ] ||
    { [ "$desktop" = x11 ] && [ -z "${DISPLAY:-}" ]; } ||
    { needs_standin && [ ! -f "$standin" ]; }; then
    echo "run-e2e: needs --case, an executable --velquist, a --standin and an X display" >&2
    exit 2
  fi
  if [ "$desktop" = wayland ]; then
    for tool in sway swaymsg wtype unshare; do
      command -v "$tool" >/dev/null || { echo "run-e2e: Wayland needs $tool" >&2; exit 2; }
    done
  elif [ "$desktop" != x11 ]; then
    echo "run-e2e: --desktop is x11 or wayland, not $desktop" >&2
    exit 2
  fi
  if mpv_like && ! command -v mpv >/dev/null; then
    echo "run-e2e: the mpv player needs mpv installed" >&2
    exit 2
  fi
  if [ "$player" = audacious ] && ! command -v audacious >/dev/null; then
    echo "run-e2e: the audacious player needs audacious installed" >&2
    exit 2
  fi
  if [ "$player" = wine ] && { [ ! -x "$wine" ] || [ ! -x "$wineserver" ]; }; then
    echo "run-e2e: the wine player needs --wine and --wineserver" >&2
    exit 2
  fi
  if [ "$program" = windows ] && [ "$player" != wine ]; then
    echo "run-e2e: the Windows program needs the wine player" >&2
    exit 2
  fi

  # Absolute paths: the program is started from another folder.
  velquist=$(realpath "$velquist")
  [ -n "$standin" ] && standin=$(realpath "$standin")

  work=$(mktemp -d "${TMPDIR:-/tmp}/velquist-e2e.XXXXXX")
  work=$(cd "$work" && pwd -P)
  list_dir=$work/list
  log=$work/standin.log
  velquist_pid=""
  velquist_is_child=1
  main_window=""
  keeper_fd=""
  watcher_pid=""
  bus_pid=""
  own_mpv=""
  own_player=""
  watcher_pids=()
  racers=()
  hung_pids=()
  probe_pid=""
  sound_pids=()
  sound_bus_pid=""
  sway_pid=""
  trap cleanup EXIT
}

# The players, by the file they were started with; not the program itself, when a list of
# that folder was given to it.
standin_pids() { pgrep -f -- "$work/(list|warmup|bin)/" | grep -vx "${velquist_pid:-none}" || true; }

show_diagnostics() {
  echo "---- stand-in log ($log)"
  cat "$log" 2>/dev/null || echo "(none)"
  echo "---- velquist stderr"
  cat "$work/velquist.err" 2>/dev/null || echo "(none)"
  echo "---- windows with a name"
  if [ "$desktop" = wayland ]; then
    sway_windows
  else
    xwininfo -root -tree 2>/dev/null | grep -E '^ +0x' | grep -v -e '(has no name)' -e '"Default IME"'
  fi
  echo "---- stand-in processes"
  for pid in $(standin_pids); do ps -o pid=,args= -p "$pid"; done
  echo "----"
}

fail() {
  echo "FAIL ($case_name, $player player): $*" >&2
  show_diagnostics >&2
  exit 1
}

cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
  # Stopped players take no signal but the one that lets them go on, until they do.
  if [ ${#hung_pids[@]} -gt 0 ]; then
    kill -CONT "${hung_pids[@]}" 2>/dev/null
    kill "${hung_pids[@]}" 2>/dev/null
    wait "${hung_pids[@]}" 2>/dev/null
  fi
  [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null
  [ ${#watcher_pids[@]} -gt 0 ] && kill "${watcher_pids[@]}" 2>/dev/null
  if [ -n "$velquist_pid" ] && kill -0 "$velquist_pid" 2>/dev/null; then
    kill "$velquist_pid" 2>/dev/null
    wait "$velquist_pid" 2>/dev/null
  fi
  for pid in $(standin_pids); do kill "$pid" 2>/dev/null; done
  [ ${#racers[@]} -gt 0 ] && kill "${racers[@]}" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  [ -n "$own_mpv" ] && kill "$own_mpv" 2>/dev/null
  [ -n "$own_player" ] && kill "$own_player" 2>/dev/null && wait "$own_player" 2>/dev/null
  stop_sound_server
  stop_sway
  if [ "$player" = wine ]; then
    [ -n "$keeper_fd" ] && exec {keeper_fd}>&-
    "$wineserver" -k 2>/dev/null
  fi
  if [ "${VELQUIST_E2E_KEEP:-0}" = 1 ]; then
    echo "run-e2e: kept $work"
  else
    rm -rf "$work"
  fi
}

# The visible top-level windows whose title matches the regular expression $1.
windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

# Whether a window manager runs: without one, focus is set directly and the program is
# ended with a signal, as nothing on the display can ask it to close.
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Quotes an argument of a desktop entry's Exec line (paths needing escapes are refused before).
exec_arg() { printf '"%s"' "$1"; }
needs_no_escape() { [[ $1 != *[\"\`\$\\%]* ]] || fail "cannot put $1 into a desktop entry"; }

setup_desktop() {
  export HOME=$work/home
  xdg_folders "$work"
  export VELQUIST_STANDIN_LOG=$log
  # Qt's own dialogs, whatever the desktop around the test prefers.
  unset QT_QPA_PLATFORMTHEME
  mkdir -p "$HOME" "$list_dir" "$work/elsewhere"

  needs_no_escape "$standin"
  needs_no_escape "$wine"
  local exec_line entry=velquist-e2e-standin.desktop activatable=false
  if [ "$player" = wine ]; then
    exec_line="$(exec_arg "$wine") $(exec_arg "$standin") %f"
  elif [ "$player" = mpv ]; then
    # mpv as a user would register it: a window of its own, no sound device needed here.
    exec_line="mpv --ao=null --vo=x11 --force-window=yes --keep-open=yes -- %f"
  elif [ "$player" = mpv-sound ]; then
    # mpv without a window, playing through the case's own sound server: it is asked to end
    # at once, where a window of mpv's can take seconds to go on a busy machine.
    exec_line="mpv --ao=pulse --force-window=no --no-video --keep-open=yes -- %f"
  elif [ "$player" = mpv-wayland ]; then
    # mpv as a native Wayland client, drawing without a GPU.
    exec_line="mpv --ao=null --vo=wlshm --force-window=yes --keep-open=yes -- %f"
  elif [ "$player" = mpv-nowindow ]; then
    # mpv playing without a window, as from a terminal: only its process can be asked to end.
    exec_line="mpv --ao=null --force-window=no --no-video --keep-open=yes -- %f"
  elif [ "$player" = dialog ]; then
    exec_line="$(exec_arg "$standin") --dialog %f"
  elif [ "$player" = bus ] || [ "$player" = bus-window ]; then
    setup_bus_player
    entry=$bus_application.desktop activatable=true
    exec_line="/usr/bin/python3 $(exec_arg "$bus_player") $bus_application %f"
  elif [ "$player" = handover ]; then
    copy_bus_player
    exec_line="/usr/bin/python3 $(exec_arg "$bus_player") $bus_application %f"
  elif [ "$player" = audacious ]; then
    # As its own desktop entry starts it.
    exec_line="audacious %U"
  else
    exec_line="$(exec_arg "$standin") %f"
  fi
  cat >"$XDG_DATA_HOME/applications/$entry" <<EOF
[Desktop Entry]
Type=Application
Name=Stand-in SPC player
Exec=$exec_line
DBusActivatable=$activatable
MimeType=audio/x-spc;
NoDisplay=true
EOF
  cat >"$XDG_CONFIG_HOME/mimeapps.list" <<EOF
[Default Applications]
audio/x-spc=$entry

[Added Associations]
audio/x-spc=$entry;
EOF
  write_mime_definition
  update-mime-database "$XDG_DATA_HOME/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
  update-desktop-database "$XDG_DATA_HOME/applications" >/dev/null 2>&1 || true

  # The desktop must be right before the program is blamed for anything.
  local default
  default=$(gio mime audio/x-spc 2>/dev/null | head -n1)
  [[ $default == *"$entry"* ]] ||
    fail "the stand-in is not the default for audio/x-spc: $default"
}
