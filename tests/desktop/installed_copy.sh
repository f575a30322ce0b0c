#!/usr/bin/env bash
# The copy that `cmake --install` makes, in a prefix nobody may write to:
# the window reads the shipped files of <prefix>/share/telvarix, and the edit
# button first makes the user's own copy of the active tab's file in
# $XDG_DATA_HOME/telvarix, then opens that copy with the desktop's opener
# (here an xdg-open of ours that notes what it was given). The lookup of the
# same prefix then reads the user's edit in place of the shipped file.
# Usage: installed_copy.sh TELVARIX_BINARY SHOTS_DIR
source "$(dirname "$0")/xsession.sh"

begin_session "$1" "$2"

build=$(dirname "$1")
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    abort "the program installs into a prefix" "$(tail -n 5 "$work/install.log")"
chmod -R a-w "$prefix"
app="$prefix/bin/telvarix"
shipped="$prefix/share/telvarix/town.txt"
shipped_sum=$(sha256sum <"$shipped")
users_copy="$work/data/telvarix/town.txt"
export XDG_DATA_HOME="$work/data"

# The desktop's opener: Qt finds xdg-open on the PATH.
mkdir -p "$work/bin"
opened="$work/opened.log"
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >>"$opened"
SCRIPT
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

start_app KORVANTEX
wait_for $WAIT main_window_viewable || abort "the installed copy shows its window"
pass "the installed copy shows its window"
w=$(main_window)
wait_for $WAIT settled "$w"
shot installed-window

check "no user's copy before the edit button" test ! -e "$users_copy"
# The edit button: the second button of the bottom panel.
click_panel_button "$w" 55
opened_copy() { [[ -s $opened ]] && grep -qxF -e "file://$users_copy" -e "$users_copy" "$opened"; }
if wait_for $WAIT opened_copy; then
    pass "the edit button opens the user's copy of town.txt"
else
    fail "the edit button opens the user's copy of town.txt" \
        "opened: $(cat "$opened" 2>/dev/null || echo nothing)"
fi
check "the user's copy holds the shipped file" cmp -s "$shipped" "$users_copy"
check "the user's folder is private" test "$(stat -c %a "$work/data/telvarix")" = 700

# An edit in the user's copy is what the installed copy reads from now on.
printf '%s\r\n' "$(echo 'Тестовая область#Тестовый район#Тестоград#12345' | iconv -f UTF-8 -t CP1251)" \
    >>"$users_copy"
found=$("$prefix/bin/telvarix-lookup" town Тестоград 2>&1)
check "the installed lookup reads the user's edit" grep -q 'Тестоград \[12345\]' <<<"$found"
check "the shipped file is as installed" test "$(sha256sum <"$shipped")" = "$shipped_sum"
finish
