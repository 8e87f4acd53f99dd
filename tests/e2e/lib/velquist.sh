# The user's actions on the program: starting it, clicking in its window, opening lists
# through its dialog, answering its message boxes, its media controls, and closing it.
# Sourced by lib/run.sh.

velquist_alive() {
  kill -0 "$velquist_pid" 2>/dev/null || fail "velquist ended unexpectedly"
}

# start_velquist [ARG...]: starts the program with ARGs, in $start_in (default: another folder).
start_velquist() {
  : >"$log"
  # Started from another folder, so that the player's working directory shows which folder
  # the program hands it.
  (
    cd "${start_in:-$work/elsewhere}" || exit 1
    # Only the test holds Wine's keeper pipe open, so that closing it ends the keeper.
    [ -n "$keeper_fd" ] && exec {keeper_fd}>&-
    if [ "$program" = windows ]; then
      exec "$wine" "$velquist" "$@" >"$work/velquist.out" 2>"$work/velquist.err"
    fi
    exec "$velquist" "$@" >"$work/velquist.out" 2>"$work/velquist.err"
  ) &
  velquist_pid=$!
  velquist_is_child=1
  wait_for 30 "the main window \"Velquist\"" main_window_shown
  note "main window $main_window"
}

main_window_shown() {
  velquist_alive
  if [ "$desktop" = wayland ]; then
    # Sway tells windows by their titles; the main window comes up with the keyboard.
    sway_focused_named Velquist && main_window=Velquist
  else
    main_window=$(windows_named '^Velquist$' | head -n1)
  fi
  [ -n "$main_window" ]
}

focus_window() {
  if window_manager_runs; then
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
  else
    xdotool windowfocus --sync "$1" >/dev/null 2>&1
  fi
  wait_for 5 "window $1 to get the focus" has_focus "$1"
}
has_focus() {
  if window_manager_runs; then
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
  else
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
  fi
}

# click_at X Y: clicks the main window at X, Y of its client area; notes the time in clicked_ms.
click_at() {
  velquist_alive
  # "mousemove --sync" waits some fifteen seconds for a motion when the pointer is already
  # there (a second click on the same button): one pixel off first, so that it always moves.
  xdotool mousemove --window "$main_window" "$1" $(($2 + 1))
  xdotool mousemove --sync --window "$main_window" "$1" "$2"
  clicked_ms=$(now_ms)
  xdotool click 1
}

# type_into_open_dialog PATH: clicks "Open Spc List", types PATH into the dialog and presses
# Return.
type_into_open_dialog() {
  type_text_into_open_dialog "$(program_path "$1")"
  note "typed $1"
}

# type_text_into_open_dialog TEXT: the same with TEXT as it stands (several names, each in
# double quotes, choose several files).
type_text_into_open_dialog() {
  local text=$1 dialog=""
  click_at 50 28
  dialog_shown() {
    velquist_alive
    dialog=$(windows_named '^Open Spc List$' | head -n1)
    [ -n "$dialog" ]
  }
  wait_for 15 "the dialog \"Open Spc List\"" dialog_shown
  focus_window "$dialog"
  xdotool type --delay 5 "$text"
  xdotool key Return
}

# open_list PATH: opens the list PATH through the dialog, which closes.
open_list() {
  if [ "$desktop" = wayland ]; then
    open_list_by_keys "$1"
    return
  fi
  type_into_open_dialog "$1"
  await_open_dialog_closed
  note "opened $1"
}

await_open_dialog_closed() {
  dialog_gone() { [ -z "$(windows_named '^Open Spc List$')" ]; }
  wait_for 10 "the dialog to close after Return" dialog_gone
}

click_play() {
  play_log_lines=$(log_lines)
  if [ "$desktop" = wayland ]; then
    press_play_by_keys
    return
  fi
  click_at 150 28
  play_clicked_ms=$clicked_ms
  note "clicked Play"
}

# On Wayland no program can click into another's window: the keyboard drives it, from the
# focus the window starts with ("Open Spc List"). open_list_by_keys PATH presses it with Space
# and types PATH into the dialog.
open_list_by_keys() {
  press -k space
  dialog_focused() { velquist_alive; sway_focused_named 'Open Spc List'; }
  wait_for 15 "the dialog \"Open Spc List\"" dialog_focused
  press -d 5 "$1" -s 200 -k Return
  dialog_gone() { velquist_alive; ! sway_window_named 'Open Spc List' && sway_focused_named Velquist; }
  wait_for 10 "the dialog to close" dialog_gone
  note "opened $1"
}
# Play follows "Open Spc List" in the tab order. wtype waits 300 ms before it presses Space.
press_play_by_keys() {
  press -k Tab
  play_clicked_ms=$(($(now_ms) + 300))
  press -k space
  note "pressed Play"
}

# Closes the program as the user does, through the window manager, and checks that it ends
# well (in the sanitizer build a leak or a fault makes the exit code nonzero). The window
# manager is asked as a taskbar's close asks it (_NET_CLOSE_WINDOW): a pressed Alt+F4 was now
# and then lost on a loaded machine, and it needs the focus, which the players keep taking.
close_velquist() {
  if [ "$desktop" = wayland ]; then
    # Sway asks the window to close, as its close binding does.
    swaymsg "[title=\"^Velquist\$\"] kill" >/dev/null
  elif ! window_manager_runs; then
    kill "$velquist_pid"
    wait "$velquist_pid" 2>/dev/null
    velquist_pid=""
    return
  else
    wmctrl -i -c "$main_window"
  fi
  local pid=$velquist_pid closed_ms
  closed_ms=$(now_ms)
  velquist_ended() { ! kill -0 "$pid" 2>/dev/null; }
  if ! within 20 velquist_ended; then
    show_threads "$pid" >&2
    fail "timed out after 20s waiting for velquist to end after its window was closed"
  fi
  note "velquist ended $(($(now_ms) - closed_ms)) ms after its window was asked to close"
  velquist_pid=""
  # A program that the desktop started is not this shell's child: its exit code is not seen.
  [ "$velquist_is_child" = 1 ] || return
  wait "$pid"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "velquist ended with exit code $rc"
}

# show_threads PID: what each thread of the process PID is doing, for a program that does not
# end: its name, state and kernel wait, and its stack where gdb is at hand.
show_threads() {
  echo "---- threads of $1"
  local task
  for task in /proc/"$1"/task/*; do
    printf '%s %s %s %s\n' "${task##*/}" "$(cat "$task/comm" 2>/dev/null)" \
      "$(cut -d' ' -f3 "$task/stat" 2>/dev/null)" "$(cat "$task/wchan" 2>/dev/null)"
  done
  if command -v gdb >/dev/null; then
    timeout 60 gdb -p "$1" -batch -nx -ex "thread apply all bt" 2>/dev/null |
      grep -E '^(Thread|#)'
  fi
}

# expect_message_box WHAT: a message box titled "Velquist", owned by the main window, is shown;
# Return closes it.
expect_message_box() {
  local box=""
  box_shown() {
    velquist_alive
    box=$(windows_named '^Velquist$' | grep -vx "$main_window" | head -n1)
    [ -n "$box" ]
  }
  wait_for 10 "a message box titled \"Velquist\" ($1)" box_shown
  local props
  props=$(xprop -id "$box" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE 2>/dev/null)
  [[ $props == *"WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$main_window")"* ]] ||
    fail "the \"Velquist\" window $box does not belong to the main window: $props"
  [[ $props == *_NET_WM_WINDOW_TYPE_DIALOG* ]] || fail "window $box is not a dialog: $props"
  # Wine keeps its modal windows modal itself, without telling the window manager.
  if [ "$program" != windows ]; then
    [[ $props == *_NET_WM_STATE_MODAL* ]] || fail "the message box is not modal: $props"
  fi
  note "message box $box shown ($1)"

  focus_window "$box"
  xdotool key Return
  box_gone() { ! xdotool search --onlyvisible --name '^Velquist$' 2>/dev/null | grep -qx "$box"; }
  wait_for 10 "the message box to close after Return" box_gone
}

# mpris PLAYERCTL-ARGS...: playerctl against Velquist's media player name.
mpris() { playerctl --player=velquist "$@" 2>>"$work/playerctl.err"; }
