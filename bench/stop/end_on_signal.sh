#!/bin/sh
# Starts end_on_signal for each job, sends SIGTERM a few seconds into the job, and prints
# the time from the signal to the process's exit and its exit code.
#
#   bench/stop/end_on_signal.sh <build folder> <cache folder> [seconds into the job, 3] [job...]
set -eu
build=$1
cache=$2
delay=${3:-3}
[ $# -gt 3 ] && shift 3 || set -- licon cop planilha anuais sagres
program=$build/bench/stop/end_on_signal
for job in "$@"; do
  log=$(mktemp)
  QT_QPA_PLATFORM=offscreen "$program" "$cache" "$job" >"$log" 2>&1 &
  pid=$!
  while ! grep -q '^murav-job$' "$log"; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep "$delay"
  if grep -q '^murav-job-done$' "$log"; then
    echo "$job: ended by itself before the signal"
    wait "$pid" || true
    rm -f "$log"
    continue
  fi
  start=$(date +%s.%N)
  kill -TERM "$pid"
  code=0
  wait "$pid" || code=$?
  end=$(date +%s.%N)
  awk -v j="$job" -v s="$start" -v e="$end" -v c="$code" \
    'BEGIN { printf "%s: %.2f s from the signal to the exit, exit code %s\n", j, e - s, c }'
  rm -f "$log"
done
