#!/usr/bin/env bash
# The tray's "whose number" item in a real X session: a number copied with
# xclip, the program in the tray, its icon's menu shows the item with the
# number, choosing it shows the answer's notification, and a click on the
# notification brings the window back, on the operators tab with the
# number searched there (the settings written at close tell it).
# Usage: tray_lookup.sh TELVARIX_BINARY SHOTS_DIR

source "$(dirname "$0")/xsession.sh"

command -v xclip >/dev/null || {
    echo "SKIP: xclip is not installed (tools/install-deps installs it)"
    exit $SKIP_CODE
}

begin_session "$1" "$2"

readonly NUMBER="+7 916 123-45-67"

# A shown window of the program that is none of these.
other_window() {
    local id
    for id in $(windows_of "$app_pid"); do
        [[ " $* " == *" $id "* ]] && continue
        viewable "$id" && echo "$id" && return 0
    done
    return 1
}
notification_shown() { other_window "$(main_window)" "$(tray_icon)" >/dev/null; }
menu_closed() { ! menu_open; }

start_app KORVANTEX
wait_for $WAIT main_window_viewable || abort "the main window comes up"
w=$(main_window)
activate "$w"
xdotool key Escape
wait_for $WAIT in_tray || abort "Esc puts the window in the tray"

printf '%s' "$NUMBER" | xclip -selection clipboard
click_tray_icon 3 || abort "the icon to right-click" "no icon in trayer"
wait_for $WAIT menu_open || abort "a right click on the icon opens its menu"
menu=$(popup_menu)
wait_for $WAIT drawn "$menu"
shot tray-menu-with-number
# The menu: restore, About, the number's item, a line, exit. The item is
# chosen by the keyboard, as a person may: the third one down.
xdotool key --delay 60 Down Down Down Return
if wait_for $WAIT menu_closed && wait_for $WAIT notification_shown; then
    pass "choosing the item shows the answer's notification"
else
    abort "choosing the item shows the answer's notification" \
        "windows of the program: $(windows_of "$app_pid" | tr '\n' ' ')"
fi
note=$(other_window "$(main_window)" "$(tray_icon)")
wait_for $WAIT drawn "$note"
shot notification
# shellcheck disable=SC2046
click $(center_of "$note")
if wait_for $WAIT main_window_viewable; then
    pass "a click on the notification brings the window back"
else
    abort "a click on the notification brings the window back" "window: $(map_state "$w")"
fi
wait_for $WAIT settled "$(main_window)"
shot window-on-the-answer

# Ended by btnClose: the settings tell the search the answer made.
click_close_button "$(main_window)"
expect_end "btnClose ends the program with code 0"
[[ -s $ini ]] || abort "kvPhone.ini is written at close" "no file at $ini"
searched=$(ini_text | sed -n 's/^searchmobil_Text=//p')
if [[ $searched == "$NUMBER" ]]; then
    pass "the operators tab searched the number"
else
    fail "the operators tab searched the number" "searchmobil_Text=$searched"
fi
