#!/usr/bin/env bash
# A click in the cities tree of the real program, as a hand makes it: the
# pointer moves a pixel while the button is down. «Алтайский край» is
# clicked and opens; then «Амурская область» below its branch, which closes
# as the new node opens, so that the rows move up under the pointer. The
# node clicked is the one highlighted, wherever the rows went.
# Usage: tree_clicks.sh TELVARIX_BINARY SHOTS_DIR
source "$(dirname "$0")/xsession.sh"

begin_session "$1" "$2"

readonly FIRST="Алтайский край"

start_app KORVANTEX
wait_for $WAIT main_window_viewable || abort "the main window comes up"
w=$(main_window)
activate "$w"
wait_for $WAIT settled "$w"
read -r x y width height <<<"$(geometry "$w")"

# The colour of a pixel of the screen in a screenshot.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null; }

# The runs of pixels of the column x between the heights from and to that
# differ from the colour, as "top bottom" lines.
runs_unlike() {
    local png=$1 col=$2 from=$3 to=$4 colour=$5
    convert "$png" -crop "1x$((to - from + 1))+$col+$from" +repage -depth 8 txt:- 2>/dev/null |
        awk -v from="$from" -v colour="#$colour" '
            NR > 1 {
                split($1, at, /[,:]/)
                y = from + at[2]
                if ($3 != colour) { if (top == "") top = y; bottom = y }
                else if (top != "") { print top, bottom; top = "" }
            }
            END { if (top != "") print top, bottom }'
}

# A column through the tree right of every text these rows show: the rows
# are drawn there in the background's colour unless selected, the selection
# across the whole row.
col=$((x + width - 60))
mid=$((y + height / 2))
shot tree-before
background=$(pixel "$shots/tree-before.png" "$col" "$mid")
# The tree's top: the first pixel of the background's run up from the
# middle of the window, which the tree fills.
read -r _ above < <(runs_unlike "$shots/tree-before.png" "$col" "$y" "$mid" "$background" | tail -n 1)
[[ -n $above ]] || abort "the tree lies in the middle of the window" "no edge above it in column $col"
tree_top=$((above + 1))

click "$col" $((tree_top + 5))
wait_for $WAIT settled "$w"
shot tree-first-clicked
read -r band_top band_bottom < <(runs_unlike "$shots/tree-first-clicked.png" "$col" "$tree_top" "$mid" "$background" | head -n 1)
if [[ -z $band_top || $band_top -gt $((tree_top + 5)) ]]; then
    abort "a click on the first row highlights it" "rows drawn unlike the background: $(runs_unlike "$shots/tree-first-clicked.png" "$col" "$tree_top" "$mid" "$background" | tr '\n' ',')"
fi
row_h=$((band_bottom - band_top + 1))
((row_h >= 10 && row_h <= 60)) || abort "a row is 10 to 60 pixels high" "the highlight is $row_h pixels high"
pass "a click on the first row («$FIRST») highlights it: rows $row_h pixels high"

# Its branch as the data gives it: one row for each district or zone.
children=$(iconv -f CP1251 -t UTF-8 "$work/app/town.txt" |
    awk -F'#' -v region="$FIRST" '$1 == region { print $2 }' | sort -u | wc -l)
((children > 0)) || abort "«$FIRST» has districts in town.txt"
# «Амурская область» comes next, below the open branch.
second_y=$((band_top + (children + 1) * row_h + row_h / 2))
xdotool mousemove --sync "$col" "$second_y" mousedown 1 \
    mousemove --sync $((col + 1)) $((second_y + 1)) mouseup 1
wait_for $WAIT settled "$w"
shot tree-second-clicked
mapfile -t bands < <(runs_unlike "$shots/tree-second-clicked.png" "$col" "$tree_top" $((y + height - 60)) "$background")
# Once the first branch has closed, the node clicked is the second row.
expected="$((band_top + row_h)) $((band_bottom + row_h))"
if [[ ${#bands[@]} == 1 && ${bands[0]} == "$expected" ]]; then
    pass "a click below the open branch highlights the node clicked, the second row now"
else
    fail "a click below the open branch highlights the node clicked, the second row now" \
        "expected the highlight at the heights $expected alone" \
        "found: ${bands[*]:-nothing} (row 0 at $band_top, ${row_h} pixels a row)"
fi

finish
