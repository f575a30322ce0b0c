#!/usr/bin/env bash
# Acting on a number in a real X session.
#   1. The tray's "whose number" item: a number copied with xclip, the
#      program in the tray, its icon's menu shows the item with the number,
#      choosing it shows the answer's notification, and a click on the
#      notification brings the window back, on the operators tab with the
#      number searched there (the settings written at close tell it).
#   2. "Позвонить" on an acquaintance, through the keyboard alone, hands the
#      desktop's tel: handler (a recorder registered in the session's own
#      XDG folders, found by xdg-open) the link of the number's digits.
# Usage: tray_lookup.sh TELVARIX_BINARY SHOTS_DIR

source "$(dirname "$0")/xsession.sh"

for tool in xclip xdg-open xdg-mime; do
    command -v $tool >/dev/null || {
        echo "SKIP: $tool is not installed (tools/install-deps installs it)"
        exit $SKIP_CODE
    }
done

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

# ---------------------------------------------------------------- run 2
# The session's own tel: handler: a script that notes the link it is given.
export XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$XDG_DATA_HOME/applications"
called="$work/called"
cat >"$work/recorder" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>"$called"
SCRIPT
chmod +x "$work/recorder"
cat >"$XDG_DATA_HOME/applications/telvarix-test-tel.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=tel recorder
Exec=$work/recorder %u
MimeType=x-scheme-handler/tel;
NoDisplay=true
ENTRY
printf '[Default Applications]\nx-scheme-handler/tel=telvarix-test-tel.desktop\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"
[[ $(xdg-mime query default x-scheme-handler/tel) == telvarix-test-tel.desktop ]] ||
    abort "the session's tel: handler is registered"

call_noted() { [[ -s $called ]]; }
start_app KORVANTEX
wait_for $WAIT main_window_viewable || abort "run 2: the main window comes up"
w=$(main_window)
activate "$w"
# To the acquaintances' tab, its search for the name, into the tree (its
# first group opens and is selected), down to the entry, its menu by the
# Menu key, and the third item, "Позвонить".
xdotool key --delay 80 ctrl+Tab ctrl+Tab ctrl+Tab
xdotool type --delay 20 "Иван"
xdotool key --delay 80 Return Tab Tab Down Menu
wait_for $WAIT menu_open || abort "run 2: the Menu key opens the entry's menu" \
    "windows of the program: $(windows_of "$app_pid" | tr '\n' ' ')"
wait_for $WAIT drawn "$(popup_menu)"
shot entry-menu
xdotool key --delay 80 Down Down Down Return
if wait_for $WAIT call_noted; then
    check "run 2: \"Позвонить\" hands the handler tel: and the number's digits" \
        test "$(cat "$called")" == "tel:+78460000001"
else
    fail "run 2: \"Позвонить\" hands the handler tel: and the number's digits" \
        "the handler was not started; the program said: $(tail -3 "$work/app.log")"
fi
click_close_button "$(main_window)"
expect_end "run 2: btnClose ends the program with code 0"
