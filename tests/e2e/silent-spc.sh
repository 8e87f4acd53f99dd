# Sourced by the end-to-end runners.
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
