# Scripted play of the running game under Xvfb, shared by measure-frame.sh and soak.sh.
# Sourced after tests/e2e/lib.sh, whose fail, retry, wait_window and find_window it uses.

# Waits for the game's window, starts a new game, waits for the world and sizes the window
# to $1 x $2 (the screen's 1024 x 768 when not given). Prints the window id.
start_playing() {
    local window
    window=$(wait_window "vell game") || return 1
    sleep 3
    xdotool mousemove 512 191 click 1 || return 1 # "new game"
    sleep 10
    [ $# -eq 2 ] && { size_window "$window" "$1" "$2" || return 1; }
    xdotool mousemove 512 700 || return 1
    echo "$window"
}

# Sizes window $1 to $2 x $3 and waits until the X server reports that size.
size_window() {
    xdotool windowsize "$1" "$2" "$3" || return 1
    retry 50 has_size "$1" "$2" "$3"
}

# Succeeds when window $1 is $2 x $3.
has_size() {
    [ "$(xdotool getwindowgeometry "$1" | awk '/Geometry/ { print $2 }')" = "$2x$3" ]
}

# Holds key $1 (xdotool names, "w" or "w+a") for $2 seconds.
hold() {
    local key
    for key in ${1//+/ }; do xdotool keydown "$key" || return 1; done
    sleep "$2"
    for key in ${1//+/ }; do xdotool keyup "$key" || return 1; done
}

# Walks ahead for $1 seconds over new ground, with a short step aside every 6 s that takes
# the hero round what stands in his way.
walk_for() {
    local left=$1 aside=a
    while [ "$left" -gt 0 ]; do
        if [ "$left" -ge 6 ]; then hold w 5.3 || return 1; hold "w+$aside" 0.7 || return 1; else hold w "$left" || return 1; fi
        left=$((left - 6))
        [ "$aside" = a ] && aside=d || aside=a
    done
}

# Prints the CPU ticks (user + system) of the game's own thread and of the whole process
# (all its threads, ended ones included) of process $1.
thread_ticks() {
    local main all
    main=$(sed 's/.*) //' "/proc/$1/task/$1/stat" | awk '{ print $12 + $13 }') || return 1
    all=$(sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }') || return 1
    echo "$main $all"
}

# Succeeds while process $1 lives and shows no error box.
alive() {
    kill -0 "$1" 2>/dev/null && [ -z "$(find_window error)" ]
}
