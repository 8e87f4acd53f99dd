# The SPC files and the lists a case plays. Sourced by the runners.
# silent_spc PATH: writes a valid SPC file that plays silence: the header (signature, no ID666
# tag, version 30, PC 0x0200, SP 0xEF), 64 KiB of RAM (all NOP), the 128 DSP registers (FLG
# 0xE0: reset, muted, echo off), then the unused and extra RAM.
silent_spc() {
  {
    printf 'SNES-SPC700 Sound File Data v0.30\x1a\x1a\x1b\x1e'
    printf '\x00\x02\x00\x00\x00\x00\xef'
    head -c $((0x100 - 0x2c)) /dev/zero
    head -c 65536 /dev/zero
    head -c $((0x6c)) /dev/zero
    printf '\xe0'
    head -c $((128 - 0x6d + 64 + 64)) /dev/zero
  } >"$1"
}

# tone_spc PATH: writes an SPC file that plays a square wave for ever. Players that end a track
# which starts with a long silence (libgme does, after 21 seconds of emulation, which a player
# may run through at once) play this one for as long as they are left to. Voice 0 plays one
# looping BRR block (range 11: +7 eight times, -8 eight times) from the sample table at 0x0300,
# keyed on by the saved KON register; the program is a branch to itself at 0x0200.
tone_spc() {
  zeros() { head -c "$1" /dev/zero; }
  {
    printf 'SNES-SPC700 Sound File Data v0.30\x1a\x1a\x1b\x1e'
    printf '\x00\x02\x00\x00\x00\x00\xef'
    zeros $((0x100 - 0x2c))
    # RAM: the program, the sample table, the sample.
    zeros $((0x0200))
    printf '\x2f\xfe'
    zeros $((0x0300 - 0x0202))
    printf '\x00\x04\x00\x04'
    zeros $((0x0400 - 0x0304))
    printf '\xb3\x77\x77\x77\x77\x88\x88\x88\x88'
    zeros $((0x10000 - 0x0409))
    # DSP: voice 0 at full volume, pitch 0x1000, sample 0, direct gain; main volume; KON 1;
    # sample table page 3; FLG: echo writes off, not muted.
    printf '\x7f\x7f\x00\x10\x00\x00\x00\x7f'
    zeros 4
    printf '\x7f'
    zeros 15
    printf '\x7f'
    zeros 47
    printf '\x01'
    zeros 16
    printf '\x03'
    zeros 14
    printf '\x20'
    zeros 19
    # Unused bytes and the extra RAM.
    zeros 128
  } >"$1"
}

# spc_file NAME [FOLDER]: a silent SPC file NAME in FOLDER (the list's folder by default).
# audacious ends a track that starts with a long silence at once, and a case that listens to
# the players needs something to hear: they get a tone.
spc_file() {
  if [ "$player" = audacious ] || [ "$player" = mpv-sound ]; then
    tone_spc "${2:-$list_dir}/$1"
  else
    silent_spc "${2:-$list_dir}/$1"
  fi
}

# tagged_spc_file NAME TTT: the same silent SPC file, with an ID666 tag whose length (at
# 0xA9) is the text TTT, as the tag reader reads it.
tagged_spc_file() {
  spc_file "$1"
  local file=$list_dir/$1
  printf '\x1a' | dd of="$file" bs=1 seek=$((0x23)) conv=notrunc status=none
  printf '%s' "$2" | dd of="$file" bs=1 seek=$((0xa9)) conv=notrunc status=none
}

# faded_spc_file NAME FADE_MS [SECONDS]: the same silent SPC file, with a text ID666 tag
# whose fade (at 0xAC, five digits) is FADE_MS milliseconds and whose length (at 0xA9) is the
# text SECONDS, 060 unless given.
faded_spc_file() {
  [ "$2" -le 99999 ] || fail "a text fade has five digits at most, not: $2"
  spc_file "$1"
  local file=$list_dir/$1
  printf '\x1a' | dd of="$file" bs=1 seek=$((0x23)) conv=notrunc status=none
  printf '%s' "${3:-060}" | dd of="$file" bs=1 seek=$((0xa9)) conv=notrunc status=none
  printf '%05d' "$((10#$2))" | dd of="$file" bs=1 seek=$((0xac)) conv=notrunc status=none
}

# write_list FILE LINE_END NAME,TIME...
write_list() {
  local file=$1 line_end=$2
  shift 2
  : >"$file"
  local entry
  for entry in "$@"; do printf '%s%b' "$entry" "$line_end" >>"$file"; done
}

# write_songs_list LINE_END TIME1 TIME2 TIME3: first.spc, second.spc and third.spc with these
# times, listed in $list_dir/songs.spl; their entries ("NAME,TIME") are left in `songs`.
songs=()
write_songs_list() {
  local line_end=$1
  shift
  local -a names=(first.spc second.spc third.spc) entry_times=("$@")
  [ "${#entry_times[@]}" -eq 3 ] || fail "three times are needed, not: $*"
  local k
  songs=()
  for k in 0 1 2; do
    spc_file "${names[k]}"
    songs+=("${names[k]},${entry_times[k]}")
  done
  write_list "$list_dir/songs.spl" "$line_end" "${songs[@]}"
}
