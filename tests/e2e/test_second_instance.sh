#!/bin/bash
# A second copy of the game refuses to start: one error box lists the lock failure, the
# check it belongs to and the application's construction, in that order, and the copy
# ends when the box is dismissed. The first copy keeps running.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game "$BUILD" first
first=$LAST_PID
wait_window "vell game" >/dev/null || fail "the first game window did not appear"

start_game "$BUILD" second
second=$LAST_PID
dismiss_error_box
wait_exit "$second" || fail "the second copy did not end after its box"
[ "$EXIT_CODE" = 0 ] || fail "the second copy ended with code $EXIT_CODE"
lines_in_order "$E2E_TMP/second.err" "error" "(GetLastError() != ERROR_ALREADY_EXISTS)" "CheckAbility()" \
    "VellApplication vellApplication(hInstance, &result)" || fail "the box did not list the failure texts in order"

kill -0 "$first" || fail "the first copy ended"
echo "PASS"
