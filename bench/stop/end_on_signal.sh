#!/bin/sh
# Times the program's end on SIGTERM a few seconds into each job, against its floor (a bare
# process attached to the same books ending on the same signal): end_on_signal --measure.
# "--kill" among the jobs kills the program instead (SIGKILL): how long LibreOffice outlives it.
#
#   bench/stop/end_on_signal.sh <build folder> <cache folder> [seconds into the job, 3] [--kill] [job...]
set -eu
build=$1
cache=$2
delay=${3:-3}
[ $# -gt 3 ] && shift 3 || set --
exec "$build/bench/stop/end_on_signal" --measure "$cache" --delay "$delay" "$@"
