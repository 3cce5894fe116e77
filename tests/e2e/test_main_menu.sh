#!/bin/bash
# The screen UI in the running game: the main menu's picture, button faces and captions
# (two of them dimmed), the console's statistics line and TAB, the load screen after
# "НОВАЯ ИГРА", the exit button, and the console's mirror file.
source "$(dirname "$0")/lib.sh"

# Pixels of region $2 (WxH+X+Y) of image $1 for which the fx expression $3 holds.
count_pixels() {
    convert "$1" -crop "$2" +repage -fx "$3" -format "%[fx:round(mean*w*h)]" info:
}
at_least() { [ "$1" -ge "$2" ] || fail "$3: $1 pixels, expected at least $2"; }
at_most() { [ "$1" -le "$2" ] || fail "$3: $1 pixels, expected at most $2"; }
shot() { import -window root "$E2E_TMP/$1.png" 2>/dev/null || fail "no screenshot"; }

# Caption ink is the text colour shaded down to 55 % towards the letters' feet.
YELLOW="(r>0.47&&g>0.47&&b<0.24&&abs(r-g)<0.063)?1:0"
DIM="(r>0.078&&r<0.235&&abs(r-g)<0.002&&abs(g-b)<0.002)?1:0"
WOOD="(r>g+0.03&&g>b+0.02&&r>0.12&&r<0.7)?1:0"
PANEL="(abs(r-0.53)<0.04&&abs(b-0.49)<0.04)?1:0"
DARK="(r<0.15)?1:0"

start_xvfb
folder=$(resources_copy)
start_game "$folder" game
pid=$LAST_PID
window=$(wait_window "vell game") || fail "the game window did not appear"

# The window fills the 1024 x 768 screen; the 800 x 600 menu sits at (112, 84), the
# console panel at x 604..1004, y 20..470.
# The first menu frame: the start caption shows.
painted() {
    shot first
    [ "$(count_pixels "$E2E_TMP/first.png" 425x64+300+160 "$YELLOW")" -ge 2000 ]
}
retry 100 painted || fail "the main menu was never painted"

# Within two seconds of the first menu frame the statistics line holds figures: it grows
# well past "FPS: dT: ".
sleep 2
shot stats
initialWidth=$(convert "$E2E_TMP/first.png" -crop 398x22+606+22 +repage -fx "$DARK" -trim -format "%[fx:page.x+w]" info:)
statsWidth=$(convert "$E2E_TMP/stats.png" -crop 398x22+606+22 +repage -fx "$DARK" -trim -format "%[fx:page.x+w]" info:)
[ "$statsWidth" -ge 90 ] || fail "the statistics line is $statsWidth px wide (at first $initialWidth px): no frame figures"

# TAB hides the console, TAB shows it again. The strip right of the picture lies on black.
strip=80x430+920+30
at_least "$(count_pixels "$E2E_TMP/stats.png" $strip "$PANEL")" 34000 "console panel before TAB"
panel_pixels() {  # $1 picture name, $2 fx expression: pixels in the strip
    shot "$1"
    count_pixels "$E2E_TMP/$1.png" $strip "$2"
}
xdotool key --window "$window" Tab
retry 50 eval '[ "$(panel_pixels hidden "(r+g+b>0)?1:0")" -le 0 ]'
at_most "$(count_pixels "$E2E_TMP/hidden.png" $strip "(r+g+b>0)?1:0")" 0 "console panel after TAB"
xdotool key --window "$window" Tab
retry 50 eval '[ "$(panel_pixels shown "$PANEL")" -ge 34000 ]'
at_least "$(count_pixels "$E2E_TMP/shown.png" $strip "$PANEL")" 34000 "console panel after the second TAB"

# The menu (console hidden): the picture, four button faces, yellow captions on the start
# and exit buttons, dim grey ones on save and load.
menu="$E2E_TMP/hidden.png"
at_least "$(count_pixels "$menu" 425x64+300+160 "$YELLOW")" 2000 "yellow caption on the start button"
at_least "$(count_pixels "$menu" 246x64+389+544 "$YELLOW")" 1000 "yellow caption on the exit button"
for region in 579x64+222+288 587x64+218+416; do
    at_most "$(count_pixels "$menu" $region "$YELLOW")" 0 "yellow on a disabled button ($region)"
    at_least "$(count_pixels "$menu" $region "$DIM")" 2000 "dim caption ($region)"
done
for region in 425x64+300+160 579x64+222+288 587x64+218+416 246x64+389+544; do
    at_least "$(count_pixels "$menu" $region "$WOOD")" 1500 "button face ($region)"
done
at_least "$(count_pixels "$menu" 100x600+112+84 "(r+g+b>0.1)?1:0")" 50000 "menu picture left of the buttons"
at_most "$(count_pixels "$menu" 100x768+0+0 "(r+g+b>0)?1:0")" 0 "black border outside the picture"

# "НОВАЯ ИГРА": the load screen shows while the world is built, for as little as one frame.
# A watcher grabs the rows of the start button many times a second until the load screen's
# moon (picture (130, 110)) shows in them; in that same grab neither the start button's
# face nor its caption may show.
python3 "$(dirname "$0")/watch_screen.py" "$window" 160 64 222 40 150 1200 30 "$E2E_TMP/load.ppm" \
    >"$E2E_TMP/watcher.out" &
watcher=$!
E2E_PIDS+=($watcher)
retry 100 grep -qs watching "$E2E_TMP/watcher.out" || fail "the screen watcher did not start"
xdotool mousemove 512 192 click 1
wait "$watcher" || fail "the load screen never showed"
at_most "$(count_pixels "$E2E_TMP/load.ppm" 425x64+300+0 "$YELLOW")" 0 "caption over the load screen"
at_most "$(count_pixels "$E2E_TMP/load.ppm" 425x64+300+0 "$WOOD")" 100 "button face over the load screen"

# ESC returns to the main menu, where "ВЫХОД" ends the game without an error box.
retry 300 world_shown || fail "no world showed after the load screen"
xdotool key --window "$window" Escape
retry 100 start_caption_shown || fail "ESC did not return to the main menu"
xdotool mousemove 512 576 click 1
wait_exit "$pid" error || fail "the exit button did not end the game"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
grep -q "^error" "$E2E_TMP/game.err" && fail "the game reported an error"
[ -f "$folder/debug.txt" ] || fail "debug.txt was not created"
[ -s "$folder/debug.txt" ] && fail "debug.txt holds lines although the mirror is off"

# With the mirror switched on in the constants file (field 11, byte 16), the console's
# lines reach debug.txt, each ended by CR LF.
cp --remove-destination "$BUILD/resources/config" "$folder/resources/config"
printf '\001' | dd of="$folder/resources/config" bs=1 seek=16 conv=notrunc 2>/dev/null
start_game "$folder" mirror
pid=$LAST_PID
window=$(wait_window "vell game") || fail "the game window did not appear a second time"
retry 100 grep -qa "^client resolution  [0-9]* [0-9]*"$'\r'"\$" "$folder/debug.txt" ||
    fail "debug.txt did not receive the console's lines"
xdotool mousemove 512 576 click 1
wait_exit "$pid" error || fail "the exit button did not end the second game"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
lines=$(wc -l <"$folder/debug.txt")
crlf=$(grep -c $'\r$' "$folder/debug.txt")
[ "$lines" -ge 1 ] && [ "$lines" = "$crlf" ] || fail "debug.txt lines do not all end in CR LF"
echo "PASS"
