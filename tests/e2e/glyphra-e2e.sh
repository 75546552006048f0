#!/bin/bash
# End-to-end test of the glyphra binary on a private X server (Xvfb) through the SDL backend,
# driven with xdotool as a user would, with the tests' font set and fresh settings folders.
#
#	tests/e2e/glyphra-e2e.sh BUILD_DIR [OUTPUT_DIR]
#
# Four runs:
#  1. A first start without settings: the splash screen in front of the list window at
#     (50, 50, 650, 485); the splash goes by itself; a click selects a font, the wheel scrolls
#     the grid by a column; Ctrl+Q ends the program, which leaves a settings file with all
#     its keys and the frame.
#  2. A click closes the splash; a second start only brings the first instance forward; the
#     window is moved and closed by its close box: the settings keep the new frame.
#  3. SIGTERM ends the program like "Quit": the settings keep the frame it had.
#  4. Quick drags of a font that end outside the window: the drag image goes, the next click
#     selects, Ctrl+Q ends the program and the settings are written.
#
# Screenshots and logs stay in OUTPUT_DIR. Exit status: 0 passed or skipped (a tool is
# missing: one line says which), 1 failed.

set -u
source "$(dirname "$0")/lib.sh"
e2e_init glyphra-e2e "${1:-}" "${2:-}"

cc -O2 -o "$out/close-window" "$source_dir/tests/e2e/close-window.c" -lX11 \
	|| fail "cannot build the close-window helper"
start_x

splash_geometry="312 264 400 240"
list_geometry="50 50 601 436"
selection="160 200 240"
white="255 255 255"

# --- Run 1: first start, splash, selection, scrolling, Ctrl+Q --------------------------------

step "first start without settings"
config1=$out/run1-settings
start_glyphra "$config1" "$out/run1.log"
wait_until 15 count_windows 2 || fail "the splash screen and the list window did not both show"
shot 01-splash
splash=$(window_at "$splash_geometry")
list=$(window_at "$list_geometry")
[ -n "$splash" ] || fail "no splash screen of 400 x 240 at (312, 264): $(glyphra_windows)"
[ -n "$list" ] || fail "no list window at (50, 50, 650, 485): $(glyphra_windows)"
expect_pixel 01-splash 312 264 "0 0 0" "the splash screen's outline"
expect_pixel 01-splash 711 503 "0 0 0" "the splash screen's outline"
[ "$(dark_share 01-splash 380x40+322+280)" -gt 30 ] || fail "the splash screen shows no title"
[ "$(dark_share 01-splash 120x30+326+464)" -gt 30 ] || fail "the splash screen shows no version"

step "the splash screen closes by itself"
wait_until 15 count_windows 1 || fail "the splash screen stayed"
[ "$(window_at "$list_geometry")" = "$list" ] || fail "the list window moved or went"

shot 02-list
# The grid's rows: the black lines along a column just left of the first column's right edge,
# which no text reaches (texts end 10 pixels short of their column).
columns=($(black_along 02-list row 120 50 650))
[ "${#columns[@]}" -ge 2 ] || fail "no box borders in the list window"
rows=($(black_along 02-list column $((columns[1] - 4)) 50 485))
[ "${#rows[@]}" -ge 4 ] || fail "fewer than three rows of boxes"
# The grid starts below the menu bar.
[ "${rows[0]}" -gt 60 ] || fail "the grid's top (${rows[0]}) lies under the menu bar"
[ "$(dark_share 02-list 150x10+55+52)" -gt 20 ] || fail "the menu bar shows no titles"
row_height=$((rows[1] - rows[0]))
column_width=$((columns[1] - columns[0]))
[ "$(dark_share 02-list $((column_width - 20))x$((row_height - 8))+$((columns[0] + 6))+$((rows[0] + 4)))" -gt 20 ] \
	|| fail "the first box shows no sample"

step "a click selects a font"
# The box in the second column, second row; its right end shows the box colour.
click_x=$((columns[1] + column_width / 2))
click_y=$((rows[1] + row_height / 2))
probe_y=$((rows[1] + row_height / 2))
xdotool mousemove "$click_x" "$click_y" click 1
selected() {
	shot "$1"
	[ "$(pixel "$1" "$2" "$probe_y")" = "$selection" ]
}
wait_until 10 selected 03-selected $((columns[2] - 4)) || fail "the clicked box is not selected"
expect_pixel 03-selected $((columns[1] - 4)) "$probe_y" "$white" "the box left of the selection"

step "the wheel scrolls the grid by a column"
xdotool click 5
# The selected font is now in the first column.
wait_until 10 selected 04-scrolled $((columns[1] - 4)) || fail "the grid did not scroll by a column"
expect_pixel 04-scrolled $((columns[2] - 4)) "$probe_y" "$white" "the box right of the selection"

step "Ctrl+Q ends the program"
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "Ctrl+Q"
# Standard output, a file here, is written out when the program ends.
grep -q '^Fonts found: [0-9]*$' "$out/run1.log" || fail "no \"Fonts found\" line"
[ -f "$config1/Glyphra_prefs" ] || fail "no settings file after Ctrl+Q"
for key in fontsize numcols drawheights drawborder autoadjust splashscreen tooltips liveupdate \
		displaytext mbgcolor mdisplaycolor minfocolor mstrokecolor mheightscolor mselectcolor \
		pbgcolor pdisplaycolor pselectcolor pstrokecolor mainrect propsrect prefsrect \
		splitpanepos; do
	grep -qa "$key" "$config1/Glyphra_prefs" || fail "the settings file has no \"$key\""
done
[ "$(stored_frame "$config1")" = "50 50 650 485" ] \
	|| fail "stored frame after Ctrl+Q: $(stored_frame "$config1")"

# --- Run 2: a click on the splash, a second start, a move and the close box -------------------

step "a click closes the splash screen"
config2=$out/run2-settings
start_glyphra "$config2" "$out/run2.log"
wait_until 15 count_windows 2 || fail "run 2: the windows did not show"
list=$(window_at "$list_geometry")
xdotool mousemove 512 384 click 1
wait_until 2 count_windows 1 || fail "a click did not close the splash screen"

step "a second start brings the running one forward and ends"
"$glyphra" > "$out/run2-second.log" 2>&1 &
second_pid=$!
wait_until 15 bash -c "! kill -0 $second_pid 2> /dev/null" || fail "the second start kept running"
wait "$second_pid" || fail "the second start ended with an error"
count_windows 1 || fail "the second start opened windows: $(glyphra_windows)"

step "the close box ends the program and the frame is kept"
xdotool windowmove "$list" 120 90
wait_until 10 bash -c "xdotool getwindowgeometry --shell $list | grep -q '^X=120$'" \
	|| fail "the window did not move"
shot 05-moved
"$out/close-window" "$list"
expect_exit "the close box"
[ "$(stored_frame "$config2")" = "120 90 720 525" ] \
	|| fail "stored frame after the close box: $(stored_frame "$config2")"

# --- Run 3: SIGTERM ---------------------------------------------------------------------------

step "SIGTERM ends the program like Quit"
start_glyphra "$config2" "$out/run3.log"
wait_until 15 bash -c "xdotool search --onlyvisible --name '^Glyphra$' > /dev/null" \
	|| fail "run 3: no window"
# The stored frame brings the window back where it was closed.
list=
for _ in $(seq 100); do
	list=$(window_at "120 90 601 436")
	[ -n "$list" ] && break
	sleep 0.05
done
[ -n "$list" ] || fail "run 3: the list window is not at the stored frame: $(glyphra_windows)"
xdotool mousemove 512 384 click 1
xdotool windowmove "$list" 200 150
wait_until 10 bash -c "xdotool getwindowgeometry --shell $list | grep -q '^Y=150$'" \
	|| fail "run 3: the window did not move"
kill -TERM "$app_pid"
expect_exit "SIGTERM"
[ "$(stored_frame "$config2")" = "200 150 800 585" ] \
	|| fail "stored frame after SIGTERM: $(stored_frame "$config2")"

# --- Run 4: drags released outside the window --------------------------------------------------

step "drags released outside the window end there"
config4=$out/run4-settings
start_glyphra "$config4" "$out/run4.log"
wait_until 15 count_windows 2 || fail "run 4: the windows did not show"
list=$(window_at "$list_geometry")
xdotool mousemove 512 384 click 1
wait_until 2 count_windows 1 || fail "run 4: the splash screen stayed"
# Press on the first column's second box, leave the window in steps and let go outside it,
# three times, quickly.
for drag in 1 2 3; do
	xdotool mousemove 150 $((rows[1] + row_height / 2)) mousedown 1
	for point in "160 200" "300 320" "640 480" "800 600" "900 700"; do
		xdotool mousemove $point
	done
	xdotool mouseup 1
done
sleep 0.5
shot 06-dragged-out
# Nothing of the drag is left on the bare screen right of the window and below it.
[ "$(dark_share 06-dragged-out 370x768+654+0)" -eq 1000 ] \
	&& [ "$(dark_share 06-dragged-out 1024x280+0+488)" -eq 1000 ] \
	|| fail "the drag image stayed on the screen"
click_y=$((rows[2] + row_height / 2))
xdotool mousemove "$click_x" "$click_y" click 1
probe_y=$click_y
wait_until 10 selected 07-after-drags $((columns[2] - 4)) || fail "a click after the drags did not select"
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "Ctrl+Q after the drags"
[ "$(stored_frame "$config4")" = "50 50 650 485" ] \
	|| fail "stored frame after the drags: $(stored_frame "$config4")"

echo "$e2e_name passed; screenshots in $out"
