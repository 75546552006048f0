#!/bin/bash
# End-to-end test of the detail windows: the glyphra binary on a private X server (Xvfb) under
# a window manager (openbox), driven with xdotool as a user would, with the tests' font set.
#
#	tests/e2e/detail-e2e.sh BUILD_DIR [OUTPUT_DIR]
#
# Two runs:
#  1. A double click on the first font opens its detail window, titled "<family> <style>", at
#     the default frame (400 x 400, as it opens, though smaller than the window's minimum
#     size), page 0 shown with U+0040
#     selected; Right, Down, typing "A", Page Down and the next-page button move the selection;
#     Ctrl+C copies the selected character (read back with xclip);
#     a font dragged from the list window onto the grid switches the window and its title; a
#     second window cascades 22 pixels from the first; closing it and opening another cascades
#     from the first again; Ctrl+Q with two windows open stores the last one's frame.
#  2. The next start opens its first detail window at that frame; the pointer resting on the
#     next-page button shows the tooltip; the divider dragged by its grip in steps ends where
#     the pointer was released; the window's close box stores its frame and the divider.
#
# Screenshots and logs stay in OUTPUT_DIR. Exit status: 0 passed or skipped (a tool is
# missing: one line says which), 1 failed.

set -u
source "$(dirname "$0")/lib.sh"
e2e_init detail-e2e "${1:-}" "${2:-}"

for helper in close-window wm-request; do
	cc -O2 -o "$out/$helper" "$source_dir/tests/e2e/$helper.c" -lX11 \
		|| fail "cannot build the $helper helper"
done
start_x --wm

# The content's position and size on the screen, "X Y WIDTH HEIGHT", whatever openbox drew.
content_frame() {
	"$out/wm-request" frame "$1"
}

# The visible window with exactly that title.
window_named() {
	xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1
}

window_title() {
	xdotool getwindowname "$1" 2> /dev/null
}

# The detail windows: every visible window whose title is neither "Glyphra" nor empty.
detail_windows() {
	local id title
	for id in $(xdotool search --onlyvisible --name '.' 2> /dev/null); do
		title=$(window_title "$id")
		[ "$title" != Glyphra ] && content_frame "$id" > /dev/null 2>&1 && echo "$id"
	done
}

# Asked twice, since a window being restacked can be missing from one search.
count_details() {
	[ "$(detail_windows | wc -l)" -eq "$1" ] && sleep 0.1 && [ "$(detail_windows | wc -l)" -eq "$1" ]
}

# The detail window that is not one of the given ones.
new_detail() {
	local id known
	for id in $(detail_windows); do
		known=no
		for other in "$@"; do [ "$id" = "$other" ] && known=yes; done
		[ $known = no ] && { echo "$id"; return 0; }
	done
	return 1
}

# Screen point of the grid box of a code point in a detail window of the default layout: the
# page bar is 37 pixels high, the grid starts at the divider and has a margin of 5, and its 16
# columns and rows share the rest. Prints "X Y", 3 pixels inside the box's left-top corner.
box_point() {
	local id=$1 code=$2 divider=$3
	read -r x y width height <<< "$(content_frame "$id")"
	awk -v x="$x" -v y="$y" -v w="$width" -v h="$height" -v c="$code" -v d="$divider" 'BEGIN {
		cw = (w - 1 - d - 10) / 16; ch = (h - 1 - 37 - 10) / 16
		col = c % 16; row = int(c / 16) % 16
		printf "%d %d", x + d + 5 + col * cw + 3, y + 37 + 5 + row * ch + 3 }'
}

selection="160 200 240"
# The stored divider (200) leaves the grid less than its 300 pixels in a window 401 wide; the
# info panel keeps its 160 first.
divider=160

expect_selected() {
	local name=$1 id=$2 code=$3
	shot "$name"
	read -r px py <<< "$(box_point "$id" "$code" "$divider")"
	expect_pixel "$name" "$px" "$py" "$selection" "$name: U+$(printf %04X "$code") selected"
}

# Moves a window as its title bar would and waits until its content has moved; openbox puts
# the decorations' corner at the point.
move_window() {
	local before
	before=$(content_frame "$1")
	xdotool windowmove "$1" "$2" "$3"
	wait_until 10 bash -c "[ \"\$('$out/wm-request' frame $1)\" != '$before' ]" \
		|| fail "the window did not move from $before"
}

start_program() {
	start_glyphra "$1" "$2"
	wait_until 15 bash -c "xdotool search --onlyvisible --name '^Glyphra\$' > /dev/null" \
		|| fail "$3: no list window"
	list=
	for id in $(xdotool search --onlyvisible --name '^Glyphra$'); do
		[ "$(content_frame "$id" | cut -d' ' -f3-)" = "601 436" ] && list=$id
	done
	[ -n "$list" ] || fail "$3: no list window of 601 x 436"
	read -r list_x list_y _ _ <<< "$(content_frame "$list")"
	# The splash screen goes on a click.
	sleep 0.5
	xdotool mousemove 512 384 click 1
	wait_until 10 bash -c "[ \$(xdotool search --onlyvisible --name '^Glyphra\$' | wc -l) -eq 1 ]" \
		|| fail "$3: the splash screen stayed"
}

# The first box of the grid (the catalogue's first font, C059 Roman) and the one below it.
first_box() {
	echo "$((list_x + 100)) $((list_y + 60))"
}

double_click() {
	xdotool mousemove $1 $2 click --repeat 2 --delay 80 1
}

# --- Run 1 -------------------------------------------------------------------------------------

step "a double click opens a detail window"
config=$out/settings
mkdir -p "$config"
printf '' > /dev/null
start_program "$config" "$out/run1.log" "first start"
double_click $(first_box)
wait_until 15 count_details 1 || fail "no detail window opened: $(glyphra_windows '.*')"
first=$(detail_windows)
[ "$(window_title "$first")" = "C059 Roman" ] || fail "detail window titled '$(window_title "$first")'"
[ "$(content_frame "$first")" = "50 50 401 401" ] \
	|| fail "the first detail window's content is at $(content_frame "$first"), not 50 50 401 401"
sleep 0.5
expect_selected 01-opened "$first" 64

step "keys and the next-page button move the selection"
xdotool key Right
sleep 0.3
expect_selected 02-right "$first" 65
xdotool key Down
sleep 0.3
expect_selected 03-down "$first" 81
xdotool type A
sleep 0.3
expect_selected 04-typed-a "$first" 65
xdotool key Next
sleep 0.3
expect_selected 05-page-down "$first" 321
convert "$out/04-typed-a.png" "$out/05-page-down.png" -metric AE -compare -format '%[distortion]' info: \
	> "$out/page-down.diff" 2> /dev/null
[ "$(cat "$out/page-down.diff")" -gt 500 ] || fail "Page Down left the grid as it was"
read -r fx fy fw fh <<< "$(content_frame "$first")"
# The next-page button: 32 x 32 pixels, 5 pixels from the top and right edges.
next_x=$((fx + fw - 1 - 5 - 16))
next_y=$((fy + 5 + 16))
xdotool mousemove "$next_x" "$next_y" click 1
sleep 0.3
expect_selected 06-next-page "$first" 577

step "Ctrl+C copies the selected character"
if command -v xclip > /dev/null; then
	# U+0241, LATIN CAPITAL LETTER GLOTTAL STOP, in UTF-8.
	copied=$(printf '\xc9\x81')
	xdotool key ctrl+c
	wait_until 5 bash -c "[ \"\$(xclip -o -selection clipboard 2> /dev/null)\" = '$copied' ]" \
		|| fail "the clipboard holds \"$(xclip -o -selection clipboard 2>&1)\", not U+0241"
else
	echo "detail-e2e: xclip is not installed; the clipboard is not checked"
fi

step "a font dragged from the list window switches the detail window"
move_window "$first" 540 280
read -r fx fy fw fh <<< "$(content_frame "$first")"
read -r bx by <<< "$(first_box)"
# The second font of the grid lies one box below the first.
xdotool mousemove "$bx" $((by + 55)) mousedown 1
for point in "$((bx + 10)) $((by + 60))" "$((bx + 200)) $((by + 150))" \
	"$((fx + 300)) $((fy + 200))" "$((fx + 310)) $((fy + 210))"; do
	sleep 0.15
	xdotool mousemove $point
done
sleep 0.2
xdotool mouseup 1
wait_until 10 bash -c "[ \"\$(xdotool getwindowname $first)\" != 'C059 Roman' ]" \
	|| fail "the dropped font did not switch the window"
dropped=$(window_title "$first")
[ "$dropped" = "C059 Italic" ] || fail "after the drop the window is titled '$dropped', not C059 Italic"
shot 07-dropped

step "a second window cascades"
double_click $(first_box)
wait_until 15 count_details 2 || fail "no second detail window"
second=$(new_detail "$first")
[ "$(content_frame "$second")" = "$((fx + 22)) $((fy + 22)) $fw $fh" ] \
	|| fail "the second window is at $(content_frame "$second"), not 22 pixels from $fx $fy"
shot 08-cascade

step "closing it, another opens from the first again"
move_window "$second" 100 420
"$out/close-window" "$second"
wait_until 10 count_details 1 || fail "the second window did not close"
double_click $(first_box)
wait_until 15 count_details 2 || { shot 09-no-third; fail "no third detail window: $(for i in $(detail_windows); do window_title $i; done)"; }
third=$(new_detail "$first")
[ "$(content_frame "$third")" = "$((fx + 22)) $((fy + 22)) $fw $fh" ] \
	|| fail "the third window is at $(content_frame "$third"), not 22 pixels from $fx $fy"
stored="$((fx + 22)) $((fy + 22)) $((fx + 22 + fw - 1)) $((fy + 22 + fh - 1))"

step "Ctrl+Q with two detail windows open"
xdotool windowactivate --sync "$third" key ctrl+q
expect_exit "Ctrl+Q"
[ "$(stored_frame "$config" propsrect)" = "$stored" ] \
	|| fail "stored detail frame is $(stored_frame "$config" propsrect), not $stored"

# --- Run 2 -------------------------------------------------------------------------------------

step "the next start opens the first detail window at the stored frame"
start_program "$config" "$out/run2.log" "second start"
double_click $(first_box)
wait_until 15 count_details 1 || fail "no detail window after the restart"
window=$(detail_windows)
read -r sx sy _ _ <<< "$stored"
[ "$(content_frame "$window" | cut -d' ' -f1-2)" = "$sx $sy" ] \
	|| fail "after the restart the detail window is at $(content_frame "$window"), not $sx $sy"

step "resting on the next-page button shows its tooltip"
read -r fx fy fw fh <<< "$(content_frame "$window")"
next_x=$((fx + fw - 1 - 5 - 16))
next_y=$((fy + 5 + 16))
xdotool mousemove "$next_x" "$next_y"
sleep 0.2
xdotool mousemove "$((next_x + 1))" "$next_y"
# Seven polls of 100 ms at rest, with room for a loaded machine.
wait_until 10 bash -c "import -display $DISPLAY -window root '$out/09-tooltip.png' 2> /dev/null \
	&& [ \"\$(convert '$out/09-tooltip.png' -crop 40x30+$((next_x - 20))+$((next_y + 20)) \
		-fill black +opaque 'rgb(250,250,200)' -format '%[fx:int(1000*mean)]' info:)\" -gt 100 ]" \
	|| fail "no tooltip below the pointer at $next_x $next_y"

step "the divider follows its grip"
move_window "$window" 120 140
xdotool windowsize "$window" 700 500
wait_until 10 bash -c "[ \"\$('$out/wm-request' frame $window | cut -d' ' -f3-)\" = '700 500' ]" \
	|| fail "the detail window was not resized to 700 x 500: $(content_frame "$window")"
read -r fx fy fw fh <<< "$(content_frame "$window")"
# The grip (46 x 16) sits 5 pixels inside the info panel's right and bottom edges.
grip_x=$((fx + divider - 5 - 23))
grip_y=$((fy + fh - 1 - 5 - 8))
xdotool mousemove "$grip_x" "$grip_y"
sleep 0.2
xdotool mousedown 1
for dx in 10 20 30 40 50 60; do
	sleep 0.1
	xdotool mousemove $((grip_x + dx)) "$grip_y"
done
sleep 0.3
xdotool mouseup 1
sleep 0.3
divider=$((divider + 60))
shot 10-divider
# The grid's first outline column lies its margin of 5 right of the divider; low in the
# window the info panel shows only its grey there.
row=$((fy + fh - 60))
edge=$(black_along 10-divider row "$row" "$((fx + 100))" "$((fx + 400))" | head -n 1)
[ "$edge" = "$((fx + divider + 5))" ] \
	|| fail "after the drag the grid's outline starts at x $edge, not $((fx + divider + 5))"
expect_selected 11-divider-selection "$window" 64

step "the close box stores the window's frame and the divider"
"$out/close-window" "$window"
wait_until 10 count_details 0 || fail "the detail window did not close"
xdotool windowactivate --sync "$list" key ctrl+q
expect_exit "Ctrl+Q after closing"
closed="$fx $fy $((fx + fw - 1)) $((fy + fh - 1))"
[ "$(stored_frame "$config" propsrect)" = "$closed" ] \
	|| fail "stored detail frame is $(stored_frame "$config" propsrect), not $closed"
[ "$(stored_int "$config" splitpanepos)" = "$divider" ] \
	|| fail "stored divider is $(stored_int "$config" splitpanepos), not $divider"

echo "detail-e2e passed; screenshots in $out"
