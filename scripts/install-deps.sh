#!/usr/bin/env bash
# Installs the Debian packages that one of Velquist's jobs needs, and nothing more:
#   install-deps.sh run       building and running the program (make run)
#   install-deps.sh headless  a virtual X server and a window manager, for running the program
#                             where there is no display (make run on a server or in a container)
#   install-deps.sh package   building the Debian package (make package)
#   install-deps.sh windows   cross-building the Windows program and its installer (make windows)
#   install-deps.sh test      everything the tests need (make test): all of the above, the test
#                             players, the sound servers, Wine, sway and the linters
# Several groups may be named at once. Does nothing when the packages are all there already.
# Run as root or as a user with sudo.
set -euo pipefail

# The program's own build and what it needs at run time: a user's desktop gets nothing else.
run=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # the window's icon, and the window as a native Wayland client
  libqt6svg6 qt6-wayland
  # the players are found and asked through GIO and the session bus, their windows through XCB
  libglib2.0-dev libxcb1-dev libxcb-res0-dev libx11-dev libx11-xcb-dev
  # the end fade sets the players' volumes through the sound server's client library
  libpulse-dev
  # the desktop's file-type database, which tells SPC files and lists apart
  shared-mime-info
)

headless=(xvfb xauth openbox x11-utils xfonts-base dbus-daemon)

package=("${run[@]}" dpkg-dev file)

windows=(cmake g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 librsvg2-bin icoutils nsis)

test=(
  "${run[@]}" "${headless[@]}" "${package[@]}" "${windows[@]}"
  # the sanitizer and fuzz builds, the Windows build of the tests, the static checks, the unit
  # tests and the benchmarks
  ninja-build clang libclang-rt-14-dev lld clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  # input and window tools for driving the windows
  xdotool wmctrl procps
  # a session bus of the tests' own, a look at it from the scripts, and a media controller
  # to drive the program through it
  dbus-daemon libglib2.0-bin playerctl
  # a Wayland desktop without a screen, and typing into it
  sway wtype
  # a player that keeps one copy running and hands it the files
  audacious
  # the window read as assistive technology reads it: the accessibility bus and its Python client
  at-spi2-core python3-pyatspi
  # a real SPC player for the end-to-end run (it plays SPC files through libgme)
  mpv
  # the tests run a sound server of their own and read its streams: PulseAudio, and PipeWire
  # with its PulseAudio server
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber
  # the desktop's default-application tools
  desktop-file-utils xdg-utils
  # the Windows programs run under Wine; objdump reads their PE header
  wine64
  # the package's own checks
  lintian man-db appstream
)

[ $# -gt 0 ] || { echo "usage: install-deps.sh run|headless|package|windows|test ..." >&2; exit 2; }
wanted=()
for group in "$@"; do
  case "$group" in
    run) wanted+=("${run[@]}") ;;
    headless) wanted+=("${headless[@]}") ;;
    package) wanted+=("${package[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    test) wanted+=("${test[@]}") ;;
    *) echo "install-deps.sh: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
