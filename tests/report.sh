# The outcomes of a test script (sourced, not run): each check prints one
# line, "ok" or "FAIL" with its details, and the failures are counted in
# $failures for report_end.

failures=0

pass() { printf 'ok   - %s\n' "$1"; }

# fail WHAT [DETAIL...]: one failed outcome; the script goes on.
fail() {
    printf 'FAIL - %s\n' "$1"
    shift
    local line
    for line in "$@"; do printf '       %s\n' "$line"; done
    failures=$((failures + 1))
}

# check WHAT COMMAND...: pass when the command succeeds.
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what" "failed: $*"; fi
}

# report_end: the summary line, and the script's end: status 1 when any
# check failed, else 0.
report_end() {
    if ((failures)); then
        printf '%d check(s) failed\n' "$failures"
        exit 1
    fi
    printf 'all checks passed\n'
    exit 0
}
