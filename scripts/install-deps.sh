#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Velquist need.
# Does nothing when they are all there already. Run as root or as a user with sudo.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld clang-format clang-tidy
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libgl-dev
  # running as a native Wayland client
  qt6-wayland
  libglib2.0-dev libxcb1-dev libxcb-res0-dev libx11-dev libx11-xcb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # velquist-mklist reads the play lengths of SPC files with libgme
  libgme-dev
  # running the tests: a virtual X server, a window manager, input and window tools
  xvfb xauth openbox xdotool wmctrl x11-utils xfonts-base procps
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
  # the end fade sets the players' volumes through the sound server's client library; the
  # tests run a sound server of their own and read its streams
  libpulse-dev pulseaudio pulseaudio-utils
  # ... and the same through PipeWire's PulseAudio server
  pipewire pipewire-pulse wireplumber
  # the desktop's file-type database and default-application tools
  shared-mime-info desktop-file-utils xdg-utils
  # the Windows backend, cross-compiled and run under Wine; objdump reads its PE header
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64
  # the Windows program's icon and installer
  librsvg2-bin icoutils nsis
  # packaging, and the package's own checks
  dpkg-dev file lintian man-db appstream
)

missing=()
for p in "${packages[@]}"; do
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
