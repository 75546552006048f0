#!/bin/bash
# End-to-end test of finding fonts, under a window manager (openbox) on a private X server:
# Ctrl+F opens the search field, typing "mono" leaves only the fonts with "Mono" in their
# names (as many boxes as the test set has such fonts, the others empty), Escape brings every
# font back, the arrow keys move the selection, and Return opens a detail window.
#
#	tests/e2e/find-e2e.sh BUILD_DIR [OUTPUT_DIR]
#
# Screenshots and logs stay in OUTPUT_DIR. Exit status: 0 passed or skipped (a tool is
# missing: one line says which), 1 failed.

set -u
source "$(dirname "$0")/lib.sh"
e2e_init find-e2e "${1:-}" "${2:-}"
start_x --wm

selection="160 200 240"
white="255 255 255"
empty="216 216 216"

# The fonts of the test set whose family or style holds "mono", one per family and style, as
# the catalogue lists them.
mono_fonts=$(fc-list -f '%{family[0]} %{style[0]}\n' | sort -u | grep -ci mono)
[ "$mono_fonts" -gt 0 ] || fail "the test font set has no Mono fonts"

step "start; a click closes the splash screen"
start_glyphra "$out/settings" "$out/run.log"
wait_until 15 count_windows 2 || fail "the splash screen and the list window did not both show"
xdotool mousemove 512 384 click 1
wait_until 5 count_windows 1 || fail "a click did not close the splash screen"
list=$(xdotool search --onlyvisible --name '^Glyphra$' | head -n 1)
[ -n "$list" ] || fail "no list window"
# Where the content really lies on the screen: xwininfo's absolute corner holds under a
# reparenting window manager.
geometry=$(xwininfo -id "$list")
list_x=$(awk '/Absolute upper-left X/ { print $NF }' <<< "$geometry")
list_y=$(awk '/Absolute upper-left Y/ { print $NF }' <<< "$geometry")
list_width=$(awk '/Width:/ { print $NF }' <<< "$geometry")
list_height=$(awk '/Height:/ { print $NF }' <<< "$geometry")
xdotool windowactivate --sync "$list" > /dev/null 2>&1 || xdotool windowfocus --sync "$list"

# The grid's boxes in a screenshot: BOX_ROWS (the top edges, and the last row's bottom) from
# the black lines down the grid's left end, left of any text, and BOX_COLUMNS (the left edges,
# and the last column's right) from those along the first row; the column edges come from the
# first screenshot, where every box shows a font and so has its frame.
find_boxes() {
	BOX_ROWS=($(black_along "$1" column $((list_x + 2)) $((list_y + 20)) \
		$((list_y + list_height - 16))))
	[ "${#BOX_ROWS[@]}" -ge 3 ] || fail "$1: fewer than two rows of boxes"
	if [ -z "${BOX_COLUMNS+set}" ]; then
		BOX_COLUMNS=($(black_along "$1" row $((BOX_ROWS[0] + 6)) "$list_x" \
			$((list_x + list_width - 14))))
		[ "${#BOX_COLUMNS[@]}" -ge 3 ] || fail "$1: no box borders"
	fi
}

# The colour of box INDEX (numbered down the columns) at its right end, where no text is.
box_colour() {
	local rows=$((${#BOX_ROWS[@]} - 1)) index=$2
	local column=$((index / rows)) row=$((index % rows))
	local x=$((BOX_COLUMNS[column + 1] - 4))
	local y=$(((BOX_ROWS[row] + BOX_ROWS[row + 1]) / 2))
	pixel "$1" "$x" "$y"
}

# How many of the visible boxes show a font (the others are empty, grey).
count_font_boxes() {
	local boxes=$(((${#BOX_ROWS[@]} - 1) * (${#BOX_COLUMNS[@]} - 1))) fonts=0 i colour
	for ((i = 0; i < boxes; i++)); do
		colour=$(box_colour "$1" "$i")
		if [ "$colour" != "$empty" ]; then
			fonts=$((fonts + 1))
		fi
	done
	echo "$fonts"
}

shot 01-all
find_boxes 01-all
visible=$(((${#BOX_ROWS[@]} - 1) * (${#BOX_COLUMNS[@]} - 1)))
[ "$(count_font_boxes 01-all)" -eq "$visible" ] || fail "not every box shows a font at the start"
[ "$mono_fonts" -lt "$visible" ] || fail "the test set has more Mono fonts than boxes show"

step "Ctrl+F and \"mono\": only the Mono fonts, and their count"
xdotool key ctrl+f
sleep 0.3
xdotool type --delay 50 mono
filtered() {
	shot 02-mono
	find_boxes 02-mono
	[ "${BOX_ROWS[0]}" -gt $((list_y + 40)) ] && [ "$(count_font_boxes 02-mono)" -eq "$mono_fonts" ]
}
wait_until 10 filtered \
	|| fail "the grid does not show the $mono_fonts Mono fonts alone: $(count_font_boxes 02-mono) boxes"
# The field and its count lie between the menu bar and the grid.
field_top=$((list_y + 22))
field_height=$((BOX_ROWS[0] - field_top - 4))
[ "$(dark_share 02-mono 40x"$field_height"+$((list_x + 4))+"$field_top")" -gt 20 ] \
	|| fail "no \"Find:\" label"
[ "$(dark_share 02-mono 150x"$field_height"+$((list_x + list_width * 6 / 10 + 8))+"$field_top")" -gt 20 ] \
	|| fail "no count beside the field"

step "the arrow keys move the selection through the results"
xdotool key Down Down
moved() {
	shot 03-down
	[ "$(box_colour 03-down 1)" = "$selection" ] && [ "$(box_colour 03-down 0)" = "$white" ]
}
wait_until 10 moved || fail "Down, Down did not select the second result"

step "Escape brings every font back"
xdotool key Escape
restored() {
	shot 04-escape
	find_boxes 04-escape
	[ "${BOX_ROWS[0]}" -lt $((list_y + 40)) ] && [ "$(count_font_boxes 04-escape)" -eq "$visible" ]
}
wait_until 10 restored || fail "Escape did not bring back every font"

step "Return opens a detail window"
if [ -e "$source_dir/detailwindow/PropWindow.cpp" ]; then
	# The pointer away from the grid, so that no tooltip counts as a window.
	xdotool mousemove 1010 750
	sleep 0.3
	before=$(xdotool search --onlyvisible --pid "$app_pid" 2> /dev/null | wc -l)
	xdotool key Return
	wait_until 10 bash -c "[ \$(xdotool search --onlyvisible --pid $app_pid 2> /dev/null | wc -l) -gt $before ]" \
		|| fail "Return opened no window"
	shot 06-details
else
	step "skipped: the program has no detail window yet"
fi

xdotool key ctrl+q
expect_exit "Ctrl+Q"
echo "$e2e_name passed; screenshots in $out"
