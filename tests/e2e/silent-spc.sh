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
