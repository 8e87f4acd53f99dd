#!/usr/bin/env bash
# Checks the Windows installer in the Wine prefix $WINEPREFIX (fresh, with its server running):
# a silent install for all users and one for the current user each put the program, its
# read-me, the uninstaller, the Start-menu shortcut and the uninstall entry in place; the
# installed program starts and shows its window (checked by the window test); a silent
# uninstall removes all of it. Prints "N passed, N failed" last.
#   check-installer.sh WINE SETUP_EXE WINDOW_TEST_EXE
set -uo pipefail
wine=$1 installer=$2 window_test=$3
drive_c=$WINEPREFIX/drive_c
key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velquist'
user_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velquist'
out=$(mktemp)
trap 'rm -f "$out"' EXIT
passed=0 failed=0

check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED [installer] $what"
  fi
}

# wait_until SECONDS COMMAND...: the uninstaller returns at once and finishes from a copy of
# itself, so its work is waited for.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
}

# Wine's output goes to a file: a pipe can stay open after the program ends.
registry_has() { timeout 30 "$wine" reg query "$1" >"$out" 2>&1 && grep -q "$2" "$out"; }
registry_lacks() { ! timeout 30 "$wine" reg query "$1" >"$out" 2>&1; }
windows_path() { local p=${1#"$drive_c"}; echo "C:${p//\//\\}"; }

# check_mode NAME FLAG FOLDER SHORTCUT KEY
check_mode() {
  local mode=$1 flag=$2 folder=$3 shortcut=$4 entry=$5
  timeout 60 "$wine" "Z:${installer//\//\\}" /S "$flag" >"$out" 2>&1
  check "$mode: installer exit code" [ $? -eq 0 ]
  check "$mode: velquist.exe in $folder" test -f "$folder/velquist.exe"
  check "$mode: README.txt in $folder" test -f "$folder/README.txt"
  check "$mode: uninstall.exe in $folder" test -f "$folder/uninstall.exe"
  check "$mode: Start-menu shortcut $shortcut" test -f "$shortcut"
  check "$mode: uninstall entry names the program" registry_has "$entry" 'DisplayName.*Velquist'
  check "$mode: uninstall entry has the uninstaller" registry_has "$entry" 'UninstallString.*uninstall.exe'
  check "$mode: uninstall entry has the version" registry_has "$entry" 'DisplayVersion'

  # The installed program starts and shows its window as designed.
  timeout 60 "$wine" "Z:${window_test//\//\\}" "$(windows_path "$folder/velquist.exe")" \
    >"$out" 2>&1
  local rc=$?
  check "$mode: the installed program starts and its window checks pass ($(tail -n1 "$out"))" \
    [ $rc -eq 0 ]
  [ $rc -eq 0 ] || cat "$out"

  timeout 60 "$wine" "$(windows_path "$folder/uninstall.exe")" /S >"$out" 2>&1
  check "$mode: uninstall removes the folder" wait_until 30 test ! -e "$folder"
  check "$mode: uninstall removes the shortcut" wait_until 10 test ! -e "$shortcut"
  check "$mode: uninstall removes the entry" wait_until 10 registry_lacks "$entry"
}

all_users_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
check_mode "all users" /AllUsers "$drive_c/Program Files/Velquist" \
  "$all_users_menu/Velquist.lnk" "$key"

user_home=$(ls -d "$drive_c"/users/*/AppData/Local | grep -v /Public/ | head -n1)
user_home=${user_home%/AppData/Local}
check_mode "current user" /CurrentUser "$user_home/AppData/Local/Programs/Velquist" \
  "$user_home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Velquist.lnk" "$user_key"

echo "installer: $passed passed, $failed failed"
[ $failed -eq 0 ]
