#!/usr/bin/env bash
# The program under a locale with a decimal comma: its caption, one copy per
# user with that caption, and a start after a copy that died without
# cleaning up its socket.
# Usage: comma_locale.sh TELVARIX_BINARY SHOTS_DIR
source "$(dirname "$0")/xsession.sh"

begin_session "$1" "$2"
# Qt takes the number format from the environment alone, so this needs no
# compiled glibc locale.
app_lang=ru_RU.UTF-8

start_app KORVANTEX
wait_for $WAIT main_window_viewable || abort "the main window comes up under LANG=$app_lang"
w=$(main_window)
caption=$(window_name "$w")
if [[ $caption == "Telvarix 2,2" ]]; then
    pass "caption is \"Telvarix 2,2\" under LANG=$app_lang"
else
    fail "caption is \"Telvarix 2,2\" under LANG=$app_lang" "found: \"$caption\""
fi
wait_for $WAIT settled "$w"
shot main-window-comma

# A second copy under the same locale finds the first by that caption.
LANG=$app_lang "$app" KORVANTEX >>"$work/app.log" 2>&1 &
second_pid=$!
other_pids+=("$second_pid")
if wait_for $WAIT ended "$second_pid"; then
    wait "$second_pid"
    rc=$?
    if [[ $rc == 0 ]]; then
        pass "a second start under LANG=$app_lang ends by itself with code 0"
    else
        fail "a second start under LANG=$app_lang ends by itself with code 0" "exit code $rc"
    fi
else
    fail "a second start under LANG=$app_lang ends by itself with code 0" "still running after ${WAIT}s"
fi
check "the first copy is still on screen" main_window_viewable

# A copy killed outright leaves its socket behind; the next start must not
# take that for a running copy.
first_pid=$app_pid
kill -9 "$first_pid"
wait "$first_pid" 2>/dev/null
# The socket lies in the user's runtime folder (XDG_RUNTIME_DIR, private).
# Its lock file lies beside it; only the socket counts here.
socket=""
for candidate in "$XDG_RUNTIME_DIR"/telvarix-*; do
    [[ -S $candidate ]] && socket=$candidate
done
if [[ -n $socket ]]; then
    pass "the killed copy left its socket behind (${socket##*/})"
else
    fail "the killed copy left its socket behind" "nothing in $XDG_RUNTIME_DIR: the next check would prove nothing"
fi
start_app KORVANTEX
if wait_for $WAIT main_window_viewable; then
    pass "a start after a killed copy (stale socket) comes up normally"
else
    abort "a start after a killed copy (stale socket) comes up normally" \
        "running: $(running "$app_pid" && echo yes || echo "no, exit code $(wait "$app_pid"; echo $?)")"
fi
w=$(main_window)

# And that copy answers a second start in turn.
LANG=$app_lang "$app" KORVANTEX >>"$work/app.log" 2>&1 &
third_pid=$!
other_pids+=("$third_pid")
if wait_for $WAIT ended "$third_pid" && wait "$third_pid"; then
    pass "the new copy owns the name: a further start ends with code 0"
else
    fail "the new copy owns the name: a further start ends with code 0"
fi

click_close_button "$w"
expect_end "btnClose ends the program with code 0"
check "kvPhone.ini is written at close" test -s "$ini"

finish
