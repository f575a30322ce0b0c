#!/usr/bin/env bash
# tools/install-deps run by a user: with sudo it installs through sudo; without
# sudo it installs nothing and says in one line what to do. The system's
# commands are stand-ins in a folder of their own: nothing is installed.
#   install-deps.sh INSTALL-DEPS
set -uo pipefail
script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/telvarix-install-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../report.sh"

# A user's system where no package is installed yet.
bin=$work/bin
mkdir "$bin"
stand_in() { printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1" && chmod +x "$bin/$1"; }
stand_in id 'echo 1000'
stand_in dpkg-query 'exit 1'
stand_in apt-get "echo \"apt-get \$*\" >>'$work/calls'"
bash_path=$(command -v bash)
dirname_path=$(command -v dirname)
ln -s "$bash_path" "$bin/bash"
ln -s "$dirname_path" "$bin/dirname"

run() { PATH=$bin "$bash_path" "$script" run >"$work/out" 2>"$work/err"; }

run
rc=$?
err=$(cat "$work/err")
if [[ $rc == 1 && ! -e $work/calls && $(wc -l <"$work/err") == 1 && $err == *"su -c '"*"install-deps run'"* ]]; then
    pass "without sudo: nothing installed, one line tells to run it as root with su"
else
    fail "without sudo: nothing installed, one line tells to run it as root with su" \
        "exit $rc" "stderr: $err" "calls: $(cat "$work/calls" 2>/dev/null)"
fi

stand_in sudo "echo \"sudo \$*\" >>'$work/calls'"
run
rc=$?
if [[ $rc == 0 ]] && grep -q '^sudo apt-get install .*libqt6widgets6' "$work/calls"; then
    pass "with sudo: apt-get installs the missing packages through sudo"
else
    fail "with sudo: apt-get installs the missing packages through sudo" "exit $rc" \
        "stderr: $(cat "$work/err")" "calls: $(cat "$work/calls" 2>/dev/null)"
fi

report_end
