#!/usr/bin/env bash
# A start with big data files: while they load, before the main window comes
# up, the wait banner is on screen and its text is drawn in it.
# Usage: startup_banner.sh TELVARIX_BINARY SHOTS_DIR
source "$(dirname "$0")/xsession.sh"

begin_session "$1" "$2"

# make_file NAME FIELDS MB: a data file of about MB megabytes whose lines have
# FIELDS fields, the groups of a tree changing every hundred lines.
make_file() {
    local name=$1 fields=$2 mb=$3
    awk -v fields="$fields" -v bytes=$((mb * 1024 * 1024)) 'BEGIN {
        for (i = 0; written < bytes; i++) {
            line = "Group " int(i / 100)
            for (f = 2; f < fields; f++) line = line "#Part " int(i / 10) " of " f
            line = line "#" (1000000 + i)
            print line
            written += length(line) + 1
        }
    }' >"$work/app/$name"
}
make_file town.txt 4 60
make_file mobile.txt 3 40
make_file country.txt 2 30
make_file friends.txt 3 40
echo "# data files: $(cd "$work/app" && du -h town.txt mobile.txt country.txt friends.txt | tr '\t\n' '  ')"

# The banner: a shown window of the program of the banner's size (509x23).
banner_window() {
    local id g
    for id in $(windows_of "$app_pid"); do
        viewable "$id" || continue
        g=$(geometry "$id")
        [[ ${g#* * } == "509 23" ]] && { echo "$id"; return 0; }
    done
    return 1
}
banner_shown() { banner_window >/dev/null; }

# The banner's inside (within its outline) holds text: pixels in the link
# colour, blue well above red, on the light background RGB(240, 251, 255).
# The root window is grabbed, as a person sees the screen.
text_pixels() {
    local x y w h
    read -r x y w h <<<"$(geometry "$1")"
    import -window root "$work/look.png" 2>/dev/null || { echo 0; return; }
    convert "$work/look.png" -crop "$((w - 8))x$((h - 6))+$((x + 4))+$((y + 3))" +repage \
        -fx '(b - r > 0.25) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info: 2>/dev/null || echo 0
}
text_drawn() {
    local id n
    id=$(banner_window) || return 1
    n=$(text_pixels "$id")
    # The shot counts only if the banner was still up after it was taken.
    banner_shown && ((n >= 30)) && { drawn_pixels=$n; return 0; }
    return 1
}

start_app KORVANTEX
started=$(now_ms)
if ! wait_for $WAIT banner_shown; then
    abort "the wait banner is on screen while the data files load" \
        "main window shown: $(main_window_viewable && echo yes || echo no)," \
        "windows: $(windows_of "$app_pid" | tr '\n' ' ')"
fi
pass "the wait banner is on screen while the data files load ($(($(now_ms) - started)) ms after the start)"
if main_window_viewable; then
    fail "the main window is not up yet while the banner is shown"
else
    pass "the main window is not up yet while the banner is shown"
fi
drawn_pixels=0
if wait_for 5 text_drawn; then
    pass "the banner's text is drawn ($drawn_pixels pixels in the link colour)"
    # The very picture that was looked at.
    cp "$work/look.png" "$shots/startup-banner.png" && echo "# screenshot $shots/startup-banner.png"
else
    shot startup-banner-empty
    fail "the banner's text is drawn" "no text pixels in the banner while it was up"
fi

# watch_banners WHILE...: looks at the banner again and again while the
# command WHILE succeeds; every banner must keep its text while it is up. A
# banner just mapped may be caught before its first paint, so an empty look
# counts only when the next look finds it still up and still empty. Sets
# looks and empty_runs.
watch_banners() {
    local id n empty_before=0 end=$(($(now_ms) + WAIT * 3000))
    looks=0 empty_runs=0
    while "$@" && (($(now_ms) < end)); do
        if id=$(banner_window); then
            n=$(text_pixels "$id")
            if banner_shown; then
                looks=$((looks + 1))
                if ((n < 30)); then
                    ((empty_before)) && empty_runs=$((empty_runs + 1))
                    ((empty_before)) && cp "$work/look.png" "$shots/$shot_name-empty.png"
                    empty_before=1
                else
                    empty_before=0
                fi
            fi
        else
            empty_before=0
        fi
        sleep 0.05
    done
}
report_watch() {
    if ((empty_runs == 0)); then
        pass "$1 ($looks looks)"
    else
        fail "$1" "$empty_runs of $looks looks found it empty twice in a row (see $shots/$shot_name-empty.png)"
    fi
}

loading_at_start() { ! main_window_viewable && running "$app_pid"; }
shot_name=start
watch_banners loading_at_start
report_watch "every banner of the start keeps its text while it is up"

wait_for $WAIT main_window_viewable || abort "the main window comes up after the load"
pass "the main window comes up after the load ($(($(now_ms) - started)) ms after the start)"
banner_gone() { ! banner_shown; }
check "the banner is gone once the main window is up" wait_for $WAIT banner_gone
w=$(main_window)

# The reload button: the same banners, loaded on the window's own thread.
# The reload is over when no banner has come for a while.
last_banner=0
reloading() {
    banner_shown && last_banner=$(now_ms)
    (($(now_ms) - last_banner < 2000))
}
wait_for $WAIT settled "$w"
read -r x y ww hh <<<"$(geometry "$w")"
click $((x + 2 + 17)) $((y + hh - 38 + 2 + 17))
if wait_for $WAIT banner_shown; then
    pass "the reload button shows the wait banner"
    last_banner=$(now_ms)
    shot_name=reload
    watch_banners reloading
    report_watch "every banner of the reload keeps its text while it is up"
else
    fail "the reload button shows the wait banner"
fi

click_close_button "$w"
expect_end "btnClose ends the program with code 0"
finish
