#!/usr/bin/env bash
# Checks the Windows program's PE header and its installer in the Wine prefix $WINEPREFIX
# (fresh, set to Windows 10, with its server running and an X display):
#   - velquist.exe's header says Windows 10 (subsystem and OS version 10.0);
#   - on an older Windows the installer refuses and installs nothing;
#   - an older version installed for all users: a per-user install beside it is refused;
#     while the installed program runs, an upgrade and an uninstall are refused and change
#     nothing, and the program keeps running; once it is closed, the upgrade replaces the
#     program and keeps one uninstall entry;
#   - an install for all users and one for the current user each put the program, its
#     read-me, the uninstaller, the Start-menu shortcut (starting in the Music folder) and the
#     uninstall entry (with its publisher, icon, size and version) in place; an install of the
#     other kind beside the per-user one is refused; the installed program starts and shows
#     its window (checked by the window test); a silent uninstall removes all of it;
#   - the list type: each install registers its ProgID for ".spl" in its scope, with the
#     program's open command and icon, and makes it ".spl"'s program only where no other
#     program holds ".spl" (the per-user install meets one); a list opened by its type
#     starts the installed program with it; the uninstall removes all of it and leaves the
#     other program's ".spl" as it was.
# Prints "N passed, N failed" last.
#   check-installer.sh WINE SETUP_EXE VELQUIST_EXE OLDER_SETUP_EXE OLDER_VELQUIST_EXE WINDOW_TEST_EXE
# The older installer carries OLDER_VELQUIST_EXE, a velquist.exe that differs from VELQUIST_EXE.
set -uo pipefail
wine=$1 installer=$2 velquist_exe=$3 older_installer=$4 older_exe=$5 window_test=$6
drive_c=$WINEPREFIX/drive_c
key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velquist'
user_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velquist'
classes='HKEY_LOCAL_MACHINE\Software\Classes'
user_classes='HKEY_CURRENT_USER\Software\Classes'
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
# reg ends its lines with CR LF.
registry_has() { timeout 30 "$wine" reg query "$1" >"$out" 2>&1 && tr -d '\r' <"$out" | grep -Eq "$2"; }
registry_lacks() { ! timeout 30 "$wine" reg query "$1" >"$out" 2>&1; }
windows_path() { local p=${1#"$drive_c"}; echo "C:${p//\//\\}"; }
# run_setup SETUP_EXE ARGS...: runs an installer silently; its exit code is returned.
run_setup() {
  local setup=$1
  shift
  timeout 60 "$wine" "Z:${setup//\//\\}" /S "$@" >"$out" 2>&1
}
# The working folder stored in a shortcut, among its UTF-16 strings.
shortcut_has_folder() { strings -el "$1" | grep -qxF "$2"; }
no_path() { test ! -e "$1"; }
window_shown() { xdotool search --name "$1" >/dev/null 2>&1; }
exit_code_not_zero() { [ "$1" -ne 0 ]; }

# --- The program's PE header says Windows 10, so an older Windows refuses it itself.
x86_64-w64-mingw32-objdump -p "$velquist_exe" >"$out"
for field in MajorSubsystemVersion MajorOSystemVersion; do
  check "velquist.exe: $field is 10" grep -Eq "^$field[[:space:]]+10$" "$out"
done
for field in MinorSubsystemVersion MinorOSystemVersion; do
  check "velquist.exe: $field is 0" grep -Eq "^$field[[:space:]]+0$" "$out"
done

all_users_folder="$drive_c/Program Files/Velquist"
all_users_shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velquist.lnk"
user_home=$(ls -d "$drive_c"/users/*/AppData/Local | grep -v /Public/ | head -n1)
user_home=${user_home%/AppData/Local}
user_folder="$user_home/AppData/Local/Programs/Velquist"
user_shortcut="$user_home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Velquist.lnk"

# --- Before Windows 10 version 1607 the installer refuses and installs nothing.
timeout 30 "$wine" winecfg -v win7 >"$out" 2>&1
run_setup "$installer" /AllUsers
check "Windows 7: the installer refuses (exit code $?)" exit_code_not_zero $?
check "Windows 7: nothing installed" no_path "$all_users_folder"
timeout 30 "$wine" winecfg -v win10 >"$out" 2>&1

# --- An older version for all users; a per-user install beside it is refused.
run_setup "$older_installer" /AllUsers
check "older version: installer exit code" [ $? -eq 0 ]
check "older version: its velquist.exe installed" cmp -s "$older_exe" "$all_users_folder/velquist.exe"
run_setup "$installer" /CurrentUser
check "per-user beside all-users: refused (exit code $?)" exit_code_not_zero $?
check "per-user beside all-users: no per-user folder" no_path "$user_folder"
check "per-user beside all-users: no per-user shortcut" no_path "$user_shortcut"
check "per-user beside all-users: no per-user entry" registry_lacks "$user_key"

# --- While the installed program runs, nothing is changed and it keeps running.
"$wine" "$(windows_path "$all_users_folder/velquist.exe")" >/dev/null 2>&1 &
program=$!
check "running: the installed program shows its window" \
  wait_until 30 window_shown '^Velquist$'
run_setup "$installer"
check "running: the upgrade is refused (exit code $?)" exit_code_not_zero $?
check "running: the upgrade leaves the older velquist.exe" \
  cmp -s "$older_exe" "$all_users_folder/velquist.exe"
check "running: the upgrade leaves the older version in the entry" \
  registry_has "$key" 'DisplayVersion.*0\.9\.0'
# The uninstaller is run in place (_?=, given unquoted through a batch file) so that its exit
# code is its own rather than that of the copy it otherwise starts.
printf '@"%s\\uninstall.exe" /S _?=%s\r\n@exit /b %%ERRORLEVEL%%\r\n' \
  "$(windows_path "$all_users_folder")" "$(windows_path "$all_users_folder")" \
  >"$drive_c/uninstall-in-place.bat"
timeout 60 "$wine" cmd /c 'C:\uninstall-in-place.bat' >"$out" 2>&1
check "running: the uninstall is refused (exit code $?)" exit_code_not_zero $?
rm -f "$drive_c/uninstall-in-place.bat"
for file in velquist.exe README.txt uninstall.exe; do
  check "running: the uninstall leaves $file" test -f "$all_users_folder/$file"
done
check "running: the uninstall leaves the shortcut" test -f "$all_users_shortcut"
check "running: the uninstall leaves the entry" registry_has "$key" 'DisplayName.*Velquist'
check "running: the program still runs" kill -0 "$program"
# Closed as the user would close it: its window is asked to close.
timeout 30 "$wine" taskkill /IM velquist.exe >"$out" 2>&1
check "running: the program ends when asked" wait_until 30 eval "! kill -0 $program 2>/dev/null"
wait "$program" 2>/dev/null

# --- Closed, the upgrade (which follows the installed kind) replaces the program.
run_setup "$installer"
check "upgrade: installer exit code" [ $? -eq 0 ]
check "upgrade: the new velquist.exe in place" cmp -s "$velquist_exe" "$all_users_folder/velquist.exe"
check "upgrade: the entry has the new version" \
  registry_has "$key" "DisplayVersion.*REG_SZ[[:space:]]+$(basename "$installer" | sed 's/^velquist-//; s/-setup.exe$//')$"
check "upgrade: no per-user entry beside the one entry" registry_lacks "$user_key"
check "upgrade: no per-user shortcut beside the one shortcut" no_path "$user_shortcut"

# check_installed NAME FOLDER SHORTCUT KEY SHORTCUT_FOLDER: the install in place, its entry's
# values, its shortcut's working folder, and the installed program's window.
check_installed() {
  local mode=$1 folder=$2 shortcut=$3 entry=$4 start_in=$5
  check "$mode: velquist.exe in $folder" test -f "$folder/velquist.exe"
  check "$mode: README.txt in $folder" test -f "$folder/README.txt"
  check "$mode: uninstall.exe in $folder" test -f "$folder/uninstall.exe"
  check "$mode: Start-menu shortcut $shortcut" test -f "$shortcut"
  check "$mode: shortcut starts in $start_in" shortcut_has_folder "$shortcut" "$start_in"
  # The folder as an extended regular expression.
  local at value
  at=$(windows_path "$folder" | sed 's/\\/\\\\/g')
  for value in \
    'DisplayName[[:space:]]+REG_SZ[[:space:]]+Velquist$' \
    'DisplayVersion[[:space:]]+REG_SZ[[:space:]]+[0-9]' \
    'Publisher[[:space:]]+REG_SZ[[:space:]]+Velquist developers$' \
    "DisplayIcon[[:space:]]+REG_SZ[[:space:]]+$at\\\\velquist.exe,0$" \
    'EstimatedSize[[:space:]]+REG_DWORD[[:space:]]+0x[0-9a-f]*[1-9a-f]' \
    'NoModify[[:space:]]+REG_DWORD[[:space:]]+0x1$' \
    'NoRepair[[:space:]]+REG_DWORD[[:space:]]+0x1$' \
    "UninstallString[[:space:]]+REG_SZ[[:space:]]+\"$at\\\\uninstall.exe\""; do
    check "$mode: uninstall entry has ${value%%\[*}" registry_has "$entry" "$value"
  done

  # The installed program starts and shows its window as designed.
  timeout 60 "$wine" "Z:${window_test//\//\\}" "$(windows_path "$folder/velquist.exe")" \
    >"$out" 2>&1
  local rc=$?
  check "$mode: the installed program starts and its window checks pass ($(tail -n1 "$out"))" \
    [ $rc -eq 0 ]
  [ $rc -eq 0 ] || cat "$out"
}

# check_list_type NAME CLASSES FOLDER OWNER: the ProgID Velquist.List in the classes key
# CLASSES, opening lists with FOLDER's velquist.exe; offered for ".spl", whose program is OWNER.
check_list_type() {
  local mode=$1 classes=$2 folder=$3 owner=$4 at
  at=$(windows_path "$folder" | sed 's/\\/\\\\/g')
  check "$mode: Velquist.List opens a list with velquist.exe" \
    registry_has "$classes\\Velquist.List\\shell\\open\\command" \
    "REG_SZ[[:space:]]+\"$at\\\\velquist.exe\" \"%1\"$"
  check "$mode: Velquist.List has the program's icon" \
    registry_has "$classes\\Velquist.List\\DefaultIcon" "REG_SZ[[:space:]]+$at\\\\velquist.exe,0$"
  check "$mode: Velquist.List offered for .spl" \
    registry_has "$classes\\.spl\\OpenWithProgids" '^ *Velquist\.List[[:space:]]+REG_NONE'
  check "$mode: .spl's program is $owner" \
    registry_has "$classes\\.spl" "^ *\\(Default\\)[[:space:]]+REG_SZ[[:space:]]+$owner$"
}

# A malformed list opened by its type (Wine reads file types from HKLM only): the installed
# program starts with it and shows the Open command's message beside its window.
check_list_opens() {
  printf 'first.spc,001\r\nsecond.spc,1,0\r\n' >"$drive_c/broken.spl"
  timeout 30 "$wine" start 'C:\broken.spl' >"$out" 2>&1
  two_windows() { [ "$(xdotool search --onlyvisible --name '^Velquist$' 2>/dev/null | wc -l)" = 2 ]; }
  check "all users: a list opened by its type starts velquist.exe with it" wait_until 30 two_windows
  timeout 30 "$wine" taskkill /F /IM velquist.exe >"$out" 2>&1
  check "all users: the program ends" wait_until 30 eval '! window_shown "^Velquist$"'
  rm -f "$drive_c/broken.spl"
}

# check_uninstall NAME FOLDER SHORTCUT KEY
check_uninstall() {
  local mode=$1 folder=$2 shortcut=$3 entry=$4
  timeout 60 "$wine" "$(windows_path "$folder/uninstall.exe")" /S >"$out" 2>&1
  check "$mode: uninstall removes the folder" wait_until 30 test ! -e "$folder"
  check "$mode: uninstall removes the shortcut" wait_until 10 test ! -e "$shortcut"
  check "$mode: uninstall removes the entry" wait_until 10 registry_lacks "$entry"
}

# The all-users shortcut is shared: it names the Music folder of whoever starts it.
check_installed "all users" "$all_users_folder" "$all_users_shortcut" "$key" '%USERPROFILE%\Music'
check_list_type "all users" "$classes" "$all_users_folder" 'Velquist\.List'
check_list_opens
check_uninstall "all users" "$all_users_folder" "$all_users_shortcut" "$key"
check "all users: uninstall removes Velquist.List" registry_lacks "$classes\\Velquist.List"
check "all users: uninstall removes .spl" registry_lacks "$classes\\.spl"

# --- For the current user, with ".spl" held by another program; an all-users install beside
# it is refused.
timeout 30 "$wine" reg add "$user_classes\\.spl" /ve /d Other.List /f >"$out" 2>&1
timeout 30 "$wine" reg add "$user_classes\\.spl\\OpenWithProgids" /v Other.List /f >"$out" 2>&1
run_setup "$installer" /CurrentUser
check "current user: installer exit code" [ $? -eq 0 ]
check_installed "current user" "$user_folder" "$user_shortcut" "$user_key" \
  "$(windows_path "$user_home")\\Music"
check_list_type "current user" "$user_classes" "$user_folder" 'Other\.List'
run_setup "$installer" /AllUsers
check "all-users beside per-user: refused (exit code $?)" exit_code_not_zero $?
check "all-users beside per-user: no all-users folder" no_path "$all_users_folder"
check "all-users beside per-user: no all-users entry" registry_lacks "$key"
check_uninstall "current user" "$user_folder" "$user_shortcut" "$user_key"
check "current user: uninstall removes Velquist.List" registry_lacks "$user_classes\\Velquist.List"
check "current user: uninstall leaves .spl's program" \
  registry_has "$user_classes\\.spl" '^ *\(Default\)[[:space:]]+REG_SZ[[:space:]]+Other\.List$'
check "current user: uninstall leaves the other program offered" \
  registry_has "$user_classes\\.spl\\OpenWithProgids" '^ *Other\.List[[:space:]]'
check "current user: uninstall withdraws Velquist.List from .spl" \
  eval '! registry_has "$user_classes\\.spl\\OpenWithProgids" Velquist'

echo "installer: $passed passed, $failed failed"
[ $failed -eq 0 ]
