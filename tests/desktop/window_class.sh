#!/usr/bin/env bash
# The menu entry belongs to the window it starts: a desktop matches the
# running window to its entry by StartupWMClass against the window's class
# of WM_CLASS, and the entry's Exec and Icon name what is installed.
# Usage: window_class.sh TELVARIX_BINARY SHOTS_DIR DESKTOP_FILE
source "$(dirname "$0")/xsession.sh"

entry=$3
[[ -f $entry ]] || abort "there is a desktop entry at $entry"
# entry_key KEY: the value of KEY in the entry's main group.
entry_key() {
    awk -F= -v key="$1" '/^\[/ { main = ($0 == "[Desktop Entry]") }
        main && $1 == key { sub(/^[^=]*=/, ""); print; exit }' "$entry"
}

begin_session "$1" "$2"

wanted=$(entry_key StartupWMClass)
[[ -n $wanted ]] || abort "the desktop entry has a StartupWMClass"
exec_word=$(entry_key Exec)
exec_word=${exec_word%% *}
if [[ $exec_word == "$(basename "$1")" ]]; then
    pass "the entry's Exec starts the program by its installed name ($exec_word)"
else
    fail "the entry's Exec starts the program by its installed name" "Exec=$exec_word"
fi

start_app KORVANTEX
wait_for $WAIT main_window_viewable || abort "the main window comes up"
w=$(main_window)
# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$w" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
if [[ $class == "$wanted" ]]; then
    pass "the main window's WM_CLASS class is the entry's StartupWMClass ($wanted)"
else
    fail "the main window's WM_CLASS class is the entry's StartupWMClass ($wanted)" \
        "found: \"$class\""
fi
finish
