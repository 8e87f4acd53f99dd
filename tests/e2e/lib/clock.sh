# The end-to-end tests' clock: notes stamped with the time since the run started, waiting
# for a condition with a deadline, and when a process started. Sourced by the runners; a
# waiting that times out calls the runner's own fail.

# now_ms: the wall clock in milliseconds since the Unix epoch. Read from bash's own clock:
# the watchers ask many times a second, and starting date(1) each time cost a run's worth
# of processes.
now_ms() {
  local micros=${EPOCHREALTIME/[.,]/}
  echo $((10#$micros / 1000))
}
# now_ms_in NAME: the same into the variable NAME, without the subshell that $(now_ms) costs
# each time a watcher comes round.
now_ms_in() {
  local micros=${EPOCHREALTIME/[.,]/}
  printf -v "$1" '%d' $((10#$micros / 1000))
}
t0=$(now_ms)

# snooze SECONDS: waits SECONDS (a decimal), without starting a process: a read on a pipe
# that nobody writes times out. The watchers wait twenty times a second, and a sleep(1)
# process each time was most of the processes a scenario started.
exec {snooze_fd}<> <(:)
snooze() { read -rt "$1" -u "$snooze_fd" || :; }

# note TEXT...: TEXT, stamped with the seconds since the run started, after note_tag ("e2e"
# unless the runner names itself).
note() {
  local elapsed
  now_ms_in elapsed
  elapsed=$((elapsed - t0))
  printf '[%s %3d.%02ds] %s\n' "${note_tag:-e2e}" $((elapsed / 1000)) $((elapsed % 1000 / 10)) "$*"
}

# within SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; false when it has not
# succeeded within SECONDS.
within() {
  local within_now within_deadline
  now_ms_in within_deadline
  within_deadline=$((within_deadline + $1 * 1000))
  shift
  until "$@"; do
    now_ms_in within_now
    [ "$within_now" -ge "$within_deadline" ] && return 1
    snooze 0.05
  done
}

# wait_for SECONDS WHAT COMMAND...: the same, failing the case with WHAT when COMMAND has not
# succeeded within SECONDS.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  within "$seconds" "$@" || fail "timed out after ${seconds}s waiting for $what"
}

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
