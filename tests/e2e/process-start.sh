# Sourced by the end-to-end runners, which define now_ms.
# process_start_ms PID: when the process started, in milliseconds since the Unix epoch, from
# its own start time (the kernel's, in clock ticks after boot), so that it does not depend on
# how quickly a watcher comes round on a busy machine. Fails when the process is gone.
process_start_ms() {
  local uptime ticks boot_ms
  read -r uptime _ </proc/uptime
  boot_ms=$(($(now_ms) - 10#${uptime%.*} * 1000 - 10#${uptime#*.} * 10))
  # Field 22 of /proc/PID/stat; the name field before it has no blanks for the players here.
  ticks=$(cut -d' ' -f22 "/proc/$1/stat" 2>/dev/null) && [ -n "$ticks" ] || return 1
  echo $((boot_ms + ticks * 1000 / $(getconf CLK_TCK)))
}
