#!/bin/sh
# SIGTERM in the middle of a long soak ends the playtest tool within a few seconds, through its own exit: a
# failure's code, not the signal's, and a line that says it was stopped.
# Usage: playtest_stops_on_signal.sh PLAYTEST
playtest="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$playtest" soak --seed 1 --minutes 60 >"$out" 2>&1 &
pid=$!
sleep "${PLAYTEST_SIGNAL_AFTER:-8}"
kill -TERM "$pid"
waited=0
while kill -0 "$pid" 2>/dev/null; do
  waited=$((waited + 1))
  if [ "$waited" -gt 300 ]; then
    kill -KILL "$pid"
    echo "still running 30 s after SIGTERM"
    exit 1
  fi
  sleep 0.1
done
wait "$pid"
code=$?
if [ "$code" -eq 0 ] || [ "$code" -gt 128 ]; then
  echo "exit code $code: expected a failure from the tool itself"
  tail -n 5 "$out"
  exit 1
fi
if ! grep -q "stopped by a signal before the end" "$out"; then
  echo "no stop line"
  tail -n 5 "$out"
  exit 1
fi
echo "stopped after SIGTERM with exit code $code"
