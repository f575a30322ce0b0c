#!/usr/bin/env bash
# The real program in an X session with a window manager and a notification
# area, over four runs that share one settings file:
#   1. first start: caption, a city search, Esc to the tray and back a few
#      times, the tray menu's "Выход"; the file written at close;
#   2. start into the tray (closed there last time), a second copy brings it
#      back; moved and closed with btnClose;
#   3. the place and histories come back; typed searches completed from the
#      history, and one more search; to the tray by
#      the window manager's minimise and back; maximised and
#      closed with the window's close box;
#   4. opens maximised; from the tray it comes back normal.
# Usage: tray_and_settings.sh TELVARIX_BINARY SHOTS_DIR
source "$(dirname "$0")/xsession.sh"

begin_session "$1" "$2"

readonly CITY="Самара" CODE="846"
readonly MAIN_KEYS="FormVersion Flags ShowCmd PixelsPerInch MinMaxPos(${SCREEN_W}x${SCREEN_H}) MinMaxPos NormPos(${SCREEN_W}x${SCREEN_H}) NormPos Visible search_Text searchcountry_Text searchmobil_Text"

# The program's main window, once it is on screen.
wait_main_window() {
    wait_for $WAIT main_window_viewable || abort "$1: the main window comes up" \
        "windows of the program: $(windows_of "$app_pid" | tr '\n' ' ')"
    w=$(main_window)
}

# to_tray_with_esc WHAT: Esc in the focused search box; the window goes and
# the icon comes.
to_tray_with_esc() {
    activate "$w"
    xdotool key Escape
    if wait_for $WAIT in_tray; then
        pass "$1: Esc hides the window (unmapped) and the icon is in trayer"
    else
        abort "$1: Esc hides the window (unmapped) and the icon is in trayer" \
            "window: $(map_state "$w"), icon: $(tray_icon || echo none)"
    fi
}

# why_not_restored ICON: what is on screen instead, ICON being the icon
# that was in trayer before.
why_not_restored() {
    local now
    if ! running "$app_pid"; then
        wait "$app_pid"
        echo "the program ended (exit code $?)"
        return
    fi
    now=$(tray_icon || echo none)
    if [[ $now != "$1" && $now != none ]]; then
        echo "the icon went ($1), but the window went straight back to the tray:"
        echo "a new icon ($now) is in trayer and the window is $(map_state "$w")"
    else
        echo "window: $(map_state "$w"), icon: $now (before: $1)"
    fi
}

# back_on_screen: the window is shown, the icon gone, and so it stays.
back_on_screen() { wait_for $WAIT restored && holds_for 2 restored; }

# After a failed restore the window is brought back by more clicks on the
# icon, and the cities box is clicked into (the focus may be lost by then),
# so that the checks that follow still run.
recover_from_tray() {
    local attempt x y width height
    for attempt in 1 2 3 4 5; do
        wait_for $WAIT tray_icon_shown || break
        click_tray_icon 1
        if wait_for 5 restored && holds_for 2 restored; then
            echo "# (brought back for the checks that follow after $attempt more click(s))"
            read -r x y width height <<<"$(geometry "$w")"
            click $((x + 120)) $((y + 87))
            return 0
        fi
    done
    abort "$1: the window could not be brought back for the checks that follow"
}

# restore_by_icon_click WHAT: a left click on the icon brings the window back
# and the icon goes, and it stays so.
restore_by_icon_click() {
    local icon why
    icon=$(tray_icon) || abort "$1: the icon to click" "no icon in trayer"
    click_tray_icon 1
    if back_on_screen; then
        pass "$1: a click on the icon brings the window back and removes the icon"
    else
        mapfile -t why < <(why_not_restored "$icon")
        fail "$1: a click on the icon brings the window back and removes the icon" "${why[@]}"
        recover_from_tray "$1"
    fi
}

expect_main_section() {
    local keys
    keys=$(ini_keys Main | tr '\n' ' ')
    keys=${keys% }
    if [[ $keys == "$MAIN_KEYS" ]]; then
        pass "$1: kvPhone.ini [Main] has the keys in order"
    else
        fail "$1: kvPhone.ini [Main] has the keys in order" "expected: $MAIN_KEYS" "found:    $keys"
    fi
    expect_value Main FormVersion 0
    expect_value Main PixelsPerInch 96
    expect_value Main Visible 0
}

# expect_normal_rect WHAT "X Y W H": NormPos and its screen-size twin hold
# the window's normal rectangle (left, top, right, bottom) as the next start
# applies it: the window's own area, the frame left out.
expect_normal_rect() {
    local x y width height l t r b suffixed plain
    read -r x y width height <<<"$2"
    suffixed=$(ini_value Main "NormPos(${SCREEN_W}x${SCREEN_H})")
    plain=$(ini_value Main NormPos)
    IFS=, read -r l t r b <<<"$plain"
    if [[ $suffixed == "$plain" && $((r - l)) == "$width" && $((b - t)) == "$height" ]] &&
        near "$l $t" "$x $y"; then
        pass "$1: NormPos and NormPos(${SCREEN_W}x${SCREEN_H}) hold the normal rectangle ($plain)"
    else
        fail "$1: NormPos and NormPos(${SCREEN_W}x${SCREEN_H}) hold the normal rectangle" \
            "the window's own area: $x,$y,$((x + width)),$((y + height))" \
            "found: NormPos(${SCREEN_W}x${SCREEN_H})=$suffixed NormPos=$plain"
    fi
}

# expect_place WHAT "X Y" ["W H"]: the main window lies there (within two
# pixels), and has that size when one is given.
expect_place() {
    local x y width height
    read -r x y width height <<<"$(geometry "$w")"
    if near "$x $y" "$2" && [[ -z ${3:-} || "$width $height" == "$3" ]]; then
        pass "$1"
    else
        fail "$1" "expected at ${2/ /,}${3:+ size ${3/ /x}}; found at $x,$y size ${width}x$height"
    fi
}

# The picture of the window changes from BEFORE and then holds still.
repainted() { [[ $(import -window "$w" -format '%#' info: 2>/dev/null) != "$1" ]]; }
same_place() {
    local g
    g=$(geometry "$w")
    sleep 0.1
    [[ $(geometry "$w") == "$g" ]]
}
no_section() { [[ -z $(ini_keys "$1") ]]; }

# ---------------------------------------------------------------- run 1
stage="run 1"
echo "# $stage: first start, no settings file"
start_app KORVANTEX
wait_main_window "run 1"
caption=$(window_name "$w")
if [[ $caption == "Telvarix 2.2" ]]; then
    pass "run 1: caption is \"Telvarix 2.2\" under LANG=C.UTF-8"
else
    fail "run 1: caption is \"Telvarix 2.2\" under LANG=C.UTF-8" "found: \"$caption\""
fi
read -r x y width height <<<"$(geometry "$w")"
first_place="$x $y"
[[ -e $ini ]] && fail "run 1: no settings file before the first close" "found $ini"

# The focus is in the cities box at first show: the search is typed there.
activate "$w"
xdotool type --delay 20 "$CITY"
before=$(import -window "$w" -format '%#' info:)
xdotool key Return
wait_for $WAIT repainted "$before" && wait_for $WAIT settled "$w"
shot main-window

# A few trips: a window that comes back only to go straight back to the
# tray does so now and then, not every time.
for trip in 1 2 3 4 5; do
    to_tray_with_esc "run 1, trip $trip"
    restore_by_icon_click "run 1, trip $trip"
done

to_tray_with_esc "run 1, for the menu"
click_tray_icon 3 || abort "run 1: the icon to right-click" "no icon in trayer"
if wait_for $WAIT menu_open; then
    pass "run 1: a right click on the icon opens its menu"
else
    abort "run 1: a right click on the icon opens its menu" "no pop-up window of the program"
fi
menu=$(popup_menu)
wait_for $WAIT drawn "$menu"
shot tray-menu
read -r mx my mw mh <<<"$(geometry "$menu")"
# The menu takes a release as a choice only after the pointer moved in it.
xdotool mousemove --sync $((mx + mw / 2)) $((my + 8))
# "Выход" is the last item, below the separator.
click $((mx + mw / 2)) $((my + mh - 11))
expect_end "run 1: the tray menu's \"Выход\" ends the program with code 0"
check "run 1: the icon is gone from trayer after \"Выход\"" wait_for $WAIT panel_empty

[[ -s $ini ]] || abort "run 1: kvPhone.ini is written at close" "no file at $ini"
pass "run 1: kvPhone.ini is written at close"
expect_main_section "run 1"
expect_value Main ShowCmd 2 # closed while in the tray
expect_normal_rect "run 1" "$first_place $width $height"
expect_value Main search_Text "$CITY"
expect_value Main searchcountry_Text ""
expect_value Main searchmobil_Text ""
expect_value Main.search_Items Count 1
expect_value Main.search_Items Item0 "$CITY"
check "run 1: kvPhone.ini is in code page 1251 (search_Text=$CITY as cp1251 bytes)" \
    ini_has_cp1251_line "search_Text=$CITY"
for section in Main.searchcountry_Items Main.searchmobil_Items Main.cbFindFriends_Items; do
    check "run 1: no [$section] for a box never searched" no_section "$section"
done

# ---------------------------------------------------------------- run 2
stage="run 2"
echo "# $stage: closed in the tray last time"
start_app KORVANTEX
if wait_for $WAIT in_tray && holds_for 1 in_tray; then
    pass "run 2: starts straight into the tray (ShowCmd=2)"
else
    abort "run 2: starts straight into the tray (ShowCmd=2)" \
        "window: $(main_window_unmapped && echo unmapped || echo shown), icon: $(tray_icon || echo none)"
fi
w=$(main_window)
icon=$(tray_icon)

second_start=$(now_ms)
LANG=$app_lang "$app" KORVANTEX >>"$work/app.log" 2>&1 &
second_pid=$!
other_pids+=("$second_pid")
if wait_for $WAIT ended "$second_pid"; then
    wait "$second_pid"
    second_rc=$?
    elapsed=$(($(now_ms) - second_start))
    if [[ $second_rc == 0 ]]; then
        pass "run 2: a second start ends by itself with code 0 (${elapsed} ms)"
    else
        fail "run 2: a second start ends by itself with code 0" "exit code $second_rc after ${elapsed} ms"
    fi
else
    fail "run 2: a second start ends by itself with code 0" "still running after ${WAIT}s"
fi
if back_on_screen; then
    pass "run 2: the second start brings the first back from the tray"
else
    mapfile -t why < <(why_not_restored "$icon")
    fail "run 2: the second start brings the first back from the tray" "${why[@]}"
    recover_from_tray "run 2"
fi
expect_place "run 2: the window is where run 1 left it" "$first_place"

xdotool windowmove --sync "$w" 150 120
moved() { ! near "$(geometry "$w" | cut -d' ' -f1,2)" "$first_place"; }
wait_for $WAIT moved || abort "run 2: the window manager moves the window" "still at $(geometry "$w")"
wait_for $WAIT same_place
read -r x y width height <<<"$(geometry "$w")"
moved_place="$x $y"
click_close_button "$w"
expect_end "run 2: btnClose ends the program with code 0"
expect_main_section "run 2"
expect_value Main ShowCmd 1
expect_normal_rect "run 2" "$moved_place $width $height"
# Restored at start and written back unchanged.
expect_value Main search_Text "$CITY"
expect_value Main.search_Items Count 1
expect_value Main.search_Items Item0 "$CITY"

# ---------------------------------------------------------------- run 3
stage="run 3"
echo "# $stage: the place and histories come back"
start_app KORVANTEX
wait_main_window "run 3"
expect_place "run 3: the window comes up where run 2 left it, at the size it had" \
    "$moved_place" "$width $height"
activate "$w"
# Completion from the restored history, typed as a person types: "са"
# becomes "самара" with "мара" selected, so Enter searches the completed
# text, and a further letter replaces the selected rest.
xdotool key ctrl+a
xdotool type --delay 20 "са"
xdotool key Return
xdotool key ctrl+a
xdotool type --delay 20 "сау"
xdotool key Return
# The restored text is replaced by the new search.
xdotool key ctrl+a
xdotool type --delay 20 "$CODE"
xdotool key Return

# The window manager's minimise (what the minimise box does) leads to the
# same tray state as Esc.
xdotool windowminimize "$w"
if wait_for $WAIT in_tray; then
    pass "run 3: the window manager's minimise hides the window and the icon is in trayer"
else
    abort "run 3: the window manager's minimise hides the window and the icon is in trayer" \
        "window: $(map_state "$w"), icon: $(tray_icon || echo none)"
fi
restore_by_icon_click "run 3"
activate "$w"

wmctrl -i -r "$w" -b add,maximized_vert,maximized_horz
if wait_for $WAIT maximised "$w"; then
    pass "run 3: maximised by the window manager"
else
    abort "run 3: maximised by the window manager" "_NET_WM_STATE: $(net_wm_state "$w")"
fi
wmctrl -i -c "$w"
expect_end "run 3: the window's close box ends the program with code 0"
expect_main_section "run 3"
expect_value Main ShowCmd 3
expect_normal_rect "run 3" "$moved_place $width $height"
expect_value Main search_Text "$CODE"
# The history of run 1 came back: the new searches went on top of it.
expect_value Main.search_Items Count 4
expect_value Main.search_Items Item0 "$CODE"
expect_value Main.search_Items Item1 "сау"
expect_value Main.search_Items Item2 "самара"
expect_value Main.search_Items Item3 "$CITY"

# ---------------------------------------------------------------- run 4
stage="run 4"
echo "# $stage: closed maximised last time"
start_app KORVANTEX
wait_main_window "run 4"
if wait_for $WAIT maximised "$w"; then
    pass "run 4: opens maximised (ShowCmd=3)"
else
    fail "run 4: opens maximised (ShowCmd=3)" "_NET_WM_STATE: $(net_wm_state "$w"), geometry $(geometry "$w")"
fi
spans_screen() { [[ $(geometry "$w" | cut -d' ' -f3) == "$SCREEN_W" ]]; }
check "run 4: the maximised window spans the screen's width" spans_screen
wait_for $WAIT settled "$w"
shot maximised
to_tray_with_esc "run 4"
restore_by_icon_click "run 4"
check "run 4: back from the tray in the normal state, not maximised" not_maximised "$w"
expect_place "run 4: back at its normal place and size" "$moved_place" "$width $height"
click_close_button "$w"
expect_end "run 4: btnClose ends the program with code 0"
expect_value Main ShowCmd 1

finish
