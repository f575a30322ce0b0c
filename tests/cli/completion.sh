#!/usr/bin/env bash
# The lookup's bash completion, sourced as bash sources it: what it offers
# for each command line.
#   completion.sh COMPLETION-FILE
set -euo pipefail
# shellcheck source=/dev/null
source "$1"
[[ $(complete -p telvarix-lookup) == "complete -F _telvarix_lookup telvarix-lookup" ]] || {
    echo "not registered for telvarix-lookup: $(complete -p telvarix-lookup 2>&1)" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/alpha" "$work/also" "$work/beta"
touch "$work/apple.txt"
cd "$work"

failed=0
# The command line up to the cursor (a trailing blank: a new, empty word)
# and the words offered for its last word, sorted.
while IFS='|' read -r line want; do
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _telvarix_lookup telvarix-lookup "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | paste -sd' ' -)
    if [[ $got != "$want" ]]; then
        echo "«$line»: offered «$got», want «$want»" >&2
        failed=1
    fi
done <<'CASES'
telvarix-lookup |country friends mobile number town
telvarix-lookup m|mobile
telvarix-lookup c|country
telvarix-lookup x|
telvarix-lookup n|number
telvarix-lookup number |
telvarix-lookup number +7|
telvarix-lookup -|--data --help --import-registry --version
telvarix-lookup --i|--import-registry
telvarix-lookup --import-registry |alpha also apple.txt beta
telvarix-lookup --import-registry ap|apple.txt
telvarix-lookup --import-registry apple.txt |
telvarix-lookup --data alpha --import-registry |alpha also apple.txt beta
telvarix-lookup --data alpha --import-registry apple.txt |
telvarix-lookup --d|--data
telvarix-lookup --data |alpha also beta
telvarix-lookup --data al|alpha also
telvarix-lookup --data alpha |country friends mobile number town
telvarix-lookup --data alpha f|friends
telvarix-lookup --data alpha -|--import-registry
telvarix-lookup --data alpha --|--import-registry
telvarix-lookup town |
telvarix-lookup town Сам|
telvarix-lookup town -|
telvarix-lookup --help |
telvarix-lookup --data alpha town |
CASES
exit "$failed"
