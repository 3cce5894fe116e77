#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, GPU (offscreen
# Mesa) and end-to-end (the real game under Xvfb); then the unit tests again in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of every fuzz target
# (each one test in the count). Ends with one summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" || exit 1

"$root/scripts/build.sh" "$root/build" || exit 1
(cd "$root/build" && ctest -j2 --output-on-failure --timeout 300) | tee "$root/build/ctest.log"

# A failed end-to-end test runs once more before it counts: these tests drive real X11
# windows, whose timing on a loaded machine is not the game's; a real fault fails twice.
# Unit and GPU tests get no second run: a fault that shows in some runs only is a fault.
retried=$(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \(e2e\.[^ ]*\) .*/\1/p' \
  "$root/build/ctest.log" | tr '\n' ' ')
recovered=0
if [ -n "$retried" ]; then
  pattern="^($(echo $retried | tr ' ' '|'))\$"
  (cd "$root/build" && ctest -R "$pattern" --output-on-failure --timeout 300) | tee "$root/build/ctest-retry.log"
  recovered=$(grep -cE 'Test +#[0-9]+: e2e\.[^ ]+ \.* +Passed' "$root/build/ctest-retry.log")
fi

# The sanitizers check the unit tests, so only they and what they need are built; at -O1,
# the optimisation the sanitizers are made for, which compiles in about two thirds of the
# time -O2 takes with them.
"$root/scripts/build.sh" "$root/build-sanitize" -DVELL_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" \
  vell_unit_tests || exit 1
(cd "$root/build-sanitize" && ctest -j2 -L unit --output-on-failure --timeout 300) | tee "$root/build-sanitize/ctest.log"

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
# The second run's outcome is the one that counts.
if [ -n "$retried" ]; then
  passed=$((passed + recovered))
  failed=$((failed - recovered))
  echo "retried:" $retried
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
