# Shared by the desktop scenarios (sourced, not run): a private X session with
# a window manager and a notification area, the program copied into a
# temporary folder, and the queries and checks the scenarios use.
#
# A scenario calls: begin_session BINARY SHOTS_DIR; then start_app, the waits
# and checks below; and finally finish. Everything it started is ended by the
# EXIT trap, however the scenario ends.

set -u

readonly SKIP_CODE=77
readonly SCREEN_W=1024 SCREEN_H=768
readonly WAIT=20 # seconds for anything the program or the X servers do

stage="" # which run a settings-file check belongs to
work=""
shots=""
app=""
app_pid=""
app_lang="C.UTF-8"
xvfb_pid="" openbox_pid="" trayer_pid=""
other_pids=()

# ---- reporting ----------------------------------------------------------

source "$(dirname "${BASH_SOURCE[0]}")/../report.sh"

# abort WHAT [DETAIL...]: a failed outcome that the rest of the scenario
# depends on; it ends here.
abort() {
    fail "$@"
    printf '       (the rest of this scenario depends on it and is not run)\n'
    finish
}

finish() {
    if [[ -n $work && -s $work/app.log ]]; then
        printf -- '--- the program wrote:\n'
        sed 's/^/    /' "$work/app.log"
    fi
    report_end
}

# ---- polling --------------------------------------------------------------

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_for SECONDS COMMAND...: true as soon as the command succeeds, false
# when the deadline passes first.
wait_for() {
    local end=$(($(now_ms) + $1 * 1000))
    shift
    while :; do
        "$@" && return 0
        (($(now_ms) >= end)) && return 1
        sleep 0.05
    done
}

# holds_for SECONDS COMMAND...: true when the command keeps succeeding for the
# whole time. Used only where the outcome is that nothing more happens (a
# window that came back must not go away again by itself): there is no event
# to wait for, so the state is watched for a while.
holds_for() {
    local end=$(($(now_ms) + $1 * 1000))
    shift
    while (($(now_ms) < end)); do
        "$@" || return 1
        sleep 0.05
    done
    return 0
}

# ---- the session -----------------------------------------------------------

need_tools() {
    local tool
    for tool in Xvfb openbox trayer xdotool; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (tools/install-deps installs it)"
            exit $SKIP_CODE
        fi
    done
    # The rest are ordinary dependencies: their absence is a failure.
    for tool in xwininfo xprop xdpyinfo setxkbmap wmctrl import iconv; do
        if ! command -v "$tool" >/dev/null; then
            abort "$tool is installed" "tools/install-deps installs it"
        fi
    done
}

stop_pid() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    local i
    for ((i = 0; i < 100; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

end_session() {
    local pid
    stop_pid "$app_pid"
    for pid in "${other_pids[@]}"; do stop_pid "$pid"; done
    stop_pid "$trayer_pid"
    stop_pid "$openbox_pid"
    stop_pid "$xvfb_pid"
    if [[ -n $work ]]; then
        # A scenario may leave folders nobody may write to (an installed
        # prefix): they must not keep the session's folder from going.
        chmod -R u+w "$work" 2>/dev/null
        rm -rf "$work"
    fi
}

# The X server answers on display N and is the one started here (its lock
# file names its process).
x_is_ours() {
    local n=$1 owner
    { read -r owner <"/tmp/.X$n-lock"; } 2>/dev/null || return 1
    [[ $owner == "$xvfb_pid" ]] && xdpyinfo -display ":$n" >/dev/null 2>&1
}

start_xvfb() {
    local n i
    for n in $(seq 90 189); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -nolisten tcp -noreset -screen 0 "${SCREEN_W}x${SCREEN_H}x24" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        # Another session may take the same number first: then this server
        # ends, and the next number is tried.
        for ((i = 0; i < WAIT * 20; i++)); do
            if x_is_ours "$n"; then
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        stop_pid "$xvfb_pid"
        xvfb_pid=""
    done
    return 1
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The notification area: trayer's "panel" window.
panel_window() {
    xwininfo -root -tree 2>/dev/null | awk '/"panel": \("panel" "trayer"\)/ { print $1; exit }'
}
panel_exists() { [[ -n $(panel_window) ]]; }

# begin_session BINARY SHOTS_DIR
begin_session() {
    local binary=$1
    shots=$2
    need_tools
    [[ -x $binary ]] || abort "there is a program at $binary"
    mkdir -p "$shots"
    work=$(mktemp -d "${TMPDIR:-/tmp}/telvarix-desktop.XXXXXX")
    trap end_session EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    # The program takes its data from the folder of its executable (links
    # resolved), so it runs from a copy beside copies of the data files.
    mkdir -p "$work/app" "$work/home" "$work/config" "$work/runtime" "$work/tmp"
    chmod 700 "$work/runtime"
    local dir
    dir=$(dirname "$binary")
    cp "$binary" "$work/app/"
    cp "$dir"/*.txt "$work/app/"
    if [[ -d $dir/help ]]; then
        mkdir -p "$work/app/help"
        cp "$dir"/help/*.chm "$work/app/help/" 2>/dev/null
    fi
    app="$work/app/$(basename "$binary")"

    export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
    # The one-copy-per-user socket lives in the user's runtime folder; a
    # private one keeps this session apart from any other copy the same user
    # runs, and so does a private temporary folder.
    export TMPDIR="$work/tmp"
    export QT_QPA_PLATFORM=xcb
    # No desktop bus: the tray icon goes to trayer through XEmbed.
    unset DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORMTHEME LC_ALL LC_NUMERIC LANGUAGE
    # The checks themselves (xdotool typing Cyrillic) need a UTF-8 locale.
    export LANG=C.UTF-8
    ini="$XDG_CONFIG_HOME/kvPhone.ini"

    start_xvfb || abort "Xvfb starts on a free display"
    # Cyrillic letters on the keyboard: xdotool types them without remapping
    # keys on the fly, which the program may read before the new mapping.
    setxkbmap -layout us,ru || abort "setxkbmap sets the us,ru layout"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    wait_for $WAIT wm_running || abort "openbox starts"
    # Icons at the left of a fixed-width panel: an icon keeps its place once
    # it is in.
    trayer --edge top --align left --widthtype pixel --width 120 --height 24 \
        --SetDockType true --SetPartialStrut true >"$work/trayer.log" 2>&1 &
    trayer_pid=$!
    wait_for $WAIT panel_exists || abort "trayer starts"
    echo "# X session on $DISPLAY, program copied to $work/app"
}

# ---- the program -------------------------------------------------------

# start_app ARGS...: one more run of the program; its id is app_pid.
start_app() {
    LANG=$app_lang "$app" "$@" >>"$work/app.log" 2>&1 &
    app_pid=$!
}

running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }

# wait_end SECONDS: the program ends by itself; its exit code is app_rc.
wait_end() {
    app_rc=""
    wait_for "$1" ended "$app_pid" || return 1
    wait "$app_pid"
    app_rc=$?
    app_pid=""
    return 0
}

# expect_end WHAT: the program ends by itself with code 0.
expect_end() {
    if wait_end $WAIT; then
        if [[ $app_rc == 0 ]]; then pass "$1"; else fail "$1" "exit code $app_rc"; fi
    else
        abort "$1" "the program is still running after ${WAIT}s"
    fi
}

pid_of_window() { xprop -id "$1" _NET_WM_PID 2>/dev/null | awk -F' = ' '/CARDINAL/ { print $2 }'; }
windows_of() { xdotool search --pid "$1" 2>/dev/null; }
window_name() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ { print $3 }'; }
viewable() { [[ $(map_state "$1") == IsViewable ]]; }
unmapped() { [[ $(map_state "$1") == IsUnMapped ]]; }

# The main window of the running program: its caption begins with the
# application title and a blank (the others are titled "Telvarix" alone).
main_window() {
    local id
    for id in $(windows_of "$app_pid"); do
        [[ $(window_name "$id") == "Telvarix "* ]] && { echo "$id"; return 0; }
    done
    return 1
}
main_window_viewable() { local w; w=$(main_window) && viewable "$w"; }
main_window_unmapped() { local w; w=$(main_window) && unmapped "$w"; }

# "X Y W H" of a window's own area on the screen, frame excluded.
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { if (w != "") print x, y, w, h }'
}

net_wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
maximised() {
    local state
    state=$(net_wm_state "$1")
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
not_maximised() { ! maximised "$1"; }

# The program's icon in trayer's panel, shown (the icon window is the
# program's own, embedded into the panel).
tray_icon() {
    local panel id
    panel=$(panel_window)
    [[ -n $panel && -n $app_pid ]] || return 1
    for id in $(xwininfo -tree -id "$panel" 2>/dev/null | awk '$1 ~ /^0x/ { print $1 }'); do
        [[ $(pid_of_window "$id") == "$app_pid" ]] && viewable "$id" && { echo "$id"; return 0; }
    done
    return 1
}
tray_icon_shown() { tray_icon >/dev/null; }
no_tray_icon() { ! tray_icon >/dev/null; }

# Nothing is docked in the panel: no shown window in it larger than trayer's
# own 1x1 helper.
panel_empty() {
    local panel
    panel=$(panel_window)
    [[ -n $panel ]] || return 1
    ! xwininfo -tree -id "$panel" 2>/dev/null |
        awk '$1 ~ /^0x/ { for (i = 2; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[+-]/) { if ($i + 0 > 1) found = 1; break } }
             END { exit !found }'
}

in_tray() { main_window_unmapped && tray_icon_shown; }
restored() { main_window_viewable && no_tray_icon; }

# The open pop-up menu of the program: a shown override-redirect window that
# is neither the tray icon nor a tool tip.
popup_menu() {
    local id icon
    icon=$(tray_icon)
    for id in $(windows_of "$app_pid"); do
        [[ $id == "$((icon))" || $id == "$icon" ]] && continue
        viewable "$id" || continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && continue
        echo "$id"
        return 0
    done
    return 1
}
menu_open() { popup_menu >/dev/null; }

# A window is drawn once its picture has more than a couple of colours.
drawn() { (($(import -window "$1" -format '%k' info: 2>/dev/null || echo 0) > 2)); }

# The window's picture no longer changes (two grabs in a row agree).
settled() {
    local a b
    a=$(import -window "$1" -format '%#' info: 2>/dev/null) || return 1
    b=$(import -window "$1" -format '%#' info: 2>/dev/null) || return 1
    [[ $a == "$b" ]]
}

shot() { import -window root "$shots/$1.png" 2>/dev/null && echo "# screenshot $shots/$1.png"; }

# click X Y [BUTTON]: move the pointer there, then press and release.
click() { xdotool mousemove --sync "$1" "$2" click "${3:-1}"; }

center_of() {
    local x y w h
    read -r x y w h <<<"$(geometry "$1")"
    echo "$((x + w / 2)) $((y + h / 2))"
}

# The icon is embedded and drawn, and trayer has done laying it out: its
# place holds still between two looks.
icon_ready() {
    local icon g
    icon=$(tray_icon) || return 1
    drawn "$icon" || return 1
    g=$(geometry "$icon")
    sleep 0.1
    [[ $(geometry "$icon") == "$g" ]]
}

click_tray_icon() {
    local icon
    wait_for $WAIT icon_ready || return 1
    icon=$(tray_icon) || return 1
    # shellcheck disable=SC2046
    click $(center_of "$icon") "${1:-1}"
}

# click_panel_button WINDOW X_OFFSET: a click on a button of the window's
# bottom strip (38 pixels high, the buttons' 35x35 faces 2 below its top),
# at the height of the faces' middle and X_OFFSET pixels from the window's
# left edge, or from its right edge when X_OFFSET is negative.
click_panel_button() {
    local x y w h at=$2
    read -r x y w h <<<"$(geometry "$1")"
    ((at < 0)) && at=$((w + at))
    click $((x + at)) $((y + h - 38 + 2 + 17))
}

# btnClose keeps to the right edge of the bottom strip: its face starts 45
# pixels left of the edge.
click_close_button() { click_panel_button "$1" $((-45 + 17)); }

activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; }

# ---- the settings file ------------------------------------------------------

ini_text() { iconv -f CP1251 -t UTF-8 "$ini" | tr -d '\r'; }

# Keys of one section, in file order.
ini_keys() {
    ini_text | awk -v s="[$1]" '
        /^\[/ { on = ($0 == s); next }
        on && index($0, "=") { print substr($0, 1, index($0, "=") - 1) }'
}

ini_value() {
    ini_text | awk -v s="[$1]" -v k="$2" '
        /^\[/ { on = ($0 == s); next }
        on && index($0, "=") && substr($0, 1, index($0, "=") - 1) == k {
            print substr($0, index($0, "=") + 1); exit }'
}

# The line is in the file byte for byte as code page 1251.
ini_has_cp1251_line() {
    local bytes
    bytes=$(printf '%s' "$1" | iconv -f UTF-8 -t CP1251) || return 1
    tr -d '\r' <"$ini" | LC_ALL=C grep -qxF -- "$bytes"
}

# expect_value SECTION KEY VALUE
expect_value() {
    local got
    got=$(ini_value "$1" "$2")
    if [[ $got == "$3" ]]; then
        pass "${stage:+$stage: }kvPhone.ini [$1] $2=$3"
    else
        fail "${stage:+$stage: }kvPhone.ini [$1] $2=$3" "found: $2=$got"
    fi
}

# near A B: two "X Y" positions within two pixels of each other.
near() {
    local ax ay bx by
    read -r ax ay <<<"$1"
    read -r bx by <<<"$2"
    local dx=$((ax - bx)) dy=$((ay - by))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}
