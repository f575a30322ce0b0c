#!/usr/bin/env bash
# cpack -G DEB: the package telvarix, its libraries found by dpkg-shlibdeps
# plus what is loaded at run time, nothing for building or testing, the
# installed files under /usr, and no lintian error or warning.
# Usage: package.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/telvarix-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../report.sh"

if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    fail "cpack -G DEB"
    report_end
fi
debs=("$work"/out/telvarix_*.deb)
if [[ ${#debs[@]} != 1 || ! -f ${debs[0]} ]]; then
    fail "cpack made one telvarix_*.deb" "$(ls "$work/out")"
    report_end
fi
deb=${debs[0]}
pass "cpack -G DEB made $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == telvarix ]] && pass "the package is named telvarix" ||
    fail "the package is named telvarix" "$(field Package)"
absent=()
for key in Maintainer Description Section Version; do
    [[ -n $(field "$key") ]] || absent+=("$key")
done
if ((${#absent[@]})); then
    fail "the package has a Maintainer, Description, Section and Version" "none: ${absent[*]}"
else
    pass "the package has a Maintainer, Description, Section and Version"
fi
depends=$(field Depends)
unmet=()
# libphonenumber8 is depended on by the name it provides for its protobuf.
for need in libqt6widgets6 libqt6network6 libicu72 libmspack0 libfontconfig1 \
    libphonenumber8-protobuf32 libc6 qt6-qpa-plugins fonts-dejavu-core; do
    [[ ", $depends," == *", $need "* || ", $depends," == *", $need,"* ]] || unmet+=("$need")
done
if ((${#unmet[@]})); then
    fail "the dependencies hold the shared libraries and the run-time plugins and font" \
        "not depended on: ${unmet[*]}" "Depends: $depends"
else
    pass "the dependencies hold the shared libraries and the run-time plugins and font"
fi
if [[ $depends == *-dev* || $depends == *gtest* || $depends == *xvfb* || $depends == *cmake* ]]; then
    fail "nothing for building or testing is a dependency" "Depends: $depends"
else
    pass "nothing for building or testing is a dependency"
fi

files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
left_out=()
for f in ./usr/bin/telvarix ./usr/bin/telvarix-lookup ./usr/share/telvarix/town.txt \
    ./usr/share/applications/telvarix.desktop ./usr/share/icons/hicolor/256x256/apps/telvarix.png \
    ./usr/share/man/man1/telvarix.1.gz ./usr/share/man/ru/man1/telvarix.1.gz \
    ./usr/share/lintian/overrides/telvarix; do
    grep -qxF "$f" <<<"$files" || left_out+=("$f")
done
if ((${#left_out[@]})); then
    fail "the package holds the programs, the data, the entry, the icon, the manual and the overrides" \
        "missing: ${left_out[*]}"
else
    pass "the package holds the programs, the data, the entry, the icon, the manual and the overrides"
fi
outside=$(grep -v '^\./usr/' <<<"$files" | grep -vx '\./')
[[ -z $outside ]] && pass "everything is under /usr" || fail "everything is under /usr" $outside

# The copyright notice is written; the code page of the data files is
# overridden with its reason.
if out=$(lintian --fail-on error,warning "$deb" 2>&1); then
    pass "lintian finds no error or warning"
    [[ -n $out ]] && printf '# lintian: %s\n' "${out//$'\n'/$'\n# lintian: '}"
else
    fail "lintian finds no error or warning" "$out"
fi

report_end
