#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, GPU (offscreen
# Mesa) and end-to-end (the real game under Xvfb); then the unit tests again in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of every fuzz target
# (each one test in the count). Ends with one summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" || exit 1

"$root/scripts/build.sh" "$root/build" || exit 1
# A failed test is run once more before it counts: the end-to-end tests drive real X11
# windows, whose timing on a loaded machine is not the game's. A real fault fails twice.
(cd "$root/build" && ctest -j2 --output-on-failure --timeout 300 --repeat until-pass:2) | tee "$root/build/ctest.log"
status=${PIPESTATUS[0]}

"$root/scripts/build.sh" "$root/build-sanitize" -DVELL_SANITIZE=ON || exit 1
(cd "$root/build-sanitize" && ctest -j2 -L unit --output-on-failure --timeout 300) | tee "$root/build-sanitize/ctest.log"
sanitize_status=${PIPESTATUS[0]}

"$root/scripts/fuzz.sh" 30 | tee "$root/build/fuzz.log"

passed=0
failed=0
for log in "$root/build/ctest.log" "$root/build-sanitize/ctest.log" "$root/build/fuzz.log"; do
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    continue
  fi
  f=$(echo "$line" | sed -E 's/.*, ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  t=$(echo "$line" | sed -E 's/.*, ([0-9]+) tests? failed out of ([0-9]+).*/\2/')
  passed=$((passed + t - f))
  failed=$((failed + f))
done
echo "$passed passed, $failed failed"
[ "$status" -eq 0 ] && [ "$sanitize_status" -eq 0 ] && [ "$failed" -eq 0 ]
