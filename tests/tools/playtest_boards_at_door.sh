#!/bin/sh
# A script that goes to a parked vehicle's door and presses the get-in key at once boards it: "go SPOT door" ends
# with him standing and the get-in offered, so the key press that follows reaches it. Each kind is boarded and, once
# the get-out is offered (a few seconds after the get-in), left in turn.
# Usage: playtest_boards_at_door.sh PLAYTEST
playtest="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Spot, then the number of the kind expected in the saddle or seat (the game's vehicle kinds).
cases="MotorbikeSpot 2
BicycleSpot 3
TankSpot 4
ScooterBerth 2"
{
  echo "wait 3"
  echo "clear"
  echo "$cases" | while read -r spot kind; do
    echo "go $spot door"
    echo "key f press"
    echo "wait 6"
    echo "where"
    echo "key f press"
    echo "wait 4"
  done
} >"$dir/script"
if ! "$playtest" script "$dir/script" --scene GamePlay >"$dir/out" 2>&1; then
  echo "the script failed"
  tail -n 10 "$dir/out"
  exit 1
fi
got=$(grep -o '"riding":-\{0,1\}[0-9]*' "$dir/out" | cut -d: -f2 | tr '\n' ' ')
want=$(echo "$cases" | cut -d' ' -f2 | tr '\n' ' ')
if [ "$got" != "$want" ]; then
  echo "boarded kinds: got [$got], expected [$want]"
  grep -v '^\[' "$dir/out" | tail -n 10
  exit 1
fi
