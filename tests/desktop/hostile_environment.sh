#!/usr/bin/env bash
# The real program where the environment keeps something from it, over two
# runs:
#   1. a locale of twelve letters, whose collation ICU cannot open: the
#      window comes up, standard error says once that the root collation
#      stands in, and the program ends as ever;
#   2. no home: HOME and XDG_CONFIG_HOME unset and a uid without an entry in
#      the user database, as in a container run with an arbitrary uid. The
#      window comes up and searches; closing writes nothing, the working
#      folder least of all, and shows no error; standard error says once
#      that the settings are kept in memory. A uid of no user takes root to
#      run as (setpriv); without that, this run is not made.
# Usage: hostile_environment.sh TELVARIX_BINARY SHOTS_DIR
source "$(dirname "$0")/xsession.sh"

begin_session "$1" "$2"

readonly COLLATION_LINE="telvarix: правила сортировки для языка из LANG не открываются; строки упорядочены по общим правилам Unicode."
readonly SETTINGS_LINE="telvarix: нет папки для настроек"

# times_in_log TEXT: how many lines of the program's output begin with TEXT.
times_in_log() { grep -cF -- "$1" "$work/app.log" | head -n1; }

# ---- 1. a locale whose collation cannot be opened --------------------------

app_lang=abcdefghijkl
start_app KORVANTEX
wait_for $WAIT main_window_viewable || abort "run 1: the main window comes up under LANG=$app_lang" \
    "running: $(running "$app_pid" && echo yes || echo "no, exit code $(wait "$app_pid"; echo $?)")"
pass "run 1: the main window comes up under LANG=$app_lang"
w=$(main_window)
wait_for $WAIT settled "$w"
shot unopenable-locale
n=$(times_in_log "$COLLATION_LINE")
if [[ $n == 1 ]]; then
    pass "run 1: standard error tells once that the root collation stands in"
else
    fail "run 1: standard error tells once that the root collation stands in" "told $n times"
fi
click_close_button "$w"
expect_end "run 1: btnClose ends the program with code 0"
check "run 1: kvPhone.ini is written at close" test -s "$ini"
app_lang=C.UTF-8

# ---- 2. no home --------------------------------------------------------------

# A uid the user database does not know.
nobody_uid() {
    local uid
    for ((uid = 54321; uid < 54421; uid++)); do
        getent passwd "$uid" >/dev/null || { echo "$uid"; return 0; }
    done
    return 1
}

if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null || ! uid=$(nobody_uid); then
    echo "# run 2 is not made: running as a uid of no user takes root and setpriv"
    finish
fi

# The program's folder is the session's, which that uid may only pass through;
# its own runtime, temporary and working folders are its own.
other="$work/other"
mkdir -p "$other/runtime" "$other/tmp" "$other/cwd"
chmod 711 "$work"
chmod 700 "$other/runtime"
chown -R "$uid:$uid" "$other"
log_lines_before=$(wc -l <"$work/app.log")
(
    cd "$other/cwd" &&
        exec env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME XDG_RUNTIME_DIR="$other/runtime" \
            TMPDIR="$other/tmp" LANG=C.UTF-8 \
            setpriv --reuid="$uid" --regid="$uid" --clear-groups "$app" KORVANTEX
) >>"$work/app.log" 2>&1 &
app_pid=$!
wait_for $WAIT main_window_viewable || abort "run 2: the main window comes up as uid $uid without a home" \
    "running: $(running "$app_pid" && echo yes || echo "no, exit code $(wait "$app_pid"; echo $?)")"
pass "run 2: the main window comes up as uid $uid without a home"
w=$(main_window)
wait_for $WAIT settled "$w"
# The focus is in the cities box at first show: a search goes into its history.
activate "$w"
xdotool type --delay 20 "Sam"
xdotool key Return
shot no-home
n=$(tail -n +"$((log_lines_before + 1))" "$work/app.log" | grep -cF -- "$SETTINGS_LINE")
if [[ $n == 1 ]]; then
    pass "run 2: standard error tells once that the settings are kept in memory"
else
    fail "run 2: standard error tells once that the settings are kept in memory" "told $n times"
fi
click_close_button "$w"
expect_end "run 2: btnClose ends the program with code 0, no error shown"
left=$(ls -A "$other/cwd")
if [[ -z $left ]]; then
    pass "run 2: nothing is written in the working folder"
else
    fail "run 2: nothing is written in the working folder" "found: $left"
fi
written=$(find "$work" -name 'kvPhone.ini' -newer "$ini" 2>/dev/null)
if [[ -z $written ]]; then
    pass "run 2: no settings file is written anywhere"
else
    fail "run 2: no settings file is written anywhere" "found: $written"
fi

finish
