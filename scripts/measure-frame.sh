#!/usr/bin/env bash
# Frame times of the running game while the hero walks over new ground (regions stream in,
# creatures spawn): the game under Xvfb at 800 x 600 with Mesa's Gallium HUD dumping every
# frame's time, W held (with short turns past obstacles) for the given seconds after a warm-up.
# Prints fps, the 50th/99th percentile and the longest frame time, the frames longer than
# 1.5 x the median, the CPU time of the game's own thread against the whole process's
# (llvmpipe's threads do the rest), the process's CPU time per frame, and the load average
# before and after.
# Usage: scripts/measure-frame.sh [build folder] [seconds of walking]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$root/build}")
seconds=${2:-60}
source "$root/tests/e2e/lib.sh" "$build/vell" "$build"
source "$root/scripts/play.sh"

hud="$E2E_TMP/hud"
mkdir -p "$hud"
start_xvfb
folder=$(resources_copy)
# The console mirrored to debug.txt: with the slow-frame log, every frame over 30 ms leaves
# its update, draw and present times there.
cp --remove-destination "$build/resources/config" "$folder/resources/config"
printf '\001' | dd of="$folder/resources/config" bs=1 seek=16 conv=notrunc 2>/dev/null || fail "config not patched"
GALLIUM_HUD=frametime GALLIUM_HUD_PERIOD=0 GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_DUMP_DIR="$hud" \
    start_game "$folder" game
pid=$LAST_PID
window=$(start_playing 800 600) || fail "the game did not start playing"
frames="$hud/frametime_(ms)"
[ -s "$frames" ] || fail "Mesa wrote no frame times to $frames"
sleep 5 # warm-up: the first regions and creatures around the start

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
first=$(wc -l <"$frames")
first_log=$(wc -l <"$folder/debug.txt")
read -r main_before all_before < <(thread_ticks "$pid")
walk_for "$seconds"
read -r main_after all_after < <(thread_ticks "$pid")
last=$(wc -l <"$frames")
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
alive "$pid" "$window" || fail "the game died or showed an error while walking"

sed -n "$((first + 1)),${last}p" "$frames" | awk '{ print $NF }' | sort -g >"$E2E_TMP/sorted"
awk -v seconds="$seconds" -v tick="$(getconf CLK_TCK)" -v cores="$(nproc)" -v main=$((main_after - main_before)) -v all=$((all_after - all_before)) '
    { t[NR] = $1; sum += $1 }
    END {
        if (NR == 0) { print "no frames"; exit 1 }
        median = t[int((NR + 1) / 2)]
        for (i = 1; i <= NR; ++i) if (t[i] > 1.5 * median) slow++
        printf "frames %d in %d s: %.1f fps (mean frame %.1f ms)\n", NR, seconds, NR / seconds, sum / NR
        printf "frame time p50 %.1f ms, p99 %.1f ms, max %.1f ms; over 1.5 x median: %d\n",
            median, t[int(NR * 0.99 + 0.5)], t[NR], slow
        printf "game thread %.1f %% of the process CPU (%d of %d ticks)\n", all ? 100 * main / all : 0, main, all
        # On a shared machine the game gets only part of the cores: its CPU time per frame
        # bounds the frame rate it would reach with all of them.
        cpu = 1000 * all / tick / NR
        printf "process CPU %.1f ms per frame: at most %.1f fps with all %d cores\n", cpu, 1000 * cores / cpu, cores
    }' "$E2E_TMP/sorted" || fail "no frames while walking"
# The game thread's update (streaming and spawning happen there), draw-call and present
# times of the slow frames logged while walking.
tail -n +"$((first_log + 1))" "$folder/debug.txt" | tr -d '\r' | sed -n 's/^lf: [0-9.]* u:\([0-9.]*\) d:\([0-9.]*\) p:\([0-9.]*\).*/\1 \2 \3/p' |
    awk '{ for (k = 1; k <= 3; ++k) { if (1000 * $k > most[k]) most[k] = 1000 * $k; sum[k] += 1000 * $k } }
        END {
            if (NR == 0) { print "no slow frames logged"; exit }
            printf "%d slow frames logged: update mean %.1f max %.1f ms, draw mean %.1f max %.1f ms, present mean %.1f max %.1f ms\n",
                NR, sum[1] / NR, most[1], sum[2] / NR, most[2], sum[3] / NR, most[3]
        }'
echo "load average before $load_before, after $load_after"
stop_game "$pid"
