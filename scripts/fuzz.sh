#!/usr/bin/env bash
# Fuzzes every reader of outside bytes: builds the targets of tests/fuzz with clang
# (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz and runs each
# for the given seconds, two at a time. Each corpus starts from the baked files of
# build/resources (run scripts/build.sh first), compiled shader blobs of the effect file
# and the small hand-made files of tests/fuzz/seeds; what a run adds stays in
# build-fuzz/corpus for the next. Any crash, leak, hang, out-of-memory or sanitizer report
# fails its target, naming the input that caused it. Ends with a line in the form of
# ctest's: "N% tests passed, M tests failed out of T".
# Usage: scripts/fuzz.sh [seconds per target] [target...]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(const texture static_model anim_model shader_blob)
build=$root/build
fuzz=$root/build-fuzz

if [ ! -d "$build/resources" ]; then
  echo "fuzz: $build/resources is missing: run scripts/build.sh first"
  exit 1
fi
export CCACHE_BASEDIR="$root"
CC=clang-14 CXX=clang++-14 cmake -S "$root/tests/fuzz" -B "$fuzz" -DCMAKE_BUILD_TYPE=None >/dev/null || exit 1
cmake --build "$fuzz" -j2 >"$fuzz/build.log" 2>&1 || { cat "$fuzz/build.log"; exit 1; }
cmake --build "$build" -j2 --target vell_shader_seeds >/dev/null || exit 1

# Starting files, per target: the baked ones (textures up to 100 KB, so that an execution
# stays short) and the hand-made ones.
seeds=$fuzz/seeds
rm -rf "$seeds"
for t in "${targets[@]}"; do
  mkdir -p "$seeds/$t" "$fuzz/corpus/$t"
  cp "$root/tests/fuzz/seeds/$t/"* "$seeds/$t/" 2>/dev/null
done
res=$build/resources
[ -d "$seeds/const" ] && cp "$res/config" "$seeds/const/"
[ -d "$seeds/texture" ] && find "$res" \( -name '*.dds' -o -name '*.png' \) -size -100k \
  -exec sh -c 'cp "$1" "$2/$(basename "$(dirname "$1")")_$(basename "$1")"' _ {} "$seeds/texture" \;
[ -d "$seeds/static_model" ] && cp "$res"/static_models/*.bin "$seeds/static_model/"
[ -d "$seeds/anim_model" ] && cp "$res"/animated_models/*.bin "$seeds/anim_model/"
if [ -d "$seeds/shader_blob" ]; then
  (cd "$build" && ./tests/vell_shader_seeds resources/sh11.fx "$seeds/shader_blob" \
    VSPosTex:vs_5_0 VSTerrain:vs_5_0 VSPosNorTexWBone:vs_5_0 VSInstance:vs_4_0 \
    PSTerrain:ps_5_0 PSFont:ps_5_0 PSPosNorTex:ps_4_0 PSEmpty:ps_5_0) || exit 1
fi

mkdir -p "$fuzz/crashes" "$fuzz/logs"
run_target() {
  local t=$1 log=$fuzz/logs/$1.log
  (cd "$fuzz" && nice ./"fuzz_$t" "corpus/$t" "seeds/$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$fuzz/crashes/$t-") >"$log" 2>&1
  local rc=$?
  local done_line runs
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)
  runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$')
  if [ "$rc" -eq 0 ]; then
    echo "fuzz_$t: passed, ${runs:-?} runs, $(echo "$done_line" | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+')" \
      >"$fuzz/logs/$t.result"
  else
    local input what
    input=$(grep -oE 'Test unit written to .*' "$log" | tail -1 | sed 's/Test unit written to //')
    what=$(grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -2 | tr '\n' ' ')
    echo "fuzz_$t: FAILED (exit $rc): ${what:-see $log}; input: ${input:-none written}; log: $log;" \
      "reproduce: $fuzz/fuzz_$t ${input:-}" >"$fuzz/logs/$t.result"
  fi
}

for t in "${targets[@]}"; do
  rm -f "$fuzz/logs/$t.result"
  run_target "$t" &
  while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n; done
done
wait

passed=0
failed=0
for t in "${targets[@]}"; do
  if grep -q ': passed' "$fuzz/logs/$t.result" 2>/dev/null; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
  cat "$fuzz/logs/$t.result" 2>/dev/null || echo "fuzz_$t: FAILED: no result"
done
total=$((passed + failed))
echo "fuzz: $((100 * passed / total))% tests passed, $failed tests failed out of $total"
[ "$failed" -eq 0 ]
