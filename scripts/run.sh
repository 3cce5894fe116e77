#!/usr/bin/env bash
# Installs what is missing, builds the game and the baker, bakes resources/ and starts
# the game. The tests are built by scripts/test.sh.
# Without a display the game runs under Xvfb and its screen is saved every two seconds
# to build/screen.png; stop it with Ctrl+C.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" vell resources
cd "$root/build"

if [ -n "${DISPLAY:-}" ]; then
  exec ./vell
fi

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
./vell &
game=$!
trap 'kill $game $xvfb 2>/dev/null || true' EXIT INT TERM
echo "No display: the game runs under Xvfb ($display)."
echo "Its screen is saved to $root/build/screen.png every two seconds."
echo "Drive it with: DISPLAY=$display xdotool ...; stop with Ctrl+C."
while kill -0 $game 2>/dev/null; do
  sleep 2
  import -display "$display" -window root "$root/build/screen.png" 2>/dev/null || true
done
wait $game
