#!/bin/bash
# End-to-end test of the preferences window in the glyphra binary, on a private X server with
# a window manager (openbox), driven with xdotool as a user would, with the tests' font set.
#
#	tests/e2e/prefs-e2e.sh BUILD_DIR [OUTPUT_DIR]
#
# Opens "Preferences…" from the Edit menu; with live update on, the grid follows each
# keystroke in "Example Text:", the column menu's 2, and a background colour picked in the
# palette; a detail colour picked in the palette repaints an open detail window; "Revert" brings
# the started settings back; "Apply" applies with live update off;
# the window reopens where it was closed, also after a restart, when the applied settings
# hold.
#
# Positions are read with xwininfo (the content's place on the screen; the window manager
# adds its decorations around it). Screenshots and logs stay in OUTPUT_DIR.

set -u
source "$(dirname "$0")/lib.sh"
e2e_init prefs-e2e "${1:-}" "${2:-}"
command -v xwininfo > /dev/null || { echo "prefs-e2e skipped: xwininfo is not installed"; exit 0; }

cc -O2 -o "$out/close-window" "$source_dir/tests/e2e/close-window.c" -lX11 \
	|| fail "cannot build the close-window helper"
# Room for the list window and the preferences window side by side.
E2E_SCREEN=1280x1024x24 start_x --wm

white="255 255 255"

# The content's left-top corner of a window on the screen, as "X Y".
content_at() {
	xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
		END { print x, y }'
}

content_size() {
	xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'
}

find_window() {
	xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1
}

# Clicks at a point of a window's content.
click_in() {
	local x y
	read -r x y < <(content_at "$1")
	xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

# The x coordinates (screen) of the grid's vertical lines, along the row 2 pixels below the
# grid's top line, where no text reaches.
grid_lines() {
	shot "$1"
	local top
	top=$(black_along "$1" column $((lx + 5)) $((ly + 15)) $((ly + 80)) | head -n 1)
	[ -n "$top" ] || return 1
	black_along "$1" row $((top + 2)) "$lx" $((lx + 600)) | awk 'NR == 1 || $1 > last + 1 { print } { last = $1 }'
}

# The distance between the grid's first two row lines, along the first column's left margin.
row_gap() {
	black_along "$1" column $((lx + 5)) $((ly + 15)) $((ly + 420)) \
		| awk 'NR == 1 || $1 > last + 1 { rows[n++] = $1 } { last = $1 } END { print rows[1] - rows[0] }'
}

count_grid_lines() {
	[ "$(grid_lines "$1" | wc -l)" -eq "$2" ]
}

# The colour inside the first box, at its right end above the label.
box_color() {
	shot "$1"
	local lines=($(grid_lines "$1")) top
	top=$(black_along "$1" column $((lx + 5)) $((ly + 15)) $((ly + 80)) | head -n 1)
	pixel "$1" $((lines[1] - 4)) $((top + 6))
}

box_color_is() {
	[ "$(box_color "$1")" = "$2" ]
}

# The share of dark pixels in the first box's sample.
sample_ink() {
	shot "$1"
	local lines=($(grid_lines "$1")) top
	top=$(black_along "$1" column $((lx + 5)) $((ly + 15)) $((ly + 80)) | head -n 1)
	dark_share "$1" $((lines[1] - lines[0] - 12))x34+$((lines[0] + 6))+$((top + 3))
}

sample_ink_below() {
	[ "$(sample_ink "$1")" -lt "$2" ]
}

sample_ink_above() {
	[ "$(sample_ink "$1")" -gt "$2" ]
}

open_prefs_from_menu() {
	click_in "$list" 56 11
	sleep 0.3
	click_in "$list" 99 32
	wait_until 10 bash -c "xdotool search --onlyvisible --name '^Preferences$' > /dev/null" \
		|| fail "$1: \"Preferences…\" opened no window"
	prefs=$(find_window '^Preferences$')
	sleep 0.3
}

# Rows of the outline and the controls, in the window's coordinates.
row() { echo 40 $((19 + 18 * $1)); }

step "first start; the splash screen goes with a click"
config=$out/settings
start_glyphra "$config" "$out/run1.log"
wait_until 15 count_windows 2 || fail "the splash screen and the list window did not both show"
xdotool mousemove 512 384 click 1
wait_until 5 count_windows 1 || fail "a click did not close the splash screen"
list=$(find_window '^Glyphra$')
read -r lx ly < <(content_at "$list")
wait_until 10 count_grid_lines 00-list 4 || fail "the grid does not show three columns"

step "Preferences… opens the settings window"
open_prefs_from_menu "first opening"
[ "$(content_size "$prefs")" = "401 301" ] || fail "the window is $(content_size "$prefs"), not 401 x 301"
xdotool windowmove "$prefs" 700 100
wait_until 5 bash -c "xwininfo -id $prefs | grep -q 'upper-left X:  70[0-9]'" \
	|| fail "the window did not move"
read -r px py < <(content_at "$prefs")
shot 01-prefs

step "live update: the grid follows each keystroke of the sample text"
click_in "$prefs" 15 270
click_in "$prefs" $(row 3)
click_in "$prefs" 360 137
xdotool key ctrl+a
xdotool type '.'
wait_until 10 sample_ink_below 02-dot 10 || fail "the grid does not show the sample \".\""
ink=$(sample_ink 02-dot)
xdotool type 'W'
wait_until 10 sample_ink_above 03-dotw $((ink + 10)) || fail "the grid does not follow the keystroke W"
ink=$(sample_ink 03-dotw)
xdotool type 'WW'
wait_until 10 sample_ink_above 04-dotwww $((ink + 10)) || fail "the grid does not follow the keystrokes WW"

step "live update: the slider's steps re-lay the grid, which stays behind the settings window"
# Over the list window, as on a small screen.
xdotool windowmove "$prefs" 300 150
wait_until 5 bash -c "xwininfo -id $prefs | grep -q 'upper-left X:  30[0-9]'" \
	|| fail "the window did not move over the list window"
read -r ox oy < <(content_at "$prefs")
shot 05-before-drag
gap_before=$(row_gap 05-before-drag)
thumb_x=$((ox + 122))
thumb_y=$((oy + 40))
xdotool mousemove "$thumb_x" "$thumb_y" mousedown 1
for dx in 4 8 12 16; do
	xdotool mousemove $((thumb_x + dx)) "$thumb_y"
	sleep 0.2
done
xdotool mouseup 1
sleep 0.5
shot 05-dragged
# A point of the settings window's panel that lies over the grid shows the panel.
expect_pixel 05-dragged $((ox + 250)) $((oy + 200)) "216 216 216" "the settings window after the drag"
gap_after=$(row_gap 05-dragged)
[ "$gap_after" -gt "$gap_before" ] || fail "the rows are $gap_after pixels apart after the drag, $gap_before before"
xdotool windowmove "$prefs" 700 100
wait_until 5 bash -c "xwininfo -id $prefs | grep -q 'upper-left X:  70[0-9]'" \
	|| fail "the window did not move back"

step "live update: 2 columns"
click_in "$prefs" 260 101
sleep 0.5
shot 05-columns-menu
click_in "$prefs" 239 159
wait_until 10 count_grid_lines 06-two-columns 3 || fail "the grid does not show two columns"

step "live update: a background colour picked in the palette"
click_in "$prefs" $(row 2)
click_in "$prefs" 130 48
wait_until 10 bash -c "xdotool search --onlyvisible --name '^Palette$' > /dev/null" \
	|| fail "the colour button opened no palette"
palette=$(find_window '^Palette$')
sleep 0.3
shot 07-palette
read -r qx qy < <(content_at "$palette")
picked=$(pixel 07-palette $((qx + 10)) $((qy + 42)))
[ "$picked" != "$white" ] || fail "no colour cell where the palette's red should be"
click_in "$palette" 10 42
wait_until 10 box_color_is 08-background "$picked" \
	|| fail "the boxes are ($(box_color 08-background)), not the picked ($picked)"
"$out/close-window" "$palette"
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Palette$' > /dev/null" \
	|| fail "the palette did not close"

step "live update: a detail colour picked in the palette repaints an open detail window"
# A double click on the second box opens its detail window over the list window (the first
# box stays unselected for the checks below).
lines=($(grid_lines 08-before-details))
top=$(black_along 08-before-details column $((lx + 5)) $((ly + 15)) $((ly + 80)) | head -n 1)
xdotool mousemove $((lines[1] + 20)) $((top + 20)) click --repeat 2 --delay 80 1
detail=
for _ in $(seq 50); do
	for id in $(xdotool search --onlyvisible --name '.' 2> /dev/null); do
		case "$(xdotool getwindowname "$id" 2> /dev/null)" in
			Glyphra | Preferences | Palette | "") ;;
			*) detail=$id ;;
		esac
	done
	[ -n "$detail" ] && break
	sleep 0.2
done
[ -n "$detail" ] || fail "a double click on the second box opened no detail window"
sleep 0.5
# Inside the character grid's first box (U+0000, not the selected one): the detail background.
read -r dx dy < <(content_at "$detail")
detail_x=$((dx + 160 + 5 + 4))
detail_y=$((dy + 37 + 5 + 4))
shot 08-detail
[ "$(pixel 08-detail "$detail_x" "$detail_y")" = "$white" ] \
	|| fail "the detail window's first box is ($(pixel 08-detail "$detail_x" "$detail_y")), not white"
click_in "$prefs" $(row 5)
click_in "$prefs" 130 48
wait_until 10 bash -c "xdotool search --onlyvisible --name '^Palette$' > /dev/null" \
	|| fail "the detail colour button opened no palette"
palette=$(find_window '^Palette$')
sleep 0.3
read -r qx qy < <(content_at "$palette")
shot 08-detail-palette
picked=$(pixel 08-detail-palette $((qx + 10)) $((qy + 42)))
click_in "$palette" 10 42
detail_color_is() {
	shot "$1"
	[ "$(pixel "$1" "$detail_x" "$detail_y")" = "$2" ]
}
wait_until 10 detail_color_is 08-detail-repainted "$picked" \
	|| fail "the detail window's box is ($(pixel 08-detail-repainted "$detail_x" "$detail_y")), not the picked ($picked)"
"$out/close-window" "$palette"
"$out/close-window" "$detail"
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Palette$' > /dev/null" \
	|| fail "the palette did not close"
sleep 0.5

step "Revert brings back the settings the program started with"
click_in "$prefs" 366 270
wait_until 10 box_color_is 09-reverted "$white" || fail "Revert left the boxes ($(box_color 09-reverted))"
count_grid_lines 09-reverted 4 || fail "Revert did not bring back three columns"
sample_ink_above 09-reverted $((ink + 10)) || fail "Revert did not bring back the sample text"

step "Apply with live update off"
click_in "$prefs" $(row 3)
click_in "$prefs" 260 101
sleep 0.5
click_in "$prefs" 239 159
sleep 0.5
count_grid_lines 10-not-applied 4 || fail "the column choice was applied before Apply"
click_in "$prefs" 267 270
wait_until 10 count_grid_lines 11-applied 3 || fail "Apply did not show two columns"

step "closed and reopened at the same place"
"$out/close-window" "$prefs"
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Preferences$' > /dev/null" \
	|| fail "the preferences window did not close"
xdotool windowfocus --sync "$list" key ctrl+s
wait_until 10 bash -c "xdotool search --onlyvisible --name '^Preferences$' > /dev/null" \
	|| fail "Ctrl+S opened no window"
prefs=$(find_window '^Preferences$')
sleep 0.3
[ "$(content_at "$prefs")" = "$px $py" ] \
	|| fail "reopened at $(content_at "$prefs"), not $px $py"

step "quit and restart: the applied settings hold"
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "Ctrl+Q"
[ "$(stored_frame "$config" prefsrect | cut -d' ' -f1)" -ge 690 ] \
	|| fail "stored preferences frame: $(stored_frame "$config" prefsrect)"
start_glyphra "$config" "$out/run2.log"
# The splash screen shows again (it is on by default); a click closes it.
wait_until 15 count_windows 2 || fail "run 2: the splash screen and the list window did not show"
xdotool mousemove 640 512 click 1
wait_until 5 count_windows 1 || fail "run 2: a click did not close the splash screen"
list=$(find_window '^Glyphra$')
read -r lx ly < <(content_at "$list")
wait_until 10 count_grid_lines 12-restarted 3 || fail "after a restart the grid is not two columns"
open_prefs_from_menu "after the restart"
[ "$(content_at "$prefs")" = "$px $py" ] \
	|| fail "after the restart the window opened at $(content_at "$prefs"), not $px $py"
shot 13-restarted-prefs
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "the last Ctrl+Q"

echo "$e2e_name passed; screenshots in $out"
