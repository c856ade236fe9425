#!/usr/bin/env bash
# The window ends on SIGTERM as the scripted modes do: at its next frame, with
# its trace whole, and exit status 143.
#     window_signal.sh PROGRAM WORK_DIR     (run under xvfb-run)
set -u
program=$1
work=$2
mkdir -p "$work"
trace="$work/window-signal-trace.txt"
rm -f "$trace"
"$program" --trace "$trace" & pid=$!
# Wait for the title (the trace is written a line at a time), then ask it to stop.
for _ in $(seq 1500); do
  grep -q "scene HelloWorld" "$trace" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.02
done
kill -TERM "$pid"
# A generous bound: it stops at its next frame, a few milliseconds away.
for _ in $(seq 250); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.02
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  echo "the window did not stop within 5 s of SIGTERM" >&2
  exit 1
fi
wait "$pid"
status=$?
last=$(tail -n 1 "$trace")
echo "exit status $status; the trace ends with: $last"
[ "$status" -eq 143 ] && [ "${last#* }" = "host stopped by SIGTERM" ]
