#!/usr/bin/env bash
# The real program against a stand-in for the maker's server:
#   1. no local messages file: the activation's run fetches the messages,
#      writes infa.txt beside the program and offers the newer version;
#      closing the offer starts no run, the user's coming back through the
#      About window asks again;
#   2. a server that accepts and never answers: closing the window ends the
#      program promptly all the same.
# Usage: online.sh TELVARIX_BINARY TEST_SERVER_BINARY SHOTS_DIR
source "$(dirname "$0")/xsession.sh"

server_bin=$2
begin_session "$1" "$3"
unset http_proxy HTTP_PROXY

server_pid=""
# start_server MODE: the stand-in on a port of its own; TELVARIX_SERVER points at it.
start_server() {
    [[ -n $server_pid ]] && stop_pid "$server_pid"
    rm -f "$work/port" "$work/port.log"
    "$server_bin" "$work/port" "$1" >>"$work/server.log" 2>&1 &
    server_pid=$!
    other_pids+=("$server_pid")
    wait_for $WAIT test -s "$work/port" || abort "the test server listens ($1)"
    export TELVARIX_SERVER="127.0.0.1:$(cat "$work/port")"
}
asked() { grep -qx "$1" "$work/port.log" 2>/dev/null; }
# The About window: a shown window of the program titled "Telvarix" alone.
about_window() {
    local id
    for id in $(windows_of "$app_pid"); do
        [[ $(window_name "$id") == Telvarix ]] && viewable "$id" && { echo "$id"; return 0; }
    done
    return 1
}
about_shown() { about_window >/dev/null; }
offer_window() { xdotool search --name '^Новая версия$' 2>/dev/null | head -n 1; }
offer_shown() { local id; id=$(offer_window) && [[ -n $id ]] && viewable "$id"; }

# ---------------------------------------------------------------- run 1
echo "# run 1: a server with messages and version 2.3"
start_server offer
rm -f "$work/app/infa.txt"
start_app KORVANTEX
wait_for $WAIT main_window_viewable || abort "run 1: the main window comes up"
w=$(main_window)
check "run 1: the run asks for /phone/infa.txt" wait_for $WAIT asked /phone/infa.txt
check "run 1: then for /phone/version.txt" wait_for $WAIT asked /phone/version.txt
expected=$(printf 'Сервер\r\nСообщение с сервера\r\nhttp://news.example/\r\n' | iconv -f UTF-8 -t CP1251 | od -An -tx1)
saved() { [[ -f $work/app/infa.txt && $(od -An -tx1 "$work/app/infa.txt") == "$expected" ]]; }
check "run 1: infa.txt written beside the program, each line ending in CR LF" wait_for $WAIT saved
if wait_for $WAIT offer_shown; then
    pass "run 1: the offer of version 2.3 is on screen"
    wait_for $WAIT settled "$(offer_window)"
    shot offer
    # Closed by the window manager, which answers "Нет": that box goes, and
    # the main window that is active again starts no run (it would only ask
    # the same at once). The user's coming back from the About window does,
    # and that run asks anew.
    box=$(offer_window)
    wmctrl -i -c "$(printf '0x%08x' "$box")"
    box_gone() { ! viewable "$box"; }
    check "run 1: the offer goes when it is closed" wait_for $WAIT box_gone
    no_offer_shown() { ! offer_shown; }
    check "run 1: the main window active again asks nothing" holds_for 2 no_offer_shown
    # btnAbout stands 36 pixels left of btnClose.
    click_panel_button "$w" $((-45 - 36 + 17))
    if wait_for $WAIT about_shown; then
        about=$(about_window)
        read -r ax ay _ <<<"$(geometry "$about")"
        # Its close label: 71x18 at (12, 276).
        click $((ax + 12 + 35)) $((ay + 276 + 9))
        about_gone() { ! viewable "$about"; }
        check "run 1: the About window closes" wait_for $WAIT about_gone
        asked_again() { local id; id=$(offer_window) && [[ -n $id && $id != "$box" ]] && viewable "$id"; }
        check "run 1: coming back from the About window asks again" wait_for $WAIT asked_again
        wmctrl -i -c "$(printf '0x%08x' "$(offer_window)")"
    else
        fail "run 1: the About window comes up" "windows: $(windows_of "$app_pid" | tr '\n' ' ')"
    fi
else
    fail "run 1: the offer of version 2.3 is on screen" "windows: $(windows_of "$app_pid" | tr '\n' ' ')"
fi
check "run 1: the main window stays" main_window_viewable
click_close_button "$w"
expect_end "run 1: btnClose ends the program with code 0"

# ---------------------------------------------------------------- run 2
echo "# run 2: a server that never answers"
start_server silent
start_app KORVANTEX
wait_for $WAIT main_window_viewable || abort "run 2: the main window comes up"
w=$(main_window)
check "run 2: a run hangs on /phone/infa.txt" wait_for $WAIT asked /phone/infa.txt
# The pointer leaves the spot of run 1's click first: a --sync move onto
# the place where it already is waits for a motion that never comes.
xdotool mousemove --sync 0 0
started=$(now_ms)
click_close_button "$w"
# Generous, so that a busy machine does not fail it; a run that kept the
# program alive would hang here for good.
if wait_end 10 && [[ $app_rc == 0 ]]; then
    pass "run 2: closing ends the program in $(($(now_ms) - started)) ms, code 0"
else
    fail "run 2: closing ends the program within 10 s while a run hangs" "exit code: ${app_rc:-still running}"
fi

finish
