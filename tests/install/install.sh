#!/usr/bin/env bash
# cmake --install into a temporary prefix: every file in its usual place,
# the icons in their sizes, the menu entry and the metainfo accepted by
# their validators, the manual pages in Russian and English, dated and
# without groff warnings in either locale, the completion loadable, and the
# installed lookup reading the installed data.
# Usage: install.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 src=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/telvarix-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
source "$(dirname "${BASH_SOURCE[0]}")/../report.sh"

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    fail "cmake --install"
    report_end
fi
pass "cmake --install into $prefix"

share=$prefix/share
expected=(
    bin/telvarix bin/telvarix-lookup
    share/telvarix/town.txt share/telvarix/mobile.txt share/telvarix/country.txt
    share/telvarix/friends.txt share/telvarix/zones.txt share/telvarix/infa.txt
    share/telvarix/help/phones.chm
    share/applications/telvarix.desktop
    share/metainfo/ru.korvantex.telvarix.metainfo.xml
    share/man/man1/telvarix.1.gz share/man/man1/telvarix-lookup.1.gz
    share/man/ru/man1/telvarix.1.gz share/man/ru/man1/telvarix-lookup.1.gz
    share/bash-completion/completions/telvarix-lookup
    share/doc/telvarix/copyright share/doc/telvarix/changelog.gz
    share/lintian/overrides/telvarix
)
sizes=(16 22 24 32 48 64 128 256)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/telvarix.png"); done
missing=()
for f in "${expected[@]}"; do [[ -f $prefix/$f ]] || missing+=("$f"); done
if ((${#missing[@]})); then fail "every file is installed" "missing: ${missing[*]}"; else
    pass "all ${#expected[@]} files are installed"; fi
unexpected=$(cd "$prefix" && find . -type f -printf '%P\n' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
if [[ -z $unexpected ]]; then pass "nothing else is installed"; else
    fail "nothing else is installed" $unexpected; fi
check "the programs are executable" test -x "$prefix/bin/telvarix" -a -x "$prefix/bin/telvarix-lookup"

changed=()
for f in town.txt mobile.txt country.txt friends.txt zones.txt infa.txt; do
    cmp -s "$src/data/$f" "$share/telvarix/$f" || changed+=("$f")
done
if ((${#changed[@]})); then
    fail "the data files are installed byte for byte" "not as shipped: ${changed[*]}"
else
    pass "the data files are installed byte for byte"
fi

for s in "${sizes[@]}"; do
    got=$(identify -format '%wx%h %[channels]' "$share/icons/hicolor/${s}x${s}/apps/telvarix.png" 2>&1)
    if [[ $got == "${s}x${s} srgba" || $got == "${s}x${s} rgba" ]]; then
        pass "the ${s}x${s} icon is a ${s}x${s} picture with alpha"
    else
        fail "the ${s}x${s} icon is a ${s}x${s} picture with alpha" "found: $got"
    fi
done

entry=$share/applications/telvarix.desktop
if out=$(desktop-file-validate "$entry" 2>&1) && [[ -z $out ]]; then
    pass "desktop-file-validate accepts the entry without a remark"
else
    fail "desktop-file-validate accepts the entry without a remark" "$out"
fi
absent=()
for key in 'Name=' 'Name\[ru\]=' 'Comment=' 'Comment\[ru\]=' 'Categories=' 'Icon=telvarix$' \
    'Exec=telvarix$' 'StartupWMClass=.'; do
    grep -q "^$key" "$entry" || absent+=("$key")
done
if ((${#absent[@]})); then
    fail "the entry has its names, comments, categories, icon, command and window class" \
        "no line for: ${absent[*]}" "$(cat "$entry")"
else
    pass "the entry has its names, comments, categories, icon, command and window class"
fi

meta=$share/metainfo/ru.korvantex.telvarix.metainfo.xml
if out=$(appstreamcli validate --no-net "$meta" 2>&1); then
    pass "appstreamcli validate --no-net accepts the metainfo"
else
    fail "appstreamcli validate --no-net accepts the metainfo" "$out"
fi
check "the metainfo's id is its file name" grep -q '<id>ru.korvantex.telvarix</id>' "$meta"
check "the metainfo launches the installed entry" \
    grep -q '<launchable type="desktop-id">telvarix.desktop</launchable>' "$meta"
check "the metainfo has no unfilled build value" bash -c "! grep -q @ '$meta'"
release=$(grep -o '<release version="[^"]*" date="[^"]*"' "$meta")
if [[ $release =~ version=\"([^\"]+)\"\ date=\"([0-9]{4}-[0-9]{2}-[0-9]{2})\" &&
    ${BASH_REMATCH[1]} == "$("$prefix/bin/telvarix-lookup" --version | head -n 1 | cut -d' ' -f2)" ]]; then
    pass "the metainfo dates the release of this version"
else
    fail "the metainfo dates the release of this version" "found: ${release:-no <release>}"
fi

# Each page in Russian in ru/man1 and in English in man1, as man finds them
# by the locale; each renders without a warning in its own.
for page in telvarix telvarix-lookup; do
    for lang in ru en; do
        if [[ $lang == ru ]]; then
            man_file=$share/man/ru/man1/$page.1.gz locale=(-L ru_RU.UTF-8) env=(LC_ALL=C.UTF-8)
            heading=НАЗВАНИЕ
        else
            man_file=$share/man/man1/$page.1.gz locale=() env=(LC_ALL=C) heading=NAME
        fi
        found=$(env "${env[@]}" MANPATH="$share/man" man "${locale[@]}" -w "$page" 2>&1)
        what="${env[*]} man ${locale[*]:+${locale[*]} }$page"
        if [[ $found == "$man_file" ]]; then pass "$what finds the $lang page"
        else fail "$what finds the $lang page" "found: $found"; fi
        warnings=$(env "${env[@]}" MANPATH="$share/man" MANWIDTH=80 man "${locale[@]}" --warnings \
            "$page" 2>&1 >"$work/page.txt")
        if [[ -z $warnings ]]; then pass "$what renders the $lang page without warnings"
        else fail "$what renders the $lang page without warnings" "$(head -5 <<<"$warnings")"; fi
        # The title line at the top, the date in the footer at the bottom.
        if grep -q "^$heading\$" "$work/page.txt" &&
            tail -1 "$work/page.txt" | grep -qE '[0-9]{4}-[0-9]{2}-[0-9]{2}'; then
            pass "the $lang $page page has its $heading section and its date"
        else
            fail "the $lang $page page has its $heading section and its date" \
                "$(head -4 "$work/page.txt")" "$(tail -1 "$work/page.txt")"
        fi
        name=$(lexgrog "$man_file" 2>&1)
        if [[ $name == *"$page - "* ]]; then pass "the $lang $page page has a NAME line for whatis"
        else fail "the $lang $page page has a NAME line for whatis" "$name"; fi
        if [[ $(zcat "$man_file") != *@* ]]; then pass "the $lang $page page has no unfilled build value"
        else fail "the $lang $page page has no unfilled build value"; fi
    done
    # English in any locale: the page is ASCII, which every terminal shows.
    if LC_ALL=C zcat "$share/man/man1/$page.1.gz" | LC_ALL=C grep -q '[^ -~]'; then
        fail "the English $page page is ASCII" \
            "$(LC_ALL=C zcat "$share/man/man1/$page.1.gz" | LC_ALL=C grep -n '[^ -~]' | head -3)"
    else
        pass "the English $page page is ASCII"
    fi
done
# The window's page lists the messages file among its files.
if LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$share/man/ru/man1/telvarix.1.gz" 2>/dev/null |
    sed -n '/^ФАЙЛЫ/,/^[^ ]/p' | grep -qE '^ {7}\S*infa\.txt$'; then
    pass "telvarix(1) lists infa.txt among its files"
else
    fail "telvarix(1) lists infa.txt among its files"
fi

completion=$share/bash-completion/completions/telvarix-lookup
if got=$(bash -c 'source "$1" && complete -p telvarix-lookup' _ "$completion" 2>&1); then
    pass "the completion defines the completion of telvarix-lookup"
else
    fail "the completion defines the completion of telvarix-lookup" "$got"
fi

# The installed lookup reads the installed data.
out=$(LANG=C.UTF-8 "$prefix/bin/telvarix-lookup" --data "$share/telvarix" town Самара 2>&1)
rc=$?
if [[ $rc == 0 && $out == *Самара* ]]; then
    pass "the installed telvarix-lookup finds Самара in the installed data"
else
    fail "the installed telvarix-lookup finds Самара in the installed data" "exit $rc" "$out"
fi

report_end
