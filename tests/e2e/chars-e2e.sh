#!/bin/bash
# End-to-end test of knowing characters, under a window manager (openbox) on a private X
# server: in a detail window, Ctrl+F and "euro" then Return select U+20AC (the page bar shows
# 8364 and the info panel its name), and Ctrl+Shift+F brings the list window to the front with
# its search field open, filtered to the fonts that have the euro sign.
#
#	tests/e2e/chars-e2e.sh BUILD_DIR [OUTPUT_DIR]
#
# Screenshots and logs stay in OUTPUT_DIR. Exit status: 0 passed or skipped (a tool is
# missing: one line says which), 1 failed.

set -u
source "$(dirname "$0")/lib.sh"
e2e_init chars-e2e "${1:-}" "${2:-}"
start_x --wm

step "start; a click closes the splash screen"
start_glyphra "$out/settings" "$out/run.log"
wait_until 15 count_windows 2 || fail "the splash screen and the list window did not both show"
xdotool mousemove 512 384 click 1
wait_until 5 count_windows 1 || fail "a click did not close the splash screen"
list=$(xdotool search --onlyvisible --name '^Glyphra$' | head -n 1)
[ -n "$list" ] || fail "no list window"
xdotool windowactivate --sync "$list" > /dev/null 2>&1 || xdotool windowfocus --sync "$list"

step "a detail window of DejaVu Sans"
xdotool key ctrl+f
sleep 0.3
xdotool type --delay 50 "dejavu sans book"
sleep 0.5
xdotool key Down Return
wait_until 10 bash -c "xdotool search --onlyvisible --name '^DejaVu Sans Book$' > /dev/null" \
	|| fail "no detail window of DejaVu Sans Book"
details=$(xdotool search --onlyvisible --name '^DejaVu Sans Book$' | head -n 1)
xdotool windowactivate --sync "$details" > /dev/null 2>&1 || xdotool windowfocus --sync "$details"
geometry=$(xwininfo -id "$details")
x=$(awk '/Absolute upper-left X/ { print $NF }' <<< "$geometry")
y=$(awk '/Absolute upper-left Y/ { print $NF }' <<< "$geometry")
height=$(awk '/Height:/ { print $NF }' <<< "$geometry")
sleep 0.5
shot 01-details

# The info panel's character lines: below the zoom view and the font's four lines, from x 55.
lines="150x64+$((x + 55))+$((y + 37 + 220))"
convert "$out/01-details.png" -crop "$lines" +repage "$out/lines-before.png"

step "Ctrl+F, \"euro\", Return: U+20AC is selected and named"
xdotool key ctrl+f
sleep 0.3
xdotool type --delay 50 euro
sleep 0.3
xdotool key Return
named() {
	shot 02-euro
	convert "$out/02-euro.png" -crop "$lines" +repage "$out/lines-after.png"
	[ "$(compare -metric AE "$out/lines-before.png" "$out/lines-after.png" null: 2>&1)" != 0 ] \
		&& [ "$(dark_share 02-euro "60x16+$((x + 55))+$((y + 37 + 220 + 16))")" -gt 20 ]
}
wait_until 10 named || fail "the info panel's lines did not change to the euro sign"

step "Escape closes the field; Ctrl+Shift+F shows the fonts with the euro sign"
xdotool key Escape
sleep 0.3
xdotool key ctrl+shift+f
wait_until 10 bash -c "[ \"\$(xdotool getactivewindow)\" = $list ]" \
	|| fail "the list window did not come to the front"
sleep 0.5
shot 03-fonts-with-euro
geometry=$(xwininfo -id "$list")
list_x=$(awk '/Absolute upper-left X/ { print $NF }' <<< "$geometry")
list_y=$(awk '/Absolute upper-left Y/ { print $NF }' <<< "$geometry")
list_width=$(awk '/Width:/ { print $NF }' <<< "$geometry")
[ "$(dark_share 03-fonts-with-euro 150x20+$((list_x + list_width * 6 / 10 + 8))+$((list_y + 24)))" -gt 20 ] \
	|| fail "no count beside the list window's search field"

xdotool key ctrl+q
expect_exit "Ctrl+Q"
echo "$e2e_name passed; screenshots in $out"
