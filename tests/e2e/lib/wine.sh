# Wine for the Windows stand-in and the Windows program: the case's prefix and its server,
# the stand-in registered for ".spc", paths as Windows programs see them, and the registry as
# the program leaves it. Sourced by lib/run.sh.

setup_wine() {
  export WINEPREFIX=$work/wineprefix WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # A server that stays up between the players makes each start quick; "wineserver -k" ends it.
  mkdir -p "$WINEPREFIX"
  "$wineserver" -p || fail "wineserver did not start"
  local started
  started=$(now_ms)
  timeout 240 "$wine" wineboot --init >"$work/wineboot.log" 2>&1 ||
    fail "wineboot --init failed: $(cat "$work/wineboot.log")"
  note "wine prefix ready in $(($(now_ms) - started)) ms"

  # When its last program ends, Wine shuts its own background processes down, and the next
  # program then waits some twelve seconds for its first window: longer than an entry plays.
  # A console that waits on a pipe for commands keeps them running between the players.
  mkfifo "$work/keeper.in"
  "$wine" cmd.exe <"$work/keeper.in" >"$work/keeper.out" 2>&1 &
  exec {keeper_fd}>"$work/keeper.in"

  # Open and close the stand-in once, so that the program is blamed for nothing that is the
  # stand-in's or Wine's.
  started=$(now_ms)
  mkdir -p "$work/warmup"
  spc_file warmup.spc "$work/warmup"
  VELQUIST_STANDIN_LOG=$work/warmup.log "$wine" "$standin" "$work/warmup/warmup.spc" \
    >"$work/warmup.out" 2>&1 &
  local warm_pid=$! warm_window=""
  warm_window_shown() {
    warm_window=$(windows_named '^warmup\.spc - WinSPC$' | head -n1)
    [ -n "$warm_window" ]
  }
  wait_for 120 "the Windows stand-in's first window" warm_window_shown
  wmctrl -i -c "$warm_window"
  warm_ended() { ! kill -0 "$warm_pid" 2>/dev/null; }
  wait_for 30 "the Windows stand-in to end after its window was closed" warm_ended
  grep -q '^close ' "$work/warmup.log" ||
    fail "the Windows stand-in did not log its close: $(cat "$work/warmup.log")"
  note "Windows stand-in warmed up in $(($(now_ms) - started)) ms"
}

# A Unix path as Wine's programs see it, on drive Z:.
wine_path() { printf 'Z:%s' "${1//\//\\}"; }

# A path as the program under test names it.
program_path() {
  if [ "$program" = windows ]; then wine_path "$1"; else printf '%s' "$1"; fi
}

# The stand-in as the program registered for ".spc" in the prefix's registry, machine-wide as
# Wine reads file types.
register_windows_player() {
  local class='HKLM\Software\Classes\Velquist.E2ESpcPlayer'
  "$wine" reg add 'HKLM\Software\Classes\.spc' /ve /d Velquist.E2ESpcPlayer /f \
    >"$work/reg.out" 2>&1 || fail "cannot register .spc: $(cat "$work/reg.out")"
  "$wine" reg add "$class\\shell\\open\\command" /ve /d "\"$(wine_path "$standin")\" \"%1\"" /f \
    >"$work/reg.out" 2>&1 || fail "cannot register the stand-in: $(cat "$work/reg.out")"
  note "stand-in registered for .spc in the Wine prefix"
}

# registry_snapshot FILE: the user's part of the prefix's registry, where a program keeps its
# settings, as "reg export" writes it. (Wine's own services fill in the machine's part in the
# background meanwhile.) Left out are the keys the system itself keeps for any program: the
# common file dialog's last folder per program (ComDlg32), the empty Explorer "Advanced" key
# that Wine's file dialog makes the second time it opens, Wine's passing settings, and the
# devices Wine's sound drivers list the first time a program asks for the sound devices (as
# the end fade does, where the prefix has a sound server).
registry_snapshot() {
  local part
  : >"$1"
  for part in HKCU; do
    "$wine" reg export "$part" "$(wine_path "$work/export.reg")" /y >"$work/reg.out" 2>&1 ||
      fail "cannot export $part: $(cat "$work/reg.out")"
    iconv -f UTF-16 -t UTF-8 "$work/export.reg" | tr -d '\r' |
      awk '/^\[/ { skip = /\\Explorer\\ComDlg32/ || /\\Explorer\\Advanced\]/ ||
                         /\\Wine\\Temporary System Parameters/ ||
                         /\\Software\\Wine\\Drivers(\]|\\)/ }
           !skip' >>"$1"
  done
}
