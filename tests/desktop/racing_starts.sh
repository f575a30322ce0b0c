#!/usr/bin/env bash
# Many copies of the program started in the same instant: exactly one window
# comes up, every other copy hands over to it and ends with code 0. After
# that copy is closed, and again after it is killed outright, the next burst
# of starts gives one window again.
# Usage: racing_starts.sh TELVARIX_BINARY SHOTS_DIR
source "$(dirname "$0")/xsession.sh"

begin_session "$1" "$2"

readonly COPIES=8
burst_pids=()

# start_burst: COPIES copies wait at a gate, a lock held here, and are let go
# together when it is released; their ids are burst_pids.
start_burst() {
    local gate="$work/gate" i
    rm -f "$work"/ready.*
    exec {gate_fd}>"$gate"
    flock -x "$gate_fd"
    burst_pids=()
    for ((i = 0; i < COPIES; i++)); do
        {
            exec {gate_fd}>&-
            : >"$work/ready.$i"
            flock -s 9
            exec 9<&-
            LANG=$app_lang exec "$app" KORVANTEX
        } 9<"$gate" >>"$work/app.log" 2>&1 &
        burst_pids+=("$!")
        other_pids+=("$!")
    done
    wait_for $WAIT all_ready || fail "the copies reach the gate" "ready: $(ready_count)"
    exec {gate_fd}>&-
}
ready_count() { local f=("$work"/ready.*); [[ -e ${f[0]} ]] && echo ${#f[@]} || echo 0; }
all_ready() { (($(ready_count) == COPIES)); }

# Main windows on screen, of any copy.
main_windows_shown() {
    local id pid count=0
    for pid in "${burst_pids[@]}"; do
        for id in $(windows_of "$pid"); do
            [[ $(window_name "$id") == "Telvarix "* ]] && viewable "$id" && count=$((count + 1))
        done
    done
    echo "$count"
}

# The copies of the burst still running.
still_running() {
    local pid list=()
    for pid in "${burst_pids[@]}"; do running "$pid" && list+=("$pid"); done
    echo "${list[@]}"
}
one_left() { [[ $(still_running | wc -w) == 1 ]]; }
one_window() { [[ $(main_windows_shown) == 1 ]]; }

# burst WHAT: start the copies; one stays with one window, the rest end with
# code 0. The one that stays becomes app_pid.
burst() {
    local what=$1 pid rc bad=()
    local burst_start
    burst_start=$(now_ms)
    start_burst
    if ! wait_for $WAIT one_left; then
        fail "$what: all but one of $COPIES copies end by themselves" \
            "still running: $(still_running | wc -w); main windows shown: $(main_windows_shown)"
        shot "$2"
        abort "$what: the copies hand over to one"
    fi
    pass "$what: all but one of $COPIES copies end by themselves ($(($(now_ms) - burst_start)) ms)"
    app_pid=$(still_running)
    for pid in "${burst_pids[@]}"; do
        [[ $pid == "$app_pid" ]] && continue
        wait "$pid"
        rc=$?
        ((rc == 0)) || bad+=("copy $pid: exit code $rc")
    done
    if ((${#bad[@]} == 0)); then
        pass "$what: each copy that ended was answered (code 0)"
    else
        fail "$what: each copy that ended was answered (code 0)" "${bad[@]}"
    fi
    # The copy that stays shows its window, and no other window comes.
    if wait_for $WAIT main_window_viewable && holds_for 1 one_window; then
        pass "$what: exactly one main window is on screen"
    else
        fail "$what: exactly one main window is on screen" "shown: $(main_windows_shown)"
    fi
    shot "$2"
}

# close_window WHAT: btnClose ends the copy that stayed, with code 0.
close_window() {
    local w
    w=$(main_window) || abort "$1: the main window is there to close"
    wait_for $WAIT settled "$w"
    click_close_button "$w"
    expect_end "$1: btnClose ends the program with code 0"
}

burst "burst 1" burst-1
close_window "burst 1"

# After a normal end, the next starts find nobody and one of them takes over.
burst "burst 2 (after a close)" burst-2

# A copy killed outright leaves its socket; the next burst still ends in one
# window.
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
burst "burst 3 (after a kill)" burst-3
close_window "burst 3"

finish
