#!/usr/bin/env bash
# Long scripted play under Xvfb: the hero walks circles that drift over new ground, swings
# his tool, opens the in-game menu (ENTER) and its map page and closes it again, and the
# window is resized back and forth. Every 10 s the game's resident memory (VmRSS) goes into
# a CSV. Fails when the memory after the warm-up grows by more than 5 % (medians per
# minute), when the error box appears or when the game dies.
# Usage: scripts/soak.sh [build folder] [seconds, 1200] [warm-up seconds, 120] [CSV file]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$root/build}")
duration=${2:-1200}
warmup=${3:-120}
csv=${4:-$build/soak.csv}
source "$root/tests/e2e/lib.sh" "$build/vell" "$build"
source "$root/scripts/play.sh"

start_xvfb
folder=$(resources_copy)
start_game "$folder" game
pid=$LAST_PID
window=$(start_playing) || fail "the game did not start playing"

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
start=$(date +%s)
next_sample=0
echo "seconds,rss_kb" >"$csv"
# Samples the memory when its time has come (every 10 s, or at the next chance after it);
# fails when the game is gone or shows an error.
sample() {
    local now=$(($(date +%s) - start))
    alive "$pid" || fail "the game died or showed an error box after $now s"
    [ "$now" -lt "$next_sample" ] && return 0
    echo "$now,$(rss "$pid")" >>"$csv"
    next_sample=$((next_sample + 10))
}

directions=(w w+d d s+d s s+a a w+a)
turn=0
while [ $(($(date +%s) - start)) -lt "$duration" ]; do
    # Nine legs of 2.5 s over eight directions: a circle that shifts a leg each round.
    for ((leg = 0; leg < 9; leg++)); do
        hold "${directions[turn % 8]}" 2.5 || fail "xdotool could not walk"
        turn=$((turn + 1))
        sample
        # A swing at a point right of the hero.
        xdotool mousemove 700 384 click 1 mousemove 512 700 || fail "xdotool could not click"
        sleep 0.5
    done
    # The in-game menu, its map page, and back to the game.
    xdotool key Return && sleep 1.5 || fail "xdotool could not open the menu"
    xdotool mousemove 371 109 click 1 mousemove 512 700 && sleep 1.5 || fail "xdotool could not click the map tab"
    alive "$pid" || fail "the game died or showed an error box on the map page"
    # Memory is sampled only in play: while the map page's picture is drawn, llvmpipe's
    # binning of its patches holds some ten megabytes that it gives back afterwards.
    xdotool key Return && sleep 1 || fail "xdotool could not close the menu"
    # A smaller window for a while, then the whole screen again.
    size_window "$window" 800 600 || fail "the window did not take 800 x 600"
    hold w 2 || fail "xdotool could not walk"
    sample
    size_window "$window" 1024 768 || fail "the window did not take 1024 x 768"
    sleep 1
    sample
done
stop_game "$pid"

# Growth is judged on the median of each minute after the warm-up against the median of the
# warm-up's last minute: a single sample may still catch memory the rasteriser has just
# freed (after the map page) before the allocator has handed it back; a leak lasts.
awk -F, -v warmup="$warmup" '
    NR == 1 { next }
    NR == 2 { first = $2 }
    { last = $2; end = $1; if ($1 >= warmup && $2 > most) most = $2 }
    $1 >= warmup - 60 && $1 < warmup { base[++nb] = $2 }
    $1 >= warmup { minute = int(($1 - warmup) / 60); m[minute, ++n[minute]] = $2; if (minute > lastMinute) lastMinute = minute }
    function median(a, k,    i, j, t, v) {
        for (i = 1; i <= k; ++i) v[i] = a[i]
        for (i = 2; i <= k; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return v[int((k + 1) / 2)]
    }
    END {
        if (!nb || !(0 in n)) { print "FAIL: too few samples around the warm-up"; exit 1 }
        b = median(base, nb)
        worst = 0
        for (minute = 0; minute <= lastMinute; ++minute) {
            if (!n[minute]) continue
            delete v
            for (i = 1; i <= n[minute]; ++i) v[i] = m[minute, i]
            g = 100 * (median(v, n[minute]) - b) / b
            if (g > worst) { worst = g; worstMinute = minute }
        }
        printf "RSS first %d kB, warm-up median %d kB, last (%d s) %d kB, highest sample after warm-up %d kB (%.1f %%)\n",
            first, b, end, last, most, 100 * (most - b) / b
        printf "largest growth of a minute median after warm-up: %.1f %% (minute %d after it)\n", worst, worstMinute
        if (worst > 5) { print "FAIL: memory grew by more than 5 %"; exit 1 }
    }' "$csv" || exit 1
echo "PASS samples in $csv"
